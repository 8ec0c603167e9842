/*
 * Lets the user edit diffractometer angles in two forms, one for a single image and one for a
 * series with start angles and steps. Angles are radians outside the forms and degrees inside
 * them. Each entry function adds items while growing parallel arrays of values and limits, in
 * which an angle has the same index as its item. The shared form call copies edits back only on
 * OK, after which the entry function converts them and stores the results. A cancelled form
 * becomes a user escape and leaves the experiment record, the caller's angles and the database as
 * they were.
 */
#include "series/rmap/angle_forms.h"

#include <array>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "series/rmap/form_fields.h"

namespace {

using talvo::form_field;

// Degrees per radian, about 57.29578: multiplied on the way into a form and divided on the way
// out, so pi/2 shows as 90 and returns as 1.5708.
constexpr double kDegrees = 180.0 / std::numbers::pi;

const std::vector<std::string> kTitle = {"CRYSTAL/DETECTOR SETTING", "ANGLES CONTROL FORM"};

// Both forms share this help; only the two lines passed in differ.
std::vector<std::string> help_text(std::string_view first, std::string_view second) {
  return {" ",
          "      -------------------------------",
          "      Welcome to the TALVO Reciprocal",
          "      Map Crystal Setting Angles form",
          "      -------------------------------",
          " ",
          std::string(first),
          std::string(second),
          " ",
          "---------------",
          "END OF HELP TEXT",
          "---------------",
          " "};
}

// A form whose reals are 8-byte: the items' reals are not used, the values
// and limits in degrees come beside them. The values are edited in a copy,
// so a cancelled form leaves them as they were.
void double_form(talvo::GS_FORM_ITEMS& items, std::vector<double>& values, const std::vector<double>& lower,
                 const std::vector<double>& upper, const std::vector<std::string>& info, int32_t& result,
                 int32_t& status) {
  // The copies are brought to the length of the items' own real array, with zeros at the end, so
  // that they can stand in for it and be indexed by item.
  const auto size = items.real_values.size();
  std::vector<double> edited = values, low = lower, high = upper;
  edited.resize(size, 0.0);
  low.resize(size, 0.0);
  high.resize(size, 0.0);
  GS_FORM_D(static_cast<int32_t>(kTitle.size()), static_cast<int32_t>(kTitle.size()), kTitle,
            static_cast<int32_t>(info.size()), static_cast<int32_t>(info.size()), info, items.max_items,
            items.num_items, items.labels, items.types, items.descriptions, items.prompts, items.ranges,
            items.int_lower, items.int_upper, low, high, items.int_values, items.log_values, edited, items.strings,
            result, status);
  if (status == talvo::STATUS_GOOD && result == talvo::GS_FORM_OK) {
    // Only the caller's entries are copied, not the padding. This relies on values being no longer
    // than the items' real array, the length edited was given above.
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = edited[k];
  }
}

// Adds an 8-byte real shown in degrees, with its value at the same index of
// the value array.
void add_angle(talvo::GS_FORM_ITEMS& items, std::vector<double>& values, std::vector<double>& lower,
               std::vector<double>& upper, std::string_view label, std::string_view description,
               std::string_view prompt, double limit, double radians) {
  // The zeros stand in for the 4-byte value and limits; the real ones go into the 8-byte arrays at
  // the index returned here.
  const std::size_t k = items.add_real(label, form_field(description), form_field(prompt), true, 0.0f, 0.0f, 0.0f);
  items.types[k] = talvo::GS_FORM_DOUBLE;
  // Resizing to k + 1 instead of appending closes gaps left by flags, which do not grow the
  // limits. In the single-image form, 2-THETA has index 4 while the limits have 3 entries; they
  // grow to 5, with a zero at the flag's index 3.
  values.resize(k + 1, 0.0);
  lower.resize(k + 1, 0.0);
  upper.resize(k + 1, 0.0);
  // The value arrives in radians but the limit in degrees: pi/4 with a limit of 360 is shown as
  // 45, within -360 to 360.
  values[k] = radians * kDegrees;
  lower[k] = -limit;
  upper[k] = limit;
}

// A flag takes a slot in the value array too, though its setting is held in the items' log_values.
// The caller needs the returned index to read the answer back.
std::size_t add_flag(talvo::GS_FORM_ITEMS& items, std::vector<double>& values, std::string_view label,
                     std::string_view description, std::string_view prompt, bool value) {
  const std::size_t k = items.add_logical(label, form_field(description), form_field(prompt), value);
  values.resize(k + 1, 0.0);
  return k;
}

constexpr const char* kViewPrompt = "YES: if looking from sample to detector NO: if view is from behind the detector";
constexpr const char* kVerticalPrompt = "\"YES\" if the detector rotates vertically";

}  // namespace

