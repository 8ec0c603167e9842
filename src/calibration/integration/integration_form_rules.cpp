/*
 * Proposes an outer limit and a number of bins for a region, then turns the answers into a bin
 * width and the end of the scan. Angles are in radians and limits in metres at the detector. No
 * state is kept between calls.
 */
#include "calibration/integration/integration_form_rules.h"

#include <algorithm>
#include <cmath>

#include "calibration/integration/integration_binning.h"
#include "dialogue/real_to_int.h"

namespace talvo {

float integration_outer_limit(const REGION_RECORD& roi, const EXPERIMENT_RECORD& e) {
  auto distance = [&e](int32_t x, int32_t y) {
    const float dx = (static_cast<float>(x) - e.x_beam) * e.x_pixel_size;
    const float dy = (static_cast<float>(y) - e.y_beam) * e.y_pixel_size;
    return std::sqrt(dx * dx + dy * dy);
  };
  // The point of a rectangle farthest from any given point is a corner, so this holds even with
  // the beam centre outside the region.
  return std::max({distance(roi.x_start, roi.y_start), distance(roi.x_start, roi.y_end),
                   distance(roi.x_end, roi.y_end), distance(roi.x_end, roi.y_start)});
}

int32_t integration_proposed_bins(float outer_limit, const EXPERIMENT_RECORD& e, int32_t maximum) {
  const int32_t bins = real_to_nearest_int(outer_limit / std::min(e.x_pixel_size, e.y_pixel_size));
  // A maximum below 1 is lifted to 1, because std::clamp needs bounds in order.
  return std::clamp(bins, 1, std::max(1, maximum));
}

integration_range integration_scan_range(int32_t scan_type, float inner_limit, float& maximum_2theta, int32_t bins,
                                         float maximum_d, const EXPERIMENT_RECORD& e, float& range_end) {
  integration_range r;
  const float distance = e.sample_distance;
  const float wavelength = e.wavelength;
  r.outer_limit = std::tan(maximum_2theta) * distance;
  const float n = static_cast<float>(bins);
  switch (scan_type) {
    case SCAN_RADIAL:
      r.bin_width = e.x_pixel_size;
      break;
    case SCAN_2THETA: {
      // With a maximum of 0.5 rad and 1000 bins, 28.65 thousandths of a degree round to 29; the
      // width is then 0.000506 rad and the maximum becomes 0.506 rad.
      const float thousandths = static_cast<float>(
          real_to_nearest_int(maximum_2theta / n * 180.0f / REBIN_PI * 1000.0f));
      r.bin_width = thousandths / 1000.0f * REBIN_PI / 180.0f;
      maximum_2theta = n * r.bin_width;
      break;
    }
    case SCAN_Q: {
      const float q_outer = rebin_q(rebin_two_theta(r.outer_limit, distance), wavelength);
      const float q_inner = rebin_q(rebin_two_theta(inner_limit, distance), wavelength);
      r.bin_width = (q_outer - q_inner) / n;
      range_end = q_outer;
      break;
    }
    case SCAN_D: {
      // An inner limit of 0 makes d(inner) infinite: the end is the maximum.
      const float d_inner = rebin_d(rebin_two_theta(inner_limit, distance), wavelength);
      // d falls as the angle grows, so the inner limit gives the upper end and the outer limit the
      // lower one.
      const float end = std::min(maximum_d, d_inner);
      r.bin_width = (end - rebin_d(rebin_two_theta(r.outer_limit, distance), wavelength)) / n;
      range_end = end;
      break;
    }
    default:
      break;
  }
  return r;
}

}  // namespace talvo
