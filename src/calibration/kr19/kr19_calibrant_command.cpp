/*
 * Runs the calibrant step on a polar image: it picks the d-spacings, asks for the starting
 * geometry and the options, and hands both to the ring calibration. The d-spacings come from a
 * built-in table or from the user's own form, and pass through the parallax step first when that
 * option is set. The options live in calibration_state() and so last between calls; the database
 * keys fill them once and are written back after an accepted form. The geometry travels in the
 * caller's experiment record in metres, radians and beam pixels, while the form shows millimetres,
 * microns, angstroms and degrees.
 */
#include "calibration/kr19/kr19_calibrant_command.h"

#include <algorithm>
#include <array>
#include <string>

#include "calibration/calibrant/calibrant_dspacings.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_detector_form.h"
#include "calibration/kr19/kr19_calibration.h"
#include "calibration/beam_centre/ring_display.h"
#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/graphs/plot_data.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

using namespace talvo;

constexpr std::string_view kKr19CalibrantCommandPosition = "Subroutine TVO_KR19_CALIBRANT3 V0.1";
// Used for the azimuth pixel size in both directions, so radians to degrees and back cancel to
// within float rounding.
constexpr float kKr19CalibrantCommandPi = 3.1415925f;
// Size of the d-spacing array and the limit passed to the user's form and the parallax step; a
// built-in table fills at most 15 of these places.
constexpr int32_t kMaxLines = 50;

// The logical settings and their keys, in the order of the form's items 9
// and 11 to 19 (beside the integer and real ones).
std::array<std::pair<std::string_view, bool*>, 11> logical_keys(KR19_CALIBRANT_SETTINGS& s) {
  // The pointers lead into s, so the table is good only while s lives. Reading and saving both
  // walk it, so an entry added here takes part in both, and the array size in the return type must
  // grow with it. The polarisation setting has no item in ask, which leaves its value alone.
  return {{{"CALI_REJECT_OUTLIERS", &s.reject_outliers},
           {"CALI_FULL_INFO", &s.full_info},
           {"CALI_REFINE_OFFSET", &s.refine_offset},
           {"CALI_REFINE_BEAM", &s.refine_beam},
           {"CALI_REFINE_DISTANCE", &s.refine_distance},
           {"CALI_REFINE_WAVELENGTH", &s.refine_wavelength},
           {"CALI_REFINE_TILT", &s.refine_tilt},
           {"CALI_EXTRA_ITERATIONS", &s.extra_iterations},
           {"CORRECT_PARALLAX", &s.parallax},
           {"SET_OVERRIDE_VALUES", &s.set_overrides},
           {"CALI_REFINE_POLARISATION", &s.refine_polarisation}}};
}

void read_keys(KR19_CALIBRANT_SETTINGS& s, int32_t& status) {
  int return_code = 0;
  IO_INQ_IKEYVALUE("CALI_NUMBER_SECTIONS", s.sections, return_code, status);
  IO_INQ_RKEYVALUE("CALI_REJECT_LIMIT", s.reject_limit, return_code, status);
  // value is a pointer into s, so the inquiry writes the setting itself even though the table is a
  // temporary.
  for (auto& [key, value] : logical_keys(s)) IO_INQ_LKEYVALUE(key, *value, return_code, status);
}

void save_keys(KR19_CALIBRANT_SETTINGS& s, int32_t& status) {
  int return_code = 0;
  IO_SET_IKEYVALUE("CALI_NUMBER_SECTIONS", s.sections, return_code, status);
  IO_SET_RKEYVALUE("CALI_REJECT_LIMIT", s.reject_limit, return_code, status);
  for (auto& [key, value] : logical_keys(s)) IO_SET_LKEYVALUE(key, *value, return_code, status);
}

// Shorter text, even empty, comes back whole, since substr from position 0 stops at the end.
std::string kr19_cut70(std::string_view text) { return std::string(text.substr(0, 70)); }

