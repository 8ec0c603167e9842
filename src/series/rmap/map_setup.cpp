/*
 * Asks for the three map dimensions and zeroes the map arrays. The size form opens with the
 * caller's values after the database keys have been consulted, and accepted sizes go back to both
 * the caller and the keys. Allocation has to happen between the two steps, because clearing works
 * on the arrays as they stand and does not resize them.
 */
#include "series/rmap/map_setup.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/macro_graphics.h"
#include "series/rmap/form_fields.h"

namespace {

// Built at the first call; the reference stays valid until the program ends.
const std::vector<std::string>& size_help() {
  static const std::vector<std::string> lines = {" ",
                                                 "      -------------------------------",
                                                 "      Welcome to the TALVO Reciprocal",
                                                 "             Map size form",
                                                 "      -------------------------------",
                                                 " ",
                                                 "You can set the size of the map to produce,",
                                                 "but there must be enough virtual memory to",
                                                 "produce the map and a normalising array of",
                                                 "the same size.",
                                                 " ",
                                                 "---------------",
                                                 "END OF HELP TEXT",
                                                 "---------------",
                                                 " "};
  return lines;
}

// Clears the first X Y Z elements that the array holds.
void clear(std::vector<float>& values, int64_t elements) {
  // The smaller of the two counts is used, so an empty or short array is cleared just as far as it
  // reaches.
  const auto n = static_cast<std::size_t>(std::min<int64_t>(elements, static_cast<int64_t>(values.size())));
  std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
}

}  // namespace

void TVO_RMAP_SIZE(int32_t& x, int32_t& y, int32_t& z, int32_t& return_code, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_SIZE ")) return;
  // Keys, sizes and form items share one order, X, Y, Z, and are matched by index alone.
  static constexpr std::array<const char*, 3> kKeys = {"RMAP_X_DIMENSION", "RMAP_Y_DIMENSION", "RMAP_Z_DIMENSION"};
  // The form works on copies, which is how a cancel leaves the caller's dimensions alone.
  std::array<int32_t, 3> sizes = {x, y, z};
  for (std::size_t n = 0; n < sizes.size(); ++n) {
    int code = 0;
    IO_INQ_IKEYVALUE(kKeys[n], sizes[n], code, status);
  }

  talvo::GS_FORM_ITEMS items(8);
  // This prompt exceeds 60 characters, so the field ends at "reciprocal".
  items.add_integer("NUMBER PIXELS X", "NUMBER OF PIXELS FIRST DIMENSION",
                    talvo::form_field("Enter number of pixels for first dimension of the reciprocal map"), true, 2,
                    10000, sizes[0]);
  items.add_integer("NUMBER PIXELS Y", "NUMBER OF PIXELS SECOND DIMENSION",
                    talvo::form_field("Enter number of pixels for second dimension of the reciprocal map"), true, 2,
                    10000, sizes[1]);
  items.add_integer("NUMBER PIXELS Z", "NUMBER OF PIXELS THIRD DIMENSION",
                    talvo::form_field("Enter number of pixels for third dimension of the reciprocal map"), true, 2,
                    10000, sizes[2]);
  // Starting as cancelled means that a form which fails before giving an answer is not taken as
  // accepted.
  int32_t result = talvo::GS_FORM_CANCELLED;
  GS_FORM({"RECIPROCAL MAP SIZE", "CONTROL FORM"}, size_help(), items, result, status);
  return_code = result == talvo::GS_FORM_OK ? 0 : -1;
  // The return code is already set here, so a cancel reports -1 while the status stays good;
  // callers have to test both.
  if (status != talvo::STATUS_GOOD || result != talvo::GS_FORM_OK) return;
  x = items.int_values[0];
  y = items.int_values[1];
  z = items.int_values[2];
  for (std::size_t n = 0; n < kKeys.size(); ++n) {
    int code = 0;
    IO_SET_IKEYVALUE(kKeys[n], items.int_values[n], code, status);
  }
}

void TVO_RMAP_INITIALISE(talvo::TVO_RMAP_STATE& map, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_INITIALISE ")) return;
  // With a dimension below 1 both prompts still appear but the arrays are left alone.
  const bool sized = map.x >= 1 && map.y >= 1 && map.z >= 1;
  talvo::MacroGraphics& gs = talvo::macro_graphics();
  // Each prompt is put out ahead of the clearing it announces, since a large map can take a while.
  gs.GS_FPROMPT({"Initialising reciprocal map"}, status);
  gs.GS_UPDATE(status);
  if (sized) clear(map.map, map.elements());
  gs.GS_FPROMPT({"Initialising normalisation array"}, status);
  gs.GS_UPDATE(status);
  if (sized) clear(map.normalisation, map.elements());
}
