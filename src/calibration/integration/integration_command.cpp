/*
 * Turns the current image into a one-row scan and makes that scan the current data. Four settings
 * are read from the database into the calibration state, the form edits them along with the other
 * parameters, and an accepted form writes them back. The re-binning then fills the memory record,
 * using a temporary array of weights, and label_scan gives the result its axis values and texts.
 * The record pointers are exchanged last, so every earlier step can still read the image through
 * the references taken at the start.
 */
#include "calibration/integration/integration_command.h"

#include <new>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "calibration/integration/integration_form.h"
#include "calibration/integration/integration_lut.h"
#include "calibration/integration/integration_parameters_file.h"
#include "dialogue/database/database.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

using talvo::EXPERIMENT_RECORD;
using talvo::IMAGE_RECORD;

namespace {

constexpr std::string_view POSITION = "Subroutine TVO_INTEGRATE ";

// Overwrites four fields of the kept parameters from the database. The others, such as
// conserve_intensity and use_lut, stay as the calibration state holds them.
void load_kept_settings(talvo::INTEGRATION_PARAMETERS& kept, int32_t& status) {
  int return_code = 0;
  IO_INQ_IKEYVALUE("SCAN_TYPE", kept.scan_type, return_code, status);
  IO_INQ_RKEYVALUE("MAXIMUM_D", kept.maximum_d, return_code, status);
  IO_INQ_LKEYVALUE("SAVE_INTEGRATION_PARAMETERS", kept.save_parameters, return_code, status);
  IO_INQ_LKEYVALUE("CORRECT_PARALLAX", kept.parallax, return_code, status);
}

// Writes the same four keys that load_kept_settings reads, so a key changed in one must be changed
// in the other. It is reached only when the forms end with a good status.
void store_kept_settings(const talvo::INTEGRATION_PARAMETERS& kept, int32_t& status) {
  int return_code = 0;
  IO_SET_IKEYVALUE("SCAN_TYPE", kept.scan_type, return_code, status);
  IO_SET_RKEYVALUE("MAXIMUM_D", kept.maximum_d, return_code, status);
  IO_SET_LKEYVALUE("SAVE_INTEGRATION_PARAMETERS", kept.save_parameters, return_code, status);
  IO_SET_LKEYVALUE("CORRECT_PARALLAX", kept.parallax, return_code, status);
}

// Axis values, title and labels of the scan in the memory record.
void label_scan(int32_t scan_type, int32_t bins, float width, float start, const std::string& image_title,
                IMAGE_RECORD& scan) {
  using namespace talvo;
  // Both tables are indexed by the scan type itself, so their order must follow the values of the
  // SCAN_ constants.
  static const char* const kSuffix[] = {": Radial Scan", ": 2-theta Scan", ": Q-Space Scan", ": D-Spacing Scan"};
  static const char* const kLabel[] = {"Radial Distance (mm)", "2-Theta Angle (Degrees)", "Q (Inverse Nanometres)",
                                       "D-spacing (Angstroms)"};
  // A scan with more bins than the X axis has elements gets values for the first ones only.
  const int32_t n = std::min<int32_t>(bins, static_cast<int32_t>(scan.XAXIS.size()));
  for (int32_t i = 1; i <= n; ++i) {
    const float centre = static_cast<float>(i) - 0.5f;
    float value;
    // Values are bin centres. For 2-theta bins 0.001 radians wide from 0, bin 10 lies at 9.5 *
    // 0.001 = 0.0095 radians, written as 0.544 degrees. Radial widths are in metres and become
    // millimetres; start is left out there, which fits the inner limit of 0 used by the command. Q
    // and d-spacing widths are already in the unit of the axis.
    if (scan_type == SCAN_RADIAL)
      value = width * 1000.0f * centre;
    else if (scan_type == SCAN_2THETA)
      value = (centre * width + start) * 180.0f / REBIN_PI;
    else
      value = centre * width + start;
    scan.XAXIS[static_cast<std::size_t>(i - 1)] = value;
  }
  // The test guards the table look-ups; with another scan type the record keeps its former title
  // and X label.
  if (scan_type >= SCAN_RADIAL && scan_type <= SCAN_D) {
    std::string title = std::string(trim_blanks(image_title)) + kSuffix[scan_type];
    // The cut comes after the suffix is added, so a long image title shortens the suffix first.
    if (title.size() > IMAGE_TEXT_LENGTH) title.resize(IMAGE_TEXT_LENGTH);
    scan.title = title;
    scan.x_axis_label = kLabel[scan_type];
  }
  if (!scan.YAXIS.empty()) scan.YAXIS[0] = 0.5f;
  scan.y_axis_label = "N.A.";
  scan.z_axis_label = "Intensity";
}

}  // namespace

