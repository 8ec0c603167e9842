/*
 * Copies start-up values from the internal database into the graphics attribute store, the
 * experiment record and the input option flags. TVO_INP_DATASTORE applies the display settings
 * first, then fills the experiment, then gives each option flag its default before a stored value
 * may replace it. The fetch overloads look a key up into a copy, so a default set beforehand
 * survives a key that yields nothing. One status is handed along through the whole sequence.
 */
#include "main/interface/startup_settings.h"

#include <string>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "records/main_state.h"

using namespace talvo;

namespace talvo {

int read_logical_fields(std::string_view text, int count, int width, bool* flags) {
  for (int i = 0; i < count; ++i) flags[i] = false;
  for (int i = 0; i < count; ++i) {
    // The field, blank padded where the text ends early.
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t from = static_cast<std::size_t>(i) * w;
    // substr throws when its start lies past the end of the text, so a field beyond the end is
    // taken as empty and then padded with blanks.
    std::string field(from < text.size() ? text.substr(from, w) : std::string_view{});
    field.resize(w, ' ');
    std::size_t k = 0;
    while (k < field.size() && field[k] == ' ') ++k;
    // With width 2 the text " T F.T" splits into " T", " F" and ".T" and gives true, false, true.
    // Blanks are skipped before the point but not after it.
    if (k < field.size() && field[k] == '.') ++k;
    // A field of blanks, or of a lone point, is not a logical; the index returned equals the
    // number of fields read before it.
    if (k >= field.size()) return i;
    const char c = field[k];
    if (c == 'T' || c == 't')
      flags[i] = true;
    else if (c != 'F' && c != 'f')
      return i;
  }
  return count;
}

}  // namespace talvo

namespace {

// Typed fetches that change the value only when the key was found and its
// text converted.
bool fetch(std::string_view key, int32_t& value, int32_t& status) {
  int32_t v = value;
  // Starts at a value other than 0, because only 0 counts as success below.
  int32_t found = 2;
  IO_INQ_IKEYVALUE(key, v, found, status);
  if (found == 0) value = v;
  return found == 0;
}

bool fetch(std::string_view key, float& value, int32_t& status) {
  float v = value;
  int32_t found = 2;
  IO_INQ_RKEYVALUE(key, v, found, status);
  if (found == 0) value = v;
  return found == 0;
}

bool fetch(std::string_view key, bool& value, int32_t& status) {
  bool v = value;
  int32_t found = 2;
  IO_INQ_LKEYVALUE(key, v, found, status);
  if (found == 0) value = v;
  return found == 0;
}

// The graphics attribute store takes the colour table, the curve style and
// the intensity scaling from the database.
void apply_display_settings(bool graphics_on, int32_t& status) {
  // These values stand for any key that is not found: a linear scale from 0 to 1.
  float z_minimum = 0.0f;
  float z_maximum = 1.0f;
  bool z_log = false;
  int32_t mode = 0;

  int32_t length = 0;
  std::string text;
  int32_t found = 2;
  IO_INQ_KEYVALUE("COLOUR_TABLE", length, text, found, status);
  if (found == 0 && graphics_on) {
    // The current style is read first so that only its table number changes; a name that gives no
    // positive number leaves the style as it was.
    GS_LUT_STYLE style{};
    GS_INQLUTSTYLE(style, status);
    const int32_t table = gs_colour_table_number(text);
    if (table > 0) {
      style.table = table;
      GS_SET_LUTSTYLE(style, status);
      GS_COLOURS(status);
    }
  }

  const bool mode_found = fetch("Z_SCALING_MODE", mode, status);
  fetch("Z_SCALING_MINIMUM", z_minimum, status);
  fetch("Z_SCALING_MAXIMUM", z_maximum, status);
  fetch("Z_SCALING_LOG", z_log, status);

  found = 2;
  IO_INQ_KEYVALUE("CURVE_STYLE_1", length, text, found, status);
  if (found == 0) {
    bool flags[3];
    // All three flags are set even for a short text: "T" gives true, false, false.
    read_logical_fields(text, 3, 2, flags);
    if (graphics_on) GS_SET_CURVESTYLE(1, flags[0], flags[1], flags[2], status);
  }

  // Without a stored mode the limits and the log flag fetched above are dropped as well, and the
  // image scale and graph range stay as they are.
  if (!graphics_on || !mode_found) return;
  GS_SET_IMAGESCALE(mode, z_minimum, z_maximum, status);

  // The y range of graphs follows the intensity scaling of images.
  std::array<bool, 4> automatic{};
  // In both arrays elements 1 and 3 belong to the lower and upper y ends, and elements 0 and 2 to
  // x, which each case below leaves automatic.
  std::array<float, 4> region{};
  GS_INQ_AUTODDR(automatic[0], automatic[1], automatic[2], automatic[3], status);
  GS_INQ_DDR(region[0], region[1], region[2], region[3], status);
  bool change = true;
  switch (mode) {
    case 0:
      automatic = {true, true, true, true};
      break;
    case 1:
      automatic = {true, false, true, false};
      region[1] = z_minimum;
      region[3] = z_maximum;
      break;
    case 2:
      automatic = {true, false, true, true};
      region[1] = z_minimum;
      // Only the lower end is fixed here. The upper end is automatic, and its stored value is
      // derived from the lower one: a minimum of 5 gives 5 to 6, whatever z_maximum holds.
      region[3] = z_minimum + 1.0f;
      break;
    case 3:
      automatic = {true, true, true, false};
      region[1] = z_maximum - 1.0f;
      region[3] = z_maximum;
      break;
    default:
      // Any other mode keeps the graph range as it is, although the image scale has already been
      // set with that mode.
      change = false;
  }
  if (change) {
    GS_SET_AUTODDR(automatic[0], automatic[1], automatic[2], automatic[3], status);
    GS_SET_DDR(region[0], region[1], region[2], region[3], status);
  }

  PG_SET_LOGZSCALING(z_log, status);
  bool x_linear = true;
  bool y_linear = true;
  // The x setting is read only to be handed back unchanged, since the call below sets both axes
  // together.
  GS_INQ_DATALOGLIN(x_linear, y_linear, status);
  GS_SET_DATALOGLIN(x_linear, !z_log, status);
}

}  // namespace

void TVO_INP_DATASTORE(bool graphics_on, EXPERIMENT_RECORD& experiment, INPUT_OPTIONS_BLOCK& options,
                       int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_INP_DATASTORE V0.13 ")) return;
  apply_display_settings(graphics_on, status);

  TVO_DEF_EXPERIMENT(experiment, status);
  TVO_INQ_EXPERIMENT(experiment, status);

  for (int n = 1; n <= INPUT_OPTIONS_BLOCK::COUNT; ++n) {
    // The default is written into the flag itself, because fetch leaves its target alone when the
    // key is not found. Options are numbered from 1.
    options.flag(n) = input_option_default(n);
    fetch(input_option_key(n), options.flag(n), status);
  }
}

void TVO_DEF_INTERNALMEMORY(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_DEF_INTERNALMEMORY V0.1 ")) return;
  main_state().internal_memories = 0;
}
