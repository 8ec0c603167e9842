/*
 * Turns a user's description of a stack of sections into the geometry held in the map state.
 * Defaults come from the database keys, one yes/no answer picks the kind of form, and both kinds
 * end by filling the same corners, step and section count, so rmap_volume works alike on either.
 * Form and geometry repeat until the corners span a plane; only then are the keys and the derived
 * vectors stored. The section thickness is asked last, and only when a voxel size exists. One
 * status runs through all of it, and a helper that returns false has already set it.
 */
#include "series/rmap/volume_orientation.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/session/macro_graphics.h"
#include "series/rmap/form_fields.h"
#include "series/rmap/volume_geometry.h"

namespace {

using talvo::rmap_vector;

constexpr const char* VOLUME_ORIENTATION_POSITION = "Subroutine TVO_RMAP_ORIENTATION V0.12";
// The order must match corner_values, because both lists are walked with one index when the keys
// are read and when they are stored: entry 3, LOWER_RIGHT_H, goes with map.lr[0].
constexpr std::array<const char*, 12> kCornerKeys = {"LOWER_LEFT_H",  "LOWER_LEFT_K",  "LOWER_LEFT_L", "LOWER_RIGHT_H",
                                                     "LOWER_RIGHT_K", "LOWER_RIGHT_L", "UPPER_H",      "UPPER_K",
                                                     "UPPER_L",       "DIFFERENCE_H",  "DIFFERENCE_K", "DIFFERENCE_L"};

const std::vector<std::string>& orientation_help() {
  static const std::vector<std::string> lines = {" ",
                                                 "      -------------------------------",
                                                 "      Welcome to the TALVO Reciprocal",
                                                 "      Map orientation form",
                                                 "      -------------------------------",
                                                 " ",
                                                 "You can set the extent of the map and,",
                                                 "the orientation of the planes of terms",
                                                 "of three hkl positions.",
                                                 " ",
                                                 "---------------",
                                                 "END OF HELP TEXT",
                                                 "---------------",
                                                 " "};
  return lines;
}

// The elements of the four triples in the order of their keys.
std::array<float*, 12> corner_values(talvo::TVO_RMAP_STATE& map) {
  // These pointers refer to the map's own members, so reading a key fills the state directly, and
  // the later store picks up whatever the forms have put there since.
  return {&map.ll[0], &map.ll[1], &map.ll[2], &map.lr[0], &map.lr[1], &map.lr[2],
          &map.ul[0], &map.ul[1], &map.ul[2], &map.d[0],  &map.d[1],  &map.d[2]};
}

// Every Miller index, and every component of the step, is held to the range -100 to 100.
void add_hkl(talvo::GS_FORM_ITEMS& items, const char* label, const char* description, const char* prompt, float value) {
  items.add_real(label, talvo::form_field(description), talvo::form_field(prompt), true, -100.0f, 100.0f, value);
}

// Ends with true when the form was accepted; a cancelled form gives the user
// escape.
bool accepted(talvo::GS_FORM_ITEMS& items, const char* title1, const char* title2, int32_t& status) {
  // Starting from cancelled means that a form which never sets the result is not taken as
  // accepted.
  int32_t result = talvo::GS_FORM_CANCELLED;
  GS_FORM({title1, title2}, orientation_help(), items, result, status);
  // A failure is tested before the result, so that its own status is passed on and not replaced by
  // the user escape.
  if (status != talvo::STATUS_GOOD) return false;
  if (result != talvo::GS_FORM_OK) {
    status = talvo::STATUS_USER_ESCAPE;
    return false;
  }
  return true;
}

// Three corners of the first section and the number of sections, then the
// step between sections.
bool arbitrary_forms(talvo::TVO_RMAP_STATE& map, int32_t& status) {
  talvo::GS_FORM_ITEMS corners(15);
  static constexpr std::array<const char*, 3> kCorner = {"LOWER LEFT-HAND", "LOWER RIGHT-HAND", "UPPER LEFT-HAND"};
  static constexpr std::array<const char*, 3> kShort = {"lower left-hand", "lower right-hand", "upper left-hand"};
  static constexpr std::array<const char*, 3> kIndex = {"H", "K", "L"};
  const std::array<const rmap_vector*, 3> triples = {&map.ll, &map.lr, &map.ul};
  // The order of adding fixes where the answers are found: corner c, index i is item 3c + i, so K
  // of the upper left-hand corner is item 7 and the number of sections, added last, is item 9.
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t i = 0; i < 3; ++i) {
      const std::string label = std::string(kCorner[c]) + " " + kIndex[i];
      // The description of the upper left-hand H keeps its two blanks.
      const std::string gap = (c == 2 && i == 0) ? "  " : " ";
      const std::string description = std::string(kIndex[i]) + " of " + kShort[c] + " corner" + gap + "of 1st section";
      const std::string prompt =
          std::string("Enter ") + kIndex[i] + " value of the " + kShort[c] + " corner of the first section";
      add_hkl(corners, label.c_str(), description.c_str(), prompt.c_str(), (*triples[c])[i]);
    }
  }
  corners.add_integer("NUMBER SECTIONS", "Number of sections to construct", "Enter number of sections to construct",
                      true, 1, map.z, map.s);
  if (!accepted(corners, "FIRST SECTION LIMITS", "CONTROL FORM", status)) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    map.ll[i] = corners.real_values[i];
    map.lr[i] = corners.real_values[3 + i];
    map.ul[i] = corners.real_values[6 + i];
  }
  // Integer answers are indexed by the item's place in the whole form, not by a count of integers,
  // hence 9 after the nine corner values.
  map.s = corners.int_values[9];

  talvo::GS_FORM_ITEMS step(8);
  add_hkl(step, "H DIFFERENCE", "h difference between sections", "Enter difference in h between sections", map.d[0]);
  add_hkl(step, "K DIFFERENCE", "k difference between sections", "Enter difference in k between sections", map.d[1]);
  add_hkl(step, "L DIFFERENCE", "l difference between sections", "Enter difference in l between sections", map.d[2]);
  // The corners and the section count are already in the map at this point, so a cancel here
  // leaves them beside the previous step.
  if (!accepted(step, "HKL DIFFERENCE", "CONTROL FORM", status)) return false;
  for (std::size_t i = 0; i < 3; ++i) map.d[i] = step.real_values[i];
  return true;
}