void TVO_INTEGRATE(std::string_view input_file, int32_t& lorentz_type, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, POSITION)) return;
  RECORD_POINTERS& pointers = record_pointers();
  IMAGE_RECORD& image = *pointers.current_data;
  IMAGE_RECORD& scan = *pointers.memory_data;
  EXPERIMENT_RECORD& image_experiment = *pointers.current_experiment;
  EXPERIMENT_RECORD& scan_experiment = *pointers.memory_experiment;

  // The image check reports into its own status, so that a memory record without room is reported
  // first.
  int32_t image_status = STATUS_GOOD;
  IO_IMAGE_CHECK(image, image_status);
  if (scan.dim.x < 1) return status_fail(status, TVO_BASE + 1, POSITION);
  if (scan.dim.y < 1) return status_fail(status, TVO_BASE + 2, POSITION);
  if (image_status != STATUS_GOOD) return status_fail(status, TVO_BASE + image_status, POSITION);

  // This is a reference into the calibration state: what the form writes through it is still there
  // at the next integration.
  INTEGRATION_PARAMETERS& kept = calibration_state().integration_parameters;
  load_kept_settings(kept, status);

  float outer_limit = 0.0f;
  bool geometrical_correction = lorentz_type == 1;
  float maximum_2theta = 0.0f;
  int32_t bins = 0;
  float range_end = 0.0f;
  float bin_width = 0.0f;
  TVO_INQ_INTEGRATE(false, input_file, image, scan, image_experiment, 0.0f, outer_limit, kept.scan_type,
                    kept.maximum_d, kept.conserve_intensity, geometrical_correction, maximum_2theta, bins,
                    lorentz_type, bin_width, range_end, kept.save_parameters, kept.parameters_file, kept.use_lut,
                    kept.parallax, status);
  // A cancelled form is no failure for the caller: the status is reset before returning, and the
  // scan has not been touched by the re-binning.
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    GS_MPLOT(image, status);
    return;
  }
  if (status != STATUS_GOOD) return;
  store_kept_settings(kept, status);

  GS_FPROMPT(2, 2, {"WORKING: CALCULATING TRANSFORM", "NOTE: ORIGINAL DATA STORED IN THE MEMORY"}, status);
  GS_UPDATE(status);

  std::vector<float> weights;
  try {
    // One weight per bin, as there is a single azimuth bin. The lower bound of 1 keeps a negative
    // count from turning into a huge unsigned size.
    weights.assign(static_cast<std::size_t>(bins > 0 ? bins : 1), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, POSITION);
  }

  // The re-binnings take the radial bin width from their output record and
  // leave both bin widths there: a record of its own, so that the widths
  // never stand for the detector's pixel sizes.
  EXPERIMENT_RECORD bin_widths = image_experiment;
  bin_widths.x_pixel_size = bin_width;

  float start_time = 0.0f;
  float start_cpu = 0.0f;
  IO_TIMES(start_time, start_cpu, status);
  float start_value = 0.0f;
  // The two re-binnings must keep identical parameter lists, because the conditional yields one
  // function pointer type.
  auto rebin = kept.use_lut ? TVO_CAL_LUT_CAKE : TVO_CAL2_CAKE;
  rebin(image, kept.conserve_intensity, kept.scan_type, kept.maximum_d, image_experiment, 0.0f, 360.0f, 0.0f,
        outer_limit, bins, 1, lorentz_type, kept.parallax, bins, 1, start_value, weights, scan, bin_widths,
        status);
  float end_time = 0.0f;
  float end_cpu = 0.0f;
  IO_TIMES(end_time, end_cpu, status);
  IO_WRITE("INFO: Elapse time for operation = " + format_f(end_time - start_time, 6, 2) + " seconds", status);
  IO_WRITE("      CPU Time = " + format_f(end_cpu - start_cpu, 6, 2) + " seconds", status);
  // Swapping with an empty vector releases the storage at once, where clear() would keep the
  // capacity.
  std::vector<float>().swap(weights);

  // This has to follow the re-binning, which sets start_value.
  label_scan(kept.scan_type, bins, bin_widths.x_pixel_size, start_value, image.title, scan);
  // The scan keeps the geometry of the image it came from; its bin widths
  // are in its X axis.
  scan_experiment = image_experiment;
  scan.defined = true;
  scan.size = DIM_RECORD{bins, 1};
  IO_IMAGE_ROIFULL(scan, status);
  scan.image_type = 2;

  TVO_SWAP_POINTERS(status);
  // The references still name the original records after the exchange, so the region and geometry
  // saved here are those of the image, not of the scan.
  if (kept.save_parameters) {
    TVO_SAVE_INTEGRATION_PARAMETERS(input_file, image_experiment, image.roi, outer_limit, kept.scan_type,
                                    kept.maximum_d, kept.conserve_intensity, geometrical_correction, maximum_2theta,
                                    bins, lorentz_type, bin_width, range_end, kept.parameters_file, status);
  }
}