// Edits the angles of one image, with the experiment record as both the source of the shown values
// and the place the accepted ones go.
void TVO_RMAP_ANGLES(talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_ANGLES ")) return;
  talvo::GS_FORM_ITEMS items(11);
  std::vector<double> values, lower, upper;
  add_angle(items, values, lower, upper, "CHI", "Chi angle (degrees) of crystal for image",
            "Enter Chi angle (degrees) of crystal for image", 360.0, experiment.chi_start);
  add_angle(items, values, lower, upper, "PHI", "Phi angle (degrees) of crystal for image",
            "Enter Phi angle (degrees) of crystal for image", 360.0, experiment.phi_start);
  add_angle(items, values, lower, upper, "OMEGA", "Omega angle (degrees) of crystal for image",
            "Enter Omega angle (degrees) of crystal for image", 360.0, experiment.omega_start);
  const std::size_t vertical =
      add_flag(items, values, "VERT. 2-TH", "Vertical detector rotation", kVerticalPrompt, experiment.vertical_2theta);
  add_angle(items, values, lower, upper, "2-THETA", "Two-theta angle (degrees) of detector for image",
            "Enter detector 2-theta angle (degrees) for image", 360.0, experiment.two_theta);
  const std::size_t view = add_flag(items, values, "VIEW FROM SAMPLE", "Is image view from sample to detector",
                                    kViewPrompt, experiment.view_from_sample);
  // The last item is a flag, so there are 6 values but only 5 limits until these lines even them
  // out.
  lower.resize(values.size(), 0.0);
  upper.resize(values.size(), 0.0);

  // Starting from cancelled means that a result the form call never sets is not taken for an OK.
  int32_t result = talvo::GS_FORM_CANCELLED;
  double_form(items, values, lower, upper,
              help_text("You can set the diffractometer angles", "corresponding to an image."), result, status);
  if (status != talvo::STATUS_GOOD) return;
  if (result != talvo::GS_FORM_OK) {
    status = talvo::STATUS_USER_ESCAPE;
    return;
  }
  // These indices follow the order in which the items were added; index 3 is the vertical rotation
  // flag. Adding or moving an item above means changing them here.
  experiment.chi_start = values[0] / kDegrees;
  experiment.phi_start = values[1] / kDegrees;
  experiment.omega_start = values[2] / kDegrees;
  experiment.two_theta = values[4] / kDegrees;
  experiment.vertical_2theta = items.log_values[vertical];
  experiment.view_from_sample = items.log_values[view];
  // An OK marks the angles as defined even when the user changed none of them.
  experiment.goniometer_defined = true;
  experiment.two_theta_defined = true;
  experiment.orientation_defined = true;
}

