// The work done on every image of an integrated series, without dialogue:
// the detector corrections in their order (dark current, flat field,
// spatial distortion), the integration into one scan with the series
// geometry, and the scan's axis values.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "distortion/distortion_types.h"

namespace talvo {

struct series_integration_setup {
  // Corrections; an image pointer is null when its correction is off.
  const IMAGE_RECORD* dark_current = nullptr;
  const IMAGE_RECORD* flat_field = nullptr;
  bool flat_field_scale = false;
  float flat_field_multiplier = 1000.0f;
  const DISTORTION_SPLINE* spline = nullptr;

  // Integration: the series geometry and the answers of the integration form.
  // kr19: the images are KR19 polar images, each re-binned over the full
  // circle of its rows.
  bool kr19 = false;
  EXPERIMENT_RECORD geometry;
  int32_t scan_type = 1;
  float maximum_d = 20.0f;
  bool conserve_intensity = false;
  int32_t lorentz_type = 1;
  bool use_lut = true;
  bool parallax = false;
  int32_t bins = 0;
  float bin_width = 0.0f;    // in the unit of the scan type
  float outer_limit = 0.0f;  // radial end, metres
};

// What an image of the series leaves behind: the warning about zero
// flat-field elements is given once per series.
struct series_integration_progress {
  bool zero_flat_reported = false;
};

// Subtracts the dark current from the image and divides it by the flat
// field (then scales it) in place; zero flat-field elements are masked out
// so that they do not reach the scan.
// The first image of the series words its dark-current line differently.
void correct_series_image(const series_integration_setup& setup, bool first_image, IMAGE_RECORD& image,
                          series_integration_progress& progress, int32_t& status);

// The image corrected for distortion into the copy, which is allocated like
// the image and marked defined with the image's size; the copy's mask is
// the image's carried through the correction.
void correct_series_distortion(const series_integration_setup& setup, IMAGE_RECORD& image, IMAGE_RECORD& copy,
                               int32_t& status);

// Integrates the record into the scan (bins x 1) with the series geometry
// and gives the scan its X axis and labels for the scan type. The bin width
// lives in the scan's axis only: no experiment record is changed.
void integrate_series_image(const series_integration_setup& setup, const IMAGE_RECORD& image, IMAGE_RECORD& scan,
                            std::vector<float>& weights, int32_t& status);

// X-axis values of bins 1 to bins for the scan type, from the bin width
// and the start value, and the matching label (unchanged for another type).
void series_scan_axis(int32_t scan_type, int32_t bins, float width, float start, IMAGE_RECORD& scan);

}  // namespace talvo