// The limits of an hkl-aligned volume: sections of constant l, h along the
// first axis and k along the second. The limits are those last entered in
// this definition (0 at its start).
bool simple_form(talvo::TVO_RMAP_STATE& map, std::array<float, 6>& limits, int32_t& status) {
  talvo::GS_FORM_ITEMS items(12);
  static constexpr std::array<const char*, 3> kIndex = {"H", "K", "L"};
  // The first three items are the lower limits and the next three the upper ones, each in the
  // order H, K, L: n = 4 is UPPER K and fills limits[4].
  for (std::size_t n = 0; n < 6; ++n) {
    const bool lower = n < 3;
    const std::string index = kIndex[n % 3];
    const std::string label = (lower ? "LOWER " : "UPPER ") + index;
    const std::string description = (lower ? "Minimum " : "Maximum ") + index + " limit of aligned volume";
    const std::string prompt = (lower ? "Enter minimum " : "Enter maximum ") + index +
                               " value for the volume of reciprocal space to reconstruct";
    add_hkl(items, label.c_str(), description.c_str(), prompt.c_str(), limits[n]);
  }
  items.add_integer("NUMBER PLANES", "Number of planes in L direction to reconstruct",
                    "Enter number of planes to reconstruct", true, 1, map.z, map.s);
  if (!accepted(items, "RECIPROCAL SPACE", "VOLUME LIMITS", status)) return false;
  for (std::size_t n = 0; n < 6; ++n) limits[n] = items.real_values[n];
  const int32_t planes = items.int_values[6];
  map.s = planes;
  // The other two corners each differ from the lower left in one index, H for the lower right and
  // K for the upper left. Equal lower and upper limits in H or K make two corners coincide, so
  // they span no plane and the caller asks again.
  map.ll = {limits[0], limits[1], limits[2]};
  map.lr = {limits[3], limits[1], limits[2]};
  map.ul = {limits[0], limits[4], limits[2]};
  // Both L limits carry a plane, so the range is divided by the gaps: L from 0 to 2 in 5 planes
  // gives a step of 0.5. A single plane has no gap; the divisor is then held at 1 and the step is
  // the whole range.
  map.d = {0.0f, 0.0f, (limits[5] - limits[2]) / static_cast<float>(std::max(1, planes - 1))};
  return true;
}

void write_vector_line(const char* lead, const rmap_vector& v, int32_t& status) {
  std::string line = lead;
  for (float c : v) line += talvo::format_f(c, 10, 4);
  IO_WRITE(line, status);
}

// The general format keeps the digits of very small components, which the four fixed decimals of
// write_vector_line would show as zero; nearly collinear corners can give such vectors.
void write_general_line(const char* lead, const rmap_vector& v, int32_t& status) {
  std::string line = lead;
  for (float c : v) line += talvo::format_g(c, 12, 5) + " ";
  IO_WRITE(line, status);
}

}  // namespace