// Edits the start angles and the steps between images of a series. The eight references supply the
// initial values and receive the results, in radians.
void TVO_RMAP_XTALANGLES(talvo::EXPERIMENT_RECORD& experiment, double& start_chi, double& start_phi,
                         double& start_omega, double& start_2theta, double& delta_chi, double& delta_phi,
                         double& delta_omega, double& delta_2theta, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_XTALANGLES V0.8")) return;
  // Keys, variables and the form items further down are matched by index alone, so the three lists
  // must keep the same order.
  static constexpr std::array<const char*, 8> kKeys = {"START_CHI", "START_PHI", "START_OMEGA", "START_2THETA",
                                                       "DELTA_CHI", "DELTA_PHI", "DELTA_OMEGA", "DELTA_2THETA"};
  const std::array<double*, 8> angles = {&start_chi, &start_phi, &start_omega, &start_2theta,
                                         &delta_chi, &delta_phi, &delta_omega, &delta_2theta};
  std::array<double, 8> radians{};
  for (std::size_t n = 0; n < angles.size(); ++n) {
    // The caller's value is loaded first and stands unless the inquiry overwrites it. Working in a
    // separate array keeps the caller's variables unchanged if the form is cancelled.
    radians[n] = *angles[n];
    int code = 0;
    IO_INQ_DKEYVALUE(kKeys[n], radians[n], code, status);
  }

  talvo::GS_FORM_ITEMS items(15);
  std::vector<double> values, lower, upper;
  const std::size_t view = add_flag(items, values, "VIEW FROM SAMPLE", "Is image view from sample to detector",
                                    kViewPrompt, experiment.view_from_sample);
  const std::size_t vertical =
      add_flag(items, values, "VERT. 2-TH", "Vertical detector rotation", kVerticalPrompt, experiment.vertical_2theta);
  struct angle_item {
    const char* label;
    const char* description;
    const char* prompt;
  };
  static constexpr std::array<angle_item, 8> kItems = {{
      {"START CHI", "Chi angle (degrees) of crystal for first image",
       "Enter Chi angle (degrees) of crystal for first image"},
      {"START PHI", "Phi angle (degrees) of crystal for first image",
       "Enter Phi angle (degrees) of crystal for first image"},
      {"START OMEGA", "Omega angle (degrees) of crystal for first image",
       "Enter Omega angle (degrees) of crystal for first image"},
      {"START 2-THETA", "2-theta angle (degrees) of detector for first image",
       "Enter detector 2-theta angle (degrees) for first image"},
      {"DELTA CHI", "Difference in Chi angle (degrees) between each image",
       "Enter difference in Chi angle (degrees) between each image"},
      {"DELTA PHI", "Difference in Phi angle (degrees) between each image",
       "Enter difference in Phi angle (degrees) between each image"},
      {"DELTA OMEGA", "Difference in Omega angle (degrees) between each image",
       "Enter difference in Omega angle (degrees) between each image"},
      {"DELTA 2-THETA", "Difference in detector 2-theta angle (degrees) between each image",
       "Enter difference in detector 2-theta angle (degrees) between each image"},
  }};
  lower.resize(values.size(), 0.0);
  upper.resize(values.size(), 0.0);
  // The two flags come first, so this is 2: START CHI is at values[2] and DELTA 2-THETA at
  // values[9].
  const std::size_t first = values.size();
  for (std::size_t n = 0; n < kItems.size(); ++n) {
    // Start angles and steps alike are limited to 180 degrees either way, where the single-image
    // form gives 360.
    add_angle(items, values, lower, upper, kItems[n].label, kItems[n].description, kItems[n].prompt, 180.0, radians[n]);
  }

  int32_t result = talvo::GS_FORM_CANCELLED;
  double_form(items, values, lower, upper,
              help_text("You can set the initial angles and", "the difference between images."), result, status);
  if (status != talvo::STATUS_GOOD) return;
  if (result != talvo::GS_FORM_OK) {
    status = talvo::STATUS_USER_ESCAPE;
    return;
  }
  for (std::size_t n = 0; n < angles.size(); ++n) {
    *angles[n] = values[first + n] / kDegrees;
    int code = 0;
    // The database is given radians, the unit the next inquiry expects: a DELTA OMEGA of 0.5
    // degrees, read from values[8], is stored as about 0.0087266. The loop does not stop on a bad
    // status, so all eight variables are set even if storing one fails.
    IO_SET_DKEYVALUE(kKeys[n], *angles[n], code, status);
  }
  // Only the two flags go into the experiment record here; its angles and their defined marks are
  // left alone, unlike in the single-image form.
  experiment.view_from_sample = items.log_values[view];
  experiment.vertical_2theta = items.log_values[vertical];
}
