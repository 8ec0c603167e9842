// Region, forms and completion of the projection scan.
#include "calibration/integration/projection_control.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/projection_centre.h"
#include "calibration/integration/projection_rebin.h"
#include "dialogue/database/database.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "graphics/system/widgets/forms.h"
#include "records/experiment_prompts.h"
#include "maths/arrays/arithmetic.h"

namespace {
constexpr const char* kProjectionControlPosition = "Subroutine TVO_GUI_PROJECTION V0.2";
constexpr double kProjectionControlPi = 3.1415925;
constexpr double kProjectionControlFourPi = 12.56637;

// Removes trailing blanks, so that a suffix joins the text directly. Text made up of blanks alone
// gives an empty string.
std::string trim_right(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Shows the scan options and copies the answers into s after OK. On an error or a refusal it
// returns false with the status set and s unchanged.
bool projection_scan_form(talvo::PROJECTION_SETTINGS& s, int32_t& status) {
  using namespace talvo;
  GS_FORM_ITEMS items(9);
  const std::size_t scan = items.add_code(
      GS_FORM_SCAN_TYPE, "SCAN TYPE", "SCAN TYPE (D, RADIAL, 2-THETA, Q-SPACE)",
      "Select type of output 1-D scan: \"RADIAL\", \"2-THETA\", D, or \"Q-SPACE\"", s.scan_type);
  const std::size_t sum = items.add_logical(
      "SUMMATION", "OUTPUT SUMMATION (NO NORMALISATION)",
      "\"YES\" to output summation (approx), of projected region, \"NO\" to normalise", s.summation);
  const std::size_t geometry =
      items.add_logical("GEOM. CORR.", "CORRECT FOR GEOMETRICAL 1/Cos**3(o) EFFECT",
                        "\"YES\" to applied intensity correction to flat plate geometry", s.geometry);
  const std::size_t maximum_d = items.add_real(
      "MAX. D-SPACING", "MAXIMUM FOR D-SPACINGS SCANS (ANGSTROMS)",
      "Enter maximum of range for calculation of D-spacing scans (Angstroms)", true, 1.0f, 10000.0f, s.maximum_d);
  for (std::size_t k = 0; k < static_cast<std::size_t>(items.num_items); ++k) items.ranges[k] = true;
  int32_t result = GS_FORM_OK;
  GS_FORM({"PROJECTION 1-D SCAN", "CONTROL FORM"}, {"PROJECTION RE-BINNING CONTROL FORM", " ", "(under development)"},
          items, result, status);
  // An error is tested before the form's result, so that it is not overwritten by the user-escape
  // status.
  if (status != STATUS_GOOD) return false;
  if (result != GS_FORM_OK) {
    status = STATUS_USER_ESCAPE;
    return false;
  }
  s.scan_type = items.int_values[scan];
  s.summation = items.log_values[sum];
  s.geometry = items.log_values[geometry];
  s.maximum_d = items.real_values[maximum_d];
  return true;
}

// Lets the user change the proposed bin size and count. The bins are both the starting values and
// the result, and they keep the proposal if the form is not accepted.
bool bin_form(int32_t scan_type, int32_t max_bins, talvo::PROJECTION_BINS& bins, int32_t& status) {
  using namespace talvo;
  static const char* const kDescriptions[4] = {
      "SIZE OF OUTPUT BINS (microns)", "SIZE OF OUTPUT BINS (degrees)", "SIZE OF OUTPUT BINS (Inverse nanometres)",
      "SIZE OF OUTPUT BINS (Angstroms)"};
  static const char* const kHelp[4] = {
      "Enter size of output pixels in millimetres for a radial distance scan",
      "Enter size of output pixels in degrees for a 2-theta scan",
      "Enter size of output pixels in inverse nanometres for a Q-space scan",
      "Enter size of output pixels in Angstroms for a D-spacings scan"};
  // Keeps the index inside the four-entry tables: a code of 7 is treated as 3.
  const int32_t type = std::clamp(scan_type, 0, 3);
  // A radial bin is stored in metres but edited in microns, so 0.0001 is shown as 100. The other
  // scan types are edited in the unit they are stored in.
  const float shown = type == 0 ? bins.bin_size * 1.0e6f : bins.bin_size;
  GS_FORM_ITEMS items(2);
  const std::size_t size = items.add_real("BIN SIZE", kDescriptions[type], kHelp[type], true, 1.0e-5f, 10000.0f, shown);
  // The upper limit comes from the caller, which passes the width of the output record, so an
  // accepted count fits its columns.
  const std::size_t number = items.add_integer("NO. BINS", "NUMBER OF OUTPUT SCAN BINS",
                                               "Enter number of bins in output scan", true, 2, max_bins, bins.n);
  int32_t result = GS_FORM_OK;
  GS_FORM({"OUTPUT BIN SIZE", "CONTROL FORM"}, {"OUTPUT BIN SIZE CONTROL FORM", " ", "(under development)"}, items,
          result, status);
  if (status != STATUS_GOOD) return false;
  if (result != GS_FORM_OK) {
    status = STATUS_USER_ESCAPE;
    return false;
  }
  // Reverses the scaling made for display: 100 microns go back to 0.0001 m.
  bins.bin_size = type == 0 ? items.real_values[size] / 1.0e6f : items.real_values[size];
  bins.n = items.int_values[number];
  return true;
}
}  // namespace

namespace talvo {

// Proposes about one bin per mean pixel along the strip's first side, from corner 0 to corner 1.
// For the first three scan types the bin size is what one mean pixel spans at the beam centre;
// D-spacing divides its whole range instead.
PROJECTION_BINS propose_projection_bins(int32_t scan_type, float maximum_d, const EXPERIMENT_RECORD& experiment,
                                        const float* corner_x, const float* corner_y, int32_t max_bins) {
  const double px = experiment.x_pixel_size;
  const double py = experiment.y_pixel_size;
  const double mean_pixel = (px + py) / 2.0;
  // Scaled to metres along both directions before the length is taken, since the two pixel sizes
  // may differ.
  const double dx = (corner_x[1] - corner_x[0]) * px;
  const double dy = (corner_y[1] - corner_y[0]) * py;
  const int32_t pixels = real_to_int(std::sqrt(dx * dx + dy * dy) / mean_pixel);
  PROJECTION_BINS bins;
  // Rounds up to an even count above the pixel count: 500 and 501 both give 502. The cap is
  // applied last, so an odd max_bins can still make the result odd.
  bins.n = std::min(pixels % 2 == 0 ? pixels + 2 : pixels + 1, max_bins);
  const double distance = experiment.sample_distance;
  switch (scan_type) {
    case 0:
      bins.bin_size = static_cast<float>(mean_pixel);
      break;
    case 1:
      // The angle covered by one mean pixel, in degrees: 0.0001 m at a distance of 0.1 m gives
      // about 0.0573.
      bins.bin_size = static_cast<float>(std::atan2(mean_pixel, distance) * 180.0 / kProjectionControlPi);
      break;
    case 2:
      // Q is 4 pi sin(theta) / wavelength, with theta half the scattering angle, hence the
      // division by 2. The factor 1.0e9 turns metres into nanometres. Example: a wavelength of
      // 1.0e-10 m with 0.0001 m pixels at 0.1 m gives about 0.0628 inverse nanometres.
      bins.bin_size = static_cast<float>(kProjectionControlFourPi / (experiment.wavelength * 1.0e9) *
                                         std::sin(std::atan2(mean_pixel, distance) / 2.0));
      break;
    default:
      // Splits 0 ... maximum_d evenly: 50 Angstroms over 500 bins gives 0.1. The test avoids a
      // division by zero when max_bins leaves no bins.
      bins.bin_size = bins.n > 0 ? maximum_d / static_cast<float>(bins.n) : maximum_d;
      break;
  }
  return bins;
}

// Turns the re-binned columns into a finished one-row scan: marks the record as defined, sets its
// extent, scales to a sum if asked, and writes the labels. It expects the data to be in memory
// already.
void complete_projection(int32_t scan_type, bool summation, int32_t n, const float* corner_x,
                         const float* corner_y, const IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment,
                         IMAGE_RECORD& memory, EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  static const char* const kSuffix[4] = {": Distance Projection", ": 2-theta Projection", ": Q-Space Projection",
                                         ": D-Spacings Projection"};
  static const char* const kLabel[4] = {"Distance (mm)", "2-Theta Angle (Degrees)", "Q (Inverse Nanometres)",
                                        "D-spacing (Angstroms)"};
  memory.defined = true;
  // The output record may carry a mask from earlier contents, which would not belong to this scan.
  memory.mask_defined = false;
  // Set before the region is reset, so that the full region is that of the new scan.
  memory.size = DIM_RECORD{n, 1};
  IO_IMAGE_ROIFULL(memory, status);
  if (status != STATUS_GOOD) return;
  if (summation) {
    // The re-binning gives the mean across the strip; times its width in
    // pixels it approximates the sum.
    const double wx = corner_x[2] - corner_x[1];
    const double wy = corner_y[2] - corner_y[1];
    // Corners 1 and 2 span the strip's width. A difference of (3, 4) pixels gives a width of 5, so
    // the means are multiplied by 5.
    const float width = static_cast<float>(std::sqrt(wx * wx + wy * wy));
    MA_RCMULT(memory.dim, memory.roi, width, memory.data.data(), status);
    // The size is compared as well, because the multiplication runs over the same region as the
    // data and needs an array just as large.
    if (memory.variances_exist && memory.variances.size() == memory.data.size()) {
      // Scaling a value by a factor scales its variance by the square: width 5 gives 25.
      MA_RCMULT(memory.dim, memory.roi, width * width, memory.variances.data(), status);
    }
  }
  const int32_t type = std::clamp(scan_type, 0, 3);
  // A title "Image 1" with trailing blanks becomes "Image 1: Q-Space Projection" for scan type 2.
  memory.title = trim_right(data.title) + kSuffix[type];
  memory.x_axis_label = kLabel[type];
  memory.y_axis_label = "N.A.";
  memory.z_axis_label = "N.A.";
  // A copy, so the scan keeps the geometry it was made with when the current experiment is changed
  // later.
  memory_experiment = experiment;
}

}  // namespace talvo

// Collects the strip, the geometry, the scan options and the bins in that order, then re-bins and
// completes the output. The bin proposal depends on the three earlier inputs, so it cannot be
// moved ahead of them.
void TVO_GUI_PROJECTION(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& memory,
                        talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, kProjectionControlPosition)) return;
  IO_IMAGE_CHECK(data, status);
  if (status != STATUS_GOOD) return status_fail(status, TVO_BASE + status, kProjectionControlPosition);

  // A reference into the shared state, so accepted answers become the starting values of the next
  // call.
  PROJECTION_SETTINGS& s = calibration_state().projection;
  int return_code = 0;
  // Stored values are read before the form is shown. The return codes are not examined; a bad
  // status alone stops the command.
  IO_INQ_IKEYVALUE("SCAN_TYPE", s.scan_type, return_code, status);
  IO_INQ_RKEYVALUE("MAXIMUM_D", s.maximum_d, return_code, status);
  IO_INQ_LKEYVALUE("SCAN_SUMMATION", s.summation, return_code, status);
  IO_INQ_LKEYVALUE("GEOMETRICAL_CORRECTION", s.geometry, return_code, status);
  if (status != STATUS_GOOD) return;

  float corner_x[5] = {};
  float corner_y[5] = {};
  TVO_INP_PROJECTION(true, experiment.x_beam, experiment.y_beam, data, experiment, corner_x, corner_y, status);
  if (status != STATUS_GOOD) return;
  // The geometry is settled before the bins are proposed, because the proposal uses the pixel
  // sizes, distance and wavelength.
  TVO_GUI_EXPERIMENT(false, experiment, status);
  if (status != STATUS_GOOD) return;
  if (!projection_scan_form(s, status)) return;
  // Saved as soon as the scan form is accepted, so cancelling the bin form afterwards does not
  // undo these choices.
  IO_SET_IKEYVALUE("SCAN_TYPE", s.scan_type, return_code, status);
  IO_SET_RKEYVALUE("MAXIMUM_D", s.maximum_d, return_code, status);
  IO_SET_LKEYVALUE("SCAN_SUMMATION", s.summation, return_code, status);
  IO_SET_LKEYVALUE("GEOMETRICAL_CORRECTION", s.geometry, return_code, status);
  if (status != STATUS_GOOD) return;

  const int32_t max_bins = memory.dim.x;
  // The proposal is limited by the image width as well as the output width, while the form below
  // allows up to the full output width.
  PROJECTION_BINS bins =
      propose_projection_bins(s.scan_type, s.maximum_d, experiment, corner_x, corner_y, std::min(data.dim.x, max_bins));
  if (!bin_form(s.scan_type, max_bins, bins, status)) return;

  std::vector<float> weights;
  try {
    // One weight per output bin, needed just for the re-binning and released on return.
    weights.assign(static_cast<std::size_t>(bins.n), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, kProjectionControlPosition);
  }
  TVO_CAL_GISAXS(s.scan_type, experiment, s.geometry, data, corner_x, corner_y, bins.bin_size, bins.n, memory,
                 weights.data(), status);
  // A failed re-binning stops here, before the output record is marked as defined or given its new
  // labels.
  if (status != STATUS_GOOD) return;
  complete_projection(s.scan_type, s.summation, bins.n, corner_x, corner_y, data, experiment, memory,
                      memory_experiment, status);
}