// The form; false when it was cancelled.
bool ask(KR19_CALIBRANT_SETTINGS& s, EXPERIMENT_RECORD& e, int32_t& status) {
  // The order of the add calls fixes the item indices: sections is index 7 and limit is index 9,
  // and the range loop below depends on both. An item inserted before sections would be given a
  // range by that loop, whatever its type.
  GS_FORM_ITEMS items(26);
  const auto distance = items.add_real("DISTANCE", "SAMPLE TO DETECTOR DISTANCE (MM)",
                                       "Enter approximate sample to detector distance (mm)", true, 0.0f, 10000.0f,
                                       e.sample_distance * 1000.0f);
  const auto offset = items.add_real("DETECTOR OFFSET", "DETECTOR OFFSET FROM ROTATION AXIS (MM)",
                                     "Enter offset distance from rotation axis to start of detector (mm)", true,
                                     -100000.0f, 10000.0f, e.detector_offset * 1000.0f);
  const auto beam_x = items.add_real("BEAM X", "X COORDINATE FOR BEAM CENTRE (PIXELS)",
                                     "Enter X-coordinate of beam centre in pixels ", true, -10000.0f, 10000.0f,
                                     e.x_beam);
  const auto beam_y = items.add_real("BEAM Y", "Y COORDINATE FOR BEAM CENTRE (PIXELS)",
                                     "Enter Y-coordinate of beam centre in pixels ", true, -10000.0f, 10000.0f,
                                     e.y_beam);
  // The record holds metres, so 1.0e-10 is shown as 1 angstrom.
  const auto wavelength = items.add_real("WAVELENGTH", "WAVELENGTH (ANGSTROMS) (STARTING)",
                                         "Enter approximate X-ray wavelength (Angstroms)", true, 1.0e-4f, 10000.0f,
                                         e.wavelength * 1.0e10f);
  const auto x_pixel = items.add_real("X-PIXEL SIZE", "SIZE OF HORIZONTAL PIXELS (MICRONS)",
                                      "Enter size of pixels horizontally, as displayed (mm)", true, 0.01f, 10000.0f,
                                      e.x_pixel_size * 1.0e6f);
  // The rows of a polar image are angles, so the Y pixel size is in radians here: 0.0174533 is
  // shown as 1 degree.
  const auto az_pixel = items.add_real("AZ-PIXEL SIZE", "SIZE OF AZIMUTH PIXELS (DEGREES)",
                                       "Enter size of pixels around the azimuth (Degrees)", true, 0.01f, 10000.0f,
                                       e.y_pixel_size * 180.0f / kKr19CalibrantCommandPi);
  const auto sections = items.add_integer("ANGULAR SECTIONS", "NUMBER OF AZIMUTHAL SECTIONS",
                                          "Enter number of azimuthal divisions to find average ring positions", true,
                                          10, 360, s.sections);
  const auto reject = items.add_logical(
      "REJECT OUTLIERS", "REJECT OUT-LYING POSITIONS AND RE-REFINE",
      kr19_cut70("Enter \"YES\" to reject badly fittingpositions and re-fit without them"), s.reject_outliers);
  const auto limit = items.add_real("REJECT LIMIT", "REJECT LIMIT FROM IDEAL (STANDARD DEVIATIONS)",
                                    "Enter number of standard deviations from ideal before rejection", true, 2.0f,
                                    100.0f, s.reject_limit);
  const auto full = items.add_logical(
      "FULL INFO", "OUTPUT FULL INFORMATION",
      kr19_cut70("Enter \"YES\" to output full diagnostics information in terminal window"), s.full_info);
  const auto r_offset = items.add_logical("REFINE OFFSET", "REFINE DETECTOR OFFSET FROM ROTATION TO START",
                                          "Refine distance from rotation axis to start of detector", s.refine_offset);
  const auto r_beam = items.add_logical("REFINE BEAM CENTRE", "REFINE BEAM CENTRE",
                                        "Refine beam centre (relative to rotation axis)", s.refine_beam);
  const auto r_distance = items.add_logical("REFINE DISTANCE", "REFINE SAMPLE TO DETECTOR DISTANCE",
                                            "Refine sample to detector distance", s.refine_distance);
  const auto r_wavelength = items.add_logical("REFINE WAVELENGTH", "REFINE X-RAY WAVELENGTH",
                                              "Refine x-ray wavelength", s.refine_wavelength);
  const auto r_tilt = items.add_logical("REFINE TILT", "REFINE DETECTOR NON-ORTHOGONALITY",
                                        "Refine detector non-orthogonality", s.refine_tilt);
  const auto extra = items.add_logical(
      "EXTRA ITERATIONS", "FIT INTERMEDIATE NUMBER OF RINGS",
      kr19_cut70("Enter \"YES\" to add extra partialfitting iterations for difficult problems"), s.extra_iterations);
  const auto parallax = items.add_logical(
      "CORRECT PARALLAX", "CORRECT PARALLAX EFFECT ON ANGULAR POSITION",
      kr19_cut70("Enter \"YES\" to account for the effect of parallax on angular position"), s.parallax);
  const auto overrides = items.add_logical(
      "SET OVERRIDES", "SET OVER-RIDE VALUES FOR INPUT",
      kr19_cut70("Enter \"YES\" automatically transfer refined values to the over-ride values"), s.set_overrides);
  // Only items 1 to 8 and 10 hold a range.
  for (std::size_t k = 0; k < static_cast<std::size_t>(items.num_items); ++k)
    items.ranges[k] = k <= sections || k == limit;

  int32_t result = GS_FORM_OK;
  GS_FORM({"CALIBRANT PATTERN REFINEMENT", "OF DISTANCE WAVELENGTH ETC."},
          {"HELP TEXT TO BE ADDED WHEN OPTION COMPLETE", "(PRESENTLY UNDER DEVELOPMENT)"}, items, result, status);
  // A cancelled form and a failed one both give false; the caller tells them apart by the status.
  if (status != STATUS_GOOD || result != GS_FORM_OK) return false;

  // Nothing has been written to e or s before this point, so a cancelled form leaves the geometry
  // and the options as they were. Each value undoes the scaling used when its item was added: 250
  // mm goes back as 0.25 m.
  e.sample_distance = items.real_values[distance] / 1000.0f;
  e.detector_offset = items.real_values[offset] / 1000.0f;
  e.x_beam = items.real_values[beam_x];
  e.y_beam = items.real_values[beam_y];
  e.wavelength = items.real_values[wavelength] / 1.0e10f;
  e.x_pixel_size = items.real_values[x_pixel] / 1.0e6f;
  e.y_pixel_size = items.real_values[az_pixel] * kKr19CalibrantCommandPi / 180.0f;
  s.sections = items.int_values[sections];
  s.reject_outliers = items.log_values[reject];
  s.reject_limit = items.real_values[limit];
  s.full_info = items.log_values[full];
  s.refine_offset = items.log_values[r_offset];
  s.refine_beam = items.log_values[r_beam];
  s.refine_distance = items.log_values[r_distance];
  s.refine_wavelength = items.log_values[r_wavelength];
  s.refine_tilt = items.log_values[r_tilt];
  s.extra_iterations = items.log_values[extra];
  s.parallax = items.log_values[parallax];
  s.set_overrides = items.log_values[overrides];
  return true;
}

}  // namespace

