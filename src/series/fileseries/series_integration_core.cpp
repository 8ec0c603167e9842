#include "series/fileseries/series_integration_core.h"

#include <algorithm>

#include "calibration/integration/integration_binning.h"
#include "calibration/integration/integration_direct.h"
#include "calibration/integration/integration_lut.h"
#include "calibration/kr19/kr19_cake.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "distortion/flat_field_division.h"
#include "distortion/spatial_correction.h"
#include "maths/arrays/arithmetic.h"

namespace talvo {

namespace {

// Rows of distortion values computed together.
constexpr int32_t kBlockRows = 256;

}  // namespace

void correct_series_image(const series_integration_setup& setup, bool first_image, IMAGE_RECORD& image,
                          series_integration_progress& progress, int32_t& status) {
  if (status != STATUS_GOOD) return;
  if (setup.dark_current != nullptr) {
    IO_WRITE(first_image ? "INFO: Subtraction dark current" : "INFO: Subtracting dark current image", status);
    MA_RSUBTRACT(setup.dark_current->dim, image.roi, setup.dark_current->data.data(), image.dim, image.data.data(),
                 status);
    if (status != STATUS_GOOD) return;
  }
  if (setup.flat_field != nullptr) {
    IO_WRITE("INFO: Applying flat-field correction", status);
    divide_by_flat_field(*setup.flat_field, image.roi, image, status);
    if (status != STATUS_GOOD) return;
    if (setup.flat_field_scale)
      MA_RCMULT(image.dim, image.roi, setup.flat_field_multiplier, image.data.data(), status);
    // A dead element of the flat field must not end the series: it is left
    // out of the integration and reported once.
    if (mark_dead_flat_field(*setup.flat_field, image.roi, true, image) > 0 && !progress.zero_flat_reported) {
      IO_WRITE("WARNING: The flat-field image has elements of zero value; they are masked", status);
      progress.zero_flat_reported = true;
    }
  }
}

void correct_series_distortion(const series_integration_setup& setup, IMAGE_RECORD& image, IMAGE_RECORD& copy,
                               int32_t& status) {
  if (status != STATUS_GOOD || setup.spline == nullptr) return;
  if (copy.dim.x != image.dim.x || copy.dim.y != image.dim.y) {
    IO_IMAGE_ALLOCATE(image.dim.x, image.dim.y, false, copy, status);
    if (status != STATUS_GOOD) return;
  }
  int32_t block_rows = kBlockRows;
  TVO_CORR_SPATIAL(true, *setup.spline, block_rows, image, copy, status);
  if (status != STATUS_GOOD) return;
  // Only the image itself is integrated, never the zero padding around it.
  // The correction has carried the image's mask into the copy.
  copy.defined = true;
  copy.size = image.size;
  copy.roi = image.roi;
}

void integrate_series_image(const series_integration_setup& setup, const IMAGE_RECORD& image, IMAGE_RECORD& scan,
                            std::vector<float>& weights, int32_t& status) {
  if (status != STATUS_GOOD) return;
  // The re-binnings take the radial bin width from their output record and
  // leave both bin widths there: a record of its own, so that the widths
  // never stand for the detector's pixel sizes.
  EXPERIMENT_RECORD bin_widths = setup.geometry;
  bin_widths.x_pixel_size = setup.bin_width;
  float start = 0.0f;
  if (setup.kr19) {
    // The rows of a polar image run once round the circle.
    scan.size = DIM_RECORD{setup.bins, 1};
    TVO_CAL2_KR19CAKE(image, setup.conserve_intensity, setup.scan_type, setup.maximum_d, 0.0f, REBIN_TWO_PI,
                      setup.geometry, 0.0f, REBIN_TWO_PI, 0.0f, setup.outer_limit, setup.lorentz_type,
                      setup.parallax, setup.bins, 1, scan, bin_widths, start, weights, status);
    if (status != STATUS_GOOD) return;
    scan.mask_defined = false;
  } else {
    const auto rebin = setup.use_lut ? TVO_CAL_LUT_CAKE : TVO_CAL2_CAKE;
    rebin(image, setup.conserve_intensity, setup.scan_type, setup.maximum_d, setup.geometry, 0.0f, 360.0f, 0.0f,
          setup.outer_limit, setup.bins, 1, setup.lorentz_type, setup.parallax, setup.bins, 1, start, weights, scan,
          bin_widths, status);
    if (status != STATUS_GOOD) return;
  }
  scan.defined = true;
  scan.size = DIM_RECORD{setup.bins, 1};
  IO_IMAGE_ROIFULL(scan, status);
  series_scan_axis(setup.scan_type, setup.bins, bin_widths.x_pixel_size, start, scan);
  scan.z_axis_label = "Intensity";
}

void series_scan_axis(int32_t scan_type, int32_t bins, float width, float start, IMAGE_RECORD& scan) {
  static const char* const kLabel[] = {"Radial Distance (mm)", "2-Theta Angle (Degrees)", "Q (Inverse Nanometres)",
                                       "D-spacing (Angstroms)"};
  if (scan_type < SCAN_RADIAL || scan_type > SCAN_D) return;
  const int32_t n = std::min<int32_t>(bins, static_cast<int32_t>(scan.XAXIS.size()));
  for (int32_t b = 1; b <= n; ++b) {
    const float centre = static_cast<float>(b) - 0.5f;
    float value;
    if (scan_type == SCAN_RADIAL)
      value = centre * width * 1000.0f;
    else if (scan_type == SCAN_2THETA)
      value = (centre * width + start) * 180.0f / REBIN_PI;
    else
      value = centre * width + start;
    scan.XAXIS[static_cast<std::size_t>(b - 1)] = value;
  }
  scan.x_axis_label = kLabel[scan_type];
}

}  // namespace talvo
