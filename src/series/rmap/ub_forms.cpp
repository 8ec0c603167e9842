/*
 * Shows the forms in which the user enters the UB matrix, the unit cell and a reflection. Each
 * function fills an item list with the present values, runs the form and copies the answers out
 * only once confirmed() has accepted the result. The unit cell and reflection forms also fetch
 * their defaults from the database beforehand and store the accepted values there afterwards.
 * Answers are found by the position of their item, so the order in which items are added and the
 * order in which they are read back must change together.
 */
#include "series/rmap/ub_forms.h"

#include <numbers>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"

using namespace talvo;

namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Descriptions are held in 60 characters, prompts in 60 or 70.
std::string cut(std::string_view text, std::size_t width) { return std::string(text.substr(0, width)); }

// The 13-line help text of these forms: a welcome frame round two lines and
// two lines on what the form sets.
std::vector<std::string> ub_help_text(std::string_view welcome1, std::string_view welcome2, std::string_view what1,
                                      std::string_view what2) {
  const std::string dashes = "      -------------------------------";
  return {" ",
          dashes,
          std::string(welcome1),
          std::string(welcome2),
          dashes,
          " ",
          std::string(what1),
          std::string(what2),
          " ",
          "---------------",
          "END OF HELP TEXT",
          "---------------",
          " "};
}

// "CANCEL" (or an escape inside the form) leaves the status at the user
// escape, so that the rest of the calling method is skipped.
bool confirmed(int32_t result, int32_t& status) {
  // A status that is already bad is kept, so an error is not hidden behind the user escape.
  if (status != STATUS_GOOD) return false;
  if (result == GS_FORM_OK) return true;
  status = STATUS_USER_ESCAPE;
  return false;
}

// The order must match that of cell_fields and kFields, because TVO_GUI_UNITCELL pairs the three
// by index.
constexpr std::string_view kCellKeys[6] = {"A_UNIT_CELL",     "B_UNIT_CELL",    "C_UNIT_CELL",
                                           "ALPHA_UNIT_CELL", "BETA_UNIT_CELL", "GAMMA_UNIT_CELL"};

// The pointers lead into the caller's record, so a write through them changes it at once, and they
// must not outlive it.
std::array<float*, 6> cell_fields(EXPERIMENT_RECORD& e) {
  return {&e.cell_a, &e.cell_b, &e.cell_c, &e.cell_alpha, &e.cell_beta, &e.cell_gamma};
}

}  // namespace

void TVO_RMAP_UBMATRIX(std::array<float, 9>& ub, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_RMAP_UBMATRIX ")) return;
  GS_FORM_ITEMS items(14);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const std::string element = "(" + std::to_string(i) + ", " + std::to_string(j) + ")";
      // The present element is the item's starting value, so one left unedited comes back
      // unchanged.
      items.add_real("UB" + element, "Element " + element + " of UB matrix",
                     "Enter element " + element + " of UB matrix", false, 0.0f, 0.0f, ub[ub_index(i, j)]);
    }
  }
  // Starting from cancelled means that only a form which reports OK can have its values accepted.
  int32_t result = GS_FORM_CANCELLED;
  GS_FORM({"UB MATRIX ELEMENTS", "CONTROL FORM"},
          ub_help_text("      Welcome to the TALVO Reciprocal", "      Map UB Matrix Input",
                       "You can set the individual elements of", "the UB matrix."),
          items, result, status);
  if (!confirmed(result, status)) return;
  // The values are read back row by row, as they were added, while ub_index finds the storage
  // place: the sixth value, n = 5, is element (2, 3).
  std::size_t n = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) ub[ub_index(i, j)] = items.real_values[n++];
}