namespace talvo {

int32_t kr19_calibrant_lines(std::string_view name) {
  const CALIBRANT_TABLE* table = calibrant_table(name);
  if (!table) return 0;
  // A table of 9 values gives 9 and one of 20 gives 15, or 13 for silver behenate. The caller
  // copies this many values, so the result must not exceed the table's own count.
  const int32_t most = name == "SILVER BEHENATE" ? 13 : 15;
  return std::min(table->values, most);
}

}  // namespace talvo

void TVO_KR19_CALIBRANT3(bool, IMAGE_RECORD& data, float start_azimuth, float end_azimuth,
                         EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kKr19CalibrantCommandPosition)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  // The image check reports through its own variable, and its code is added to TVO_BASE to form
  // the status that the caller sees.
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kKr19CalibrantCommandPosition);

  std::string name;
  TVO_INP_CALIBRANT(data, experiment, name, status);
  if (status != STATUS_GOOD || name == "CANCEL") return;
  // Zero filled, so the places after the first n hold 0.0 rather than stray values.
  std::array<float, kMaxLines> d{};
  int32_t n = 0;
  if (name == "USER DEFINED") {
    int32_t cancelled = 0;
    TVO_CALIBRANT_USER(kMaxLines, cancelled, n, d.data(), status);
    if (status != STATUS_GOOD) return;
    // Cancelling the user's form is not an error: the image is drawn again and the status stays
    // good.
    if (cancelled != 0) {
      GS_MPLOT(data, status);
      return;
    }
  } else {
    const CALIBRANT_TABLE* table = calibrant_table(name);
    n = kr19_calibrant_lines(name);
    // Without a table n is 0 and nothing is copied.
    if (table) std::copy_n(table->dspacings.begin(), n, d.begin());
  }

  // A reference to the shared settings, not a copy: what the form changes here is what the next
  // call starts from.
  KR19_CALIBRANT_SETTINGS& s = calibration_state().kr19_calibrant;
  // The keys are read on the first call that gets this far. Later calls keep the values in memory,
  // so a key changed elsewhere in the meantime is not picked up and is overwritten by the next
  // save.
  if (!s.keys_read) {
    read_keys(s, status);
    s.keys_read = true;
  }
  if (!ask(s, experiment, status)) {
    // Only a cancelled form draws the image again; after a failure the bad status goes back to the
    // caller untouched.
    if (status == STATUS_GOOD) GS_MPLOT(data, status);
    return;
  }
  // Saved before the calibration runs, so the accepted options are kept even if the fit then
  // fails.
  save_keys(s, status);

  // This has to come after the form, which sets the geometry, and before the calibration, which
  // receives the same experiment record and d-spacing array.
  if (s.parallax) {
    TVO_INP_DETECTOR(experiment, status);
    TVO_PARALLAX_DSPACINGS(experiment, kMaxLines, n, d.data(), status);
  }
  // Only the choice of refined parameters is passed as an argument. The number of sections, the
  // outlier options and the extra iterations stay in the shared settings that ask has just filled.
  KR19_REFINE refine;
  refine.offset = s.refine_offset;
  refine.beam = s.refine_beam;
  refine.distance = s.refine_distance;
  refine.tilt = s.refine_tilt;
  refine.wavelength = s.refine_wavelength;
  TVO_KR19_CALIBRANT4(data, start_azimuth, end_azimuth, name, n, d.data(), refine, experiment, status);
  // The overrides are taken from the experiment record after the calibration, and only when it
  // ended with a good status. They are stored in the record's own units, so a wavelength of 1
  // angstrom is written as 1.0e-10. The beam centre, the offset and the tilt are not among them.
  if (status == STATUS_GOOD && s.set_overrides) {
    int return_code = 0;
    IO_SET_RKEYVALUE("DEFAULT_WAVELENGTH", experiment.wavelength, return_code, status);
    IO_SET_RKEYVALUE("DEFAULT_DETECTOR_DISTANCE", experiment.sample_distance, return_code, status);
    IO_SET_RKEYVALUE("DEFAULT_X_PIXEL_SIZE", experiment.x_pixel_size, return_code, status);
    IO_SET_RKEYVALUE("DEFAULT_Y_PIXEL_SIZE", experiment.y_pixel_size, return_code, status);
  }
}