void TVO_RMAP_ORIENTATION(talvo::TVO_RMAP_STATE& map, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, VOLUME_ORIENTATION_POSITION)) return;
  int code = 0;
  const std::array<float*, 12> corners = corner_values(map);
  for (std::size_t n = 0; n < kCornerKeys.size(); ++n) IO_INQ_RKEYVALUE(kCornerKeys[n], *corners[n], code, status);
  IO_INQ_IKEYVALUE("RMAP_NUM_SECTIONS", map.s, code, status);
  bool simple = true;
  IO_INQ_LKEYVALUE("SIMPLE_VOLUME_DEFINITION", simple, code, status);
  // A stored count may exceed this map's third dimension: 80 sections with map.z = 50 become 50.
  // The inner maximum keeps the upper bound at 1 or more, since std::clamp is undefined when its
  // bounds are reversed.
  map.s = std::clamp(map.s, 1, std::max(1, map.z));

  talvo::MacroGraphics& gs = talvo::macro_graphics();
  gs.GS_INPL({"SIMPLE DEFINITION OF VOLUME"}, {"\"YES\" for hkl aligned volume, \"NO\" for arbitrary orientation"},
             simple, status);
  if (status != talvo::STATUS_GOOD) return;

  // The limits live outside the loop so that a repeated simple form offers what was just typed.
  // The arbitrary forms need no such store, as their values are kept in the map.
  std::array<float, 6> limits{};
  talvo::rmap_volume_geometry g;
  for (;;) {
    const bool defined = simple ? simple_form(map, limits, status) : arbitrary_forms(map, status);
    if (!defined) return;
    // The result goes into a local, so collinear corners do not disturb the geometry already in
    // the map.
    g = talvo::rmap_volume(experiment.ub_matrix, map.ll, map.lr, map.ul, map.d, experiment, map.x, map.y);
    IO_WRITE("INFO: Cartesian coordinates of user-entered reciprocal-lattice coordinates:", status);
    write_vector_line("      1: ", g.c0, status);
    write_vector_line("      2: ", g.cr, status);
    write_vector_line("      3: ", g.cu, status);
    if (!g.collinear) break;
    // The vectors written here are set even for collinear corners; the members of g declared after
    // the flag are not, so they must not be used on this path.
    gs.GS_FWARNING({"Points defining plane are collinear"}, status);
    write_general_line("C2C1(1: 3) = ", g.a1, status);
    write_general_line("C3C1(1: 3) = ", g.a2, status);
    write_general_line("CN(1: 3) = ", g.n, status);
    // Without this test a failed write or warning would send the loop back to the form with a bad
    // status.
    if (status != talvo::STATUS_GOOD) return;
  }

  // Stored only after the loop, so collinear corners never become the defaults of a later call.
  for (std::size_t n = 0; n < kCornerKeys.size(); ++n) IO_SET_RKEYVALUE(kCornerKeys[n], *corners[n], code, status);
  IO_SET_IKEYVALUE("RMAP_NUM_SECTIONS", map.s, code, status);

  // Copied before the voxel size is tested, so the axes and the normal are new even when the
  // volume ends up with no voxels.
  map.c0 = g.c0;
  map.g = g.g;
  map.n = g.n;
  map.a1 = g.a1;
  map.a2 = g.a2;
  map.e = g.e;
  map.l1 = g.l1;
  map.l2 = g.l2;
  map.le = g.le;
  IO_WRITE("INFO: Cartesian coordinate limits of first section:", status);
  write_vector_line("      1: ", g.c0, status);
  write_vector_line("      2: ", g.cr, status);
  write_vector_line("      3: ", g.cu_rect, status);
  write_vector_line("      4: ", g.cr_rect, status);
  if (!g.voxel_defined) {
    // Nothing can be mapped into a volume without a voxel size.
    map.v = 0.0f;
    map.n1 = 0;
    map.n2 = 0;
    gs.GS_FWARNING({"The voxel size cannot be worked out: check", "the wavelength, the distance and the pixel sizes"},
                   status);
    // This return raises no error of its own and leaves map.t alone; a caller can recognise the
    // case by the zero voxel size and counts.
    return;
  }
  map.v = g.v;
  map.n1 = g.n1;
  map.n2 = g.n2;
  IO_WRITE("INFO: dome = " + talvo::format_g(g.dome, 12, 5) + " ddet = " + talvo::format_g(g.ddet, 12, 5), status);
  IO_WRITE("INFO: step = " + talvo::format_g(g.v, 12, 5), status);
  IO_WRITE("INFO: Size of section (X/Y) = " + talvo::format_i(g.n1, 6) + talvo::format_i(g.n2, 6), status);

  // The thickness is counted in section spacings: a pixel is taken into
  // its nearest section when it lies within half the thickness of it, so
  // one spacing leaves no gap between sections.
  gs.GS_BACKGROUND(status);
  float thickness = 1.0f;
  // The upper limit lies slightly above one spacing, so that an answer of 1 still passes if its
  // conversion rounds a little upwards.
  gs.GS_INPR(true, 0.0f, 1.0001f * thickness, true, "THICKNESS OF A SINGLE SECTION",
             {"Enter required thickness of the transformed slices"}, {"Enter valid number within given range"},
             thickness, status);
  // An escape at this last question keeps the earlier thickness, although the geometry and the
  // keys have been updated by now.
  if (status == talvo::STATUS_GOOD) map.t = thickness;
}