void TVO_GUI_UNITCELL(EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_UNITCELL ")) return;
  const std::array<float*, 6> cell = cell_fields(experiment);
  int code = 0;
  // Stored values go directly into the record before the form is shown, and cancelling the form
  // does not take them back.
  for (std::size_t n = 0; n < 6; ++n) IO_INQ_RKEYVALUE(kCellKeys[n], *cell[n], code, status);

  struct field {
    std::string_view label, description, prompt;
    float upper;
  };
  static constexpr field kFields[6] = {
      {"a", "Length (Angstroms) of a", "Enter length in Angstroms of the a basis vector of the unit cell", 10000.0f},
      {"b", "Length (Angstroms) of b", "Enter length in Angstroms of the b basis vector of the unit cell", 10000.0f},
      {"c", "Length (Angstroms) of c", "Enter length in Angstroms of the c basis vector of the unit cell", 10000.0f},
      {"alpha", "Angle (Degrees) of alpha",
       "Enter the angle in degrees of alpha (between b and c vectors) of the unit cell", 180.0f},
      {"beta", "Angle (Degrees) of beta",
       "Enter the angle in degrees of beta (between a and c vectors) of the unit cell", 180.0f},
      {"gamma", "Angle (Degrees) of gamma",
       "Enter the angle in degrees of gamma (between a and b vectors) of the unit cell", 180.0f},
  };
  GS_FORM_ITEMS items(11);
  // The lower limit of 0.1 applies to lengths and angles alike. It keeps both away from zero,
  // where the cell volume by which TVO_RMAP_CAL_BMATRIX divides would vanish.
  for (std::size_t n = 0; n < 6; ++n)
    items.add_real(kFields[n].label, cut(kFields[n].description, 60), cut(kFields[n].prompt, 70), true, 0.1f,
                   kFields[n].upper, *cell[n]);
  int32_t result = GS_FORM_CANCELLED;
  GS_FORM({"UNIT CELL PARAMETERS", "CONTROL FORM"},
          ub_help_text("      Welcome to the TALVO Unit Cell", "      Parameter Input Form",
                       "You can set the individual elements of", "a general triclinic cell."),
          items, result, status);
  if (!confirmed(result, status)) return;
  for (std::size_t n = 0; n < 6; ++n) {
    *cell[n] = items.real_values[n];
    // Only a confirmed cell reaches the database, where the inquiry at the start of the next call
    // finds it.
    IO_SET_RKEYVALUE(kCellKeys[n], *cell[n], code, status);
  }
}

// Lets the user edit the indices and angles of one reflection. The number selects the set of
// database keys, so two reflections keep separate defaults: 1 uses H_1 and TWO_THETA_1, and any
// other number uses the second set. With from_image the form gains two detector settings after the
// seven common items.
void TVO_GUI_REFLECTION(bool from_image, int32_t number, const std::string& title, int32_t& h, int32_t& k,
                        int32_t& l, EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_GUI_REFLECTION ")) return;
  const std::string suffix = number == 1 ? "1" : "2";
  int code = 0;
  IO_INQ_IKEYVALUE("H_" + suffix, h, code, status);
  IO_INQ_IKEYVALUE("K_" + suffix, k, code, status);
  IO_INQ_IKEYVALUE("L_" + suffix, l, code, status);
  // Stored angles are in degrees; a missing key leaves the record's value.
  static constexpr std::string_view kAngleKeys[4] = {"TWO_THETA_", "PHI_", "CHI_", "OMEGA_"};
  // Two-theta, phi, chi, omega: the same order as the keys above and as items 3 to 6 of the form,
  // which the loops below rely on.
  double* const angles[4] = {&experiment.two_theta, &experiment.phi_start, &experiment.chi_start,
                             &experiment.omega_start};
  for (int n = 0; n < 4; ++n) {
    double degrees = 0.0;
    IO_INQ_DKEYVALUE(std::string(kAngleKeys[n]) + suffix, degrees, code, status);
    // The test on code keeps the local zero from replacing the record's angle when there is no
    // stored value. A stored 30 becomes about 0.5236 radians.
    if (code == 0 && status == STATUS_GOOD) *angles[n] = degrees * std::numbers::pi / 180.0;
  }

  GS_FORM_ITEMS items(14);
  items.add_integer("h", "h index of reflection", "Enter h index of reflection", true, -100, 100, h);
  items.add_integer("k", "k index of reflection", "Enter k index of reflection", true, -100, 100, k);
  items.add_integer("l", "l index of reflection", "Enter l index of reflection", true, -100, 100, l);
  const std::string_view of = from_image ? "detector" : "reflection";
  // The zero starting values of the four angle items are not the ones shown; the form takes its
  // angles from the separate array filled below.
  items.add_real("2-Theta", "2-theta angle (Degrees) of " + std::string(of),
                 "Enter 2-theta angle (Degrees) of " + std::string(of), true, -360.0f, 360.0f, 0.0f);
  items.add_real("PHI", "phi angle (Degrees) of diffractometer", "Enter phi angle (Degrees) of diffractometer", true,
                 -360.0f, 360.0f, 0.0f);
  items.add_real("CHI", "chi angle (Degrees) of diffractometer", "Enter chi angle (Degrees) of diffractometer", true,
                 -360.0f, 360.0f, 0.0f);
  items.add_real("OMEGA", "omega angle (Degrees) of diffractometer", "Enter omega angle (Degrees) of diffractometer",
                 true, -360.0f, 360.0f, 0.0f);
  if (from_image) {
    // These two have to stay at the end, as items 7 and 8, so that the positions of the angles are
    // the same with and without them.
    items.add_logical("VERT. 2-TH", "Vertical detector rotation", "\"YES\" if the detector rotates vertically",
                      experiment.vertical_2theta);
    items.add_logical(
        "VIEW FROM SAMPLE", "Image viewed from sample",
        cut("\"YES\": if looking from sample to detector NO: if view is from behind the detector", 70),
        experiment.view_from_sample);
  }
  // The angles are edited as 8-byte reals, shown in degrees.
  std::vector<double> values(items.real_values.size(), 0.0);
  // Items 0 to 2 are the integer indices, so the angles begin at 3. Their type is changed from the
  // one add_real gave them, to go with the 8-byte array passed to the form.
  for (std::size_t n = 3; n < 7; ++n) {
    items.types[n] = GS_FORM_DOUBLE;
    values[n] = *angles[n - 3] * 180.0 / std::numbers::pi;
  }
  // The limits are copied to the same precision as the values; -360 and 360 are exact in both.
  const std::vector<double> lower(items.real_lower.begin(), items.real_lower.end());
  const std::vector<double> upper(items.real_upper.begin(), items.real_upper.end());
  const std::vector<std::string> titles = {title};
  const std::vector<std::string> help =
      ub_help_text(" Welcome to the TALVO Reflection", " Parameter Input Form",
                   "You can set the indices and diffractometer", "angles of a reflection.");
  int32_t result = GS_FORM_CANCELLED;
  // The form edits the integer, logical and 8-byte arrays separately. Each is addressed by the
  // item's position in the whole list, which is why the first logical is read below as
  // log_values[7].
  GS_FORM_D(1, 1, titles, 13, static_cast<int32_t>(help.size()), help, items.max_items, items.num_items, items.labels,
            items.types, items.descriptions, items.prompts, items.ranges, items.int_lower, items.int_upper, lower,
            upper, items.int_values, items.log_values, values, items.strings, result, status);
  if (!confirmed(result, status)) return;

  h = items.int_values[0];
  k = items.int_values[1];
  l = items.int_values[2];
  // Items 7 and 8 were added only for an image; otherwise the record keeps its detector settings.
  if (from_image) {
    experiment.vertical_2theta = items.log_values[7];
    experiment.view_from_sample = items.log_values[8];
  }
  experiment.two_theta = values[3] * kRadiansPerDegree;
  // Start and end are made equal because the form describes a single setting of the crystal, not a
  // rotation between two.
  experiment.phi_start = experiment.phi_end = values[4] * kRadiansPerDegree;
  experiment.chi_start = experiment.chi_end = values[5] * kRadiansPerDegree;
  experiment.omega_start = experiment.omega_end = values[6] * kRadiansPerDegree;
  // The flags declare the angles just set as valid; TVO_RMAP_MAPSERIES, for one, takes angles from
  // a record only if the two-theta and goniometer flags are both set.
  experiment.two_theta_defined = true;
  experiment.goniometer_defined = true;
  experiment.orientation_defined = true;
  IO_SET_IKEYVALUE("H_" + suffix, h, code, status);
  IO_SET_IKEYVALUE("K_" + suffix, k, code, status);
  IO_SET_IKEYVALUE("L_" + suffix, l, code, status);
  // The values array still holds degrees, the unit of the database, whereas the record has just
  // been given radians. Storing the record's angles here would have them converted a second time
  // at the next inquiry.
  for (int n = 0; n < 4; ++n) IO_SET_DKEYVALUE(std::string(kAngleKeys[n]) + suffix, values[3 + n], code, status);
}
