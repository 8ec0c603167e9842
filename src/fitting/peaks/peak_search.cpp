#include "fitting/peaks/peak_search.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "dialogue/element_index.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "maths/arrays/box_smooth.h"
#include "maths/arrays/local_statistics.h"

namespace {

constexpr const char* kSearchPosition = "Subroutine TVO_PEAKSEARCH2 V0.8 ";
constexpr const char* kIntegratePosition = "Subroutine TVO_PEAKINTEGRATE2 V0.9 ";

// The maximum of an empty set of pixels.
constexpr float kEmptyMaximum = -1.7e38f;

bool pixel_masked(const talvo::IMAGE_RECORD& data, int32_t x, int32_t y) {
  return data.mask_defined && (data.mask[data.index(x, y)] & 1u) != 0;
}

float column_maximum(const talvo::IMAGE_RECORD& data, int32_t x, int32_t y_low, int32_t y_high, float maximum) {
  const talvo::REGION_RECORD& roi = data.roi;
  if (x < roi.x_start || x > roi.x_end) return maximum;
  for (int32_t y = std::max(y_low, roi.y_start); y <= std::min(y_high, roi.y_end); ++y)
    maximum = std::max(maximum, data.data[data.index(x, y)]);
  return maximum;
}

float row_maximum(const talvo::IMAGE_RECORD& data, int32_t y, int32_t x_low, int32_t x_high, float maximum) {
  const talvo::REGION_RECORD& roi = data.roi;
  if (y < roi.y_start || y > roi.y_end) return maximum;
  for (int32_t x = std::max(x_low, roi.x_start); x <= std::min(x_high, roi.x_end); ++x)
    maximum = std::max(maximum, data.data[data.index(x, y)]);
  return maximum;
}

// A peak is isolated when nothing on the ring of half-width h around it
// comes close to the maximum inside the ring: a ring maximum above 0.9 of
// the box maximum means the spot runs into a neighbour or is a streak.
bool isolated(const talvo::IMAGE_RECORD& data, int32_t x, int32_t y, int32_t h) {
  float ring = kEmptyMaximum;
  ring = column_maximum(data, x - h, y - h - 1, y + h + 1, ring);
  ring = column_maximum(data, x + h, y - h - 1, y + h + 1, ring);
  ring = row_maximum(data, y - h, x - h, x + h, ring);
  ring = row_maximum(data, y + h, x - h, x + h, ring);
  float box = kEmptyMaximum;
  for (int32_t row = y - h; row <= y + h; ++row) box = row_maximum(data, row, x - h, x + h, box);
  return !(static_cast<double>(ring) > static_cast<double>(0.9f) * static_cast<double>(box));
}

// The maximum of the smoothed data over the 5 x 5 square around (x, y). On
// a plateau of equal values only the last pixel in scan order is the
// maximum: the pixel must be at least the value of every neighbour scanned
// before it and above every neighbour scanned after it, so each spot has
// exactly one maximum pixel wherever its centre falls.
bool local_maximum(const std::vector<float>& smoothed, int32_t nx, int32_t x, int32_t y) {
  auto at = [&](int32_t i, int32_t j) {
    return smoothed[talvo::element(nx, i, j)];
  };
  const float centre = at(x, y);
  for (int32_t j = y - 2; j <= y + 2; ++j) {
    for (int32_t i = x - 2; i <= x + 2; ++i) {
      const bool before = j < y || (j == y && i < x);
      const bool after = j > y || (j == y && i > x);
      if (before && !(centre >= at(i, j))) return false;
      if (after && !(centre > at(i, j))) return false;
    }
  }
  return true;
}

// Flags the pixels of the region that exceed their local mean by more than
// peak sigma local standard deviations. Statistics over a window that holds
// a bright spot are dominated by the spot itself, so its threshold rises
// with its own height and its significant area stays a few pixels however
// strong it is. The statistics are therefore taken twice: the second time
// from the pixels the first pass left unflagged, the local background.
bool flag_significant_pixels(const talvo::IMAGE_RECORD& data, const talvo::TVO_PEAK_SEARCH_CONTROL& control,
                             const talvo::DIM_RECORD& work_dim, std::vector<uint8_t>& flags, int32_t& status) {
  MA_SIGNIFICANTPIXELS(data, control.x_box_size, control.y_box_size, control.peak_sigma, work_dim, flags.data(),
                       status);
  if (status != talvo::STATUS_GOOD) return false;
  mark_significant_above_background(data, control.x_box_size, control.y_box_size, control.peak_sigma, work_dim,
                                    flags.data(), status);
  return status == talvo::STATUS_GOOD;
}

int32_t neighbourhood_count(const std::vector<uint8_t>& flags, int32_t nx, int32_t x, int32_t y) {
  int32_t count = 0;
  for (int32_t j = y - 2; j <= y + 2; ++j)
    for (int32_t i = x - 2; i <= x + 2; ++i)
      if (flags[static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i - 1)] != 0)
        ++count;
  return count;
}

bool separated(const talvo::TVO_PEAK_RECORD* peaks, int32_t first, int32_t number, int32_t x, int32_t y,
               int32_t spacing) {
  const float limit = static_cast<float>(spacing) * static_cast<float>(spacing);
  for (int32_t k = number; k >= first; --k) {
    const float dx = static_cast<float>(x) - 0.5f - static_cast<float>(peaks[k - 1].pixel_x);
    const float dy = static_cast<float>(y) - 0.5f - static_cast<float>(peaks[k - 1].pixel_y);
    if (dx * dx + dy * dy < limit) return false;
  }
  return true;
}

void set_d_spacings(const talvo::EXPERIMENT_RECORD& experiment, int32_t number, talvo::TVO_PEAK_RECORD* peaks) {
  const bool geometry = experiment.beam_centre_defined && experiment.distance_defined && experiment.wavelength_defined;
  for (int32_t k = 0; k < number; ++k) {
    talvo::TVO_PEAK_RECORD& peak = peaks[k];
    if (!geometry) {
      peak.d_spacing = -1.0f;
      continue;
    }
    const float dx = (peak.x - experiment.x_beam) * experiment.x_pixel_size;
    const float dy = (peak.y - experiment.y_beam) * experiment.y_pixel_size;
    const float radius = std::sqrt(dx * dx + dy * dy);
    const float two_theta = std::atan(radius / experiment.sample_distance);
    peak.d_spacing = experiment.wavelength / (2.0f * std::sin(two_theta / 2.0f)) * 1.0e10f;
  }
}

}  // namespace

void TVO_PEAKINTEGRATE2(const talvo::IMAGE_RECORD& data, float gain, const talvo::TVO_PEAK_SEARCH_CONTROL& control,
                        int32_t flags_x, int32_t flags_y, const uint8_t* flags, talvo::TVO_PEAK_RECORD& peak,
                        int32_t& status) {
  if (talvo::status_bad_on_entry(status, kIntegratePosition)) return;
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, kIntegratePosition);

  // The box is clipped to the flag array as well, which covers the region.
  const int32_t h = control.minimum_spacing / 2;
  const int32_t x_low = std::max(peak.pixel_x - h, 1);
  const int32_t x_high = std::min({peak.pixel_x + h, data.roi.x_end, flags_x});
  const int32_t y_low = std::max(peak.pixel_y - h, 1);
  const int32_t y_high = std::min({peak.pixel_y + h, data.roi.y_end, flags_y});
  auto flagged = [&](int32_t x, int32_t y) {
    return flags[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(flags_x) + static_cast<std::size_t>(x - 1)] != 0;
  };

  int32_t n_peak = 0;
  float sum_peak = 0.0f;
  int32_t n_background = 0;
  double sum_background = 0.0;
  double sum_squares = 0.0;
  for (int32_t y = y_low; y <= y_high; ++y) {
    for (int32_t x = x_low; x <= x_high; ++x) {
      const float value = data.data[data.index(x, y)];
      if (flagged(x, y)) {
        ++n_peak;
        sum_peak += value;
      } else if (!pixel_masked(data, x, y)) {
        ++n_background;
        sum_background += value;
        sum_squares += static_cast<double>(value) * value;
      }
    }
  }

  double mean = 0.0;
  double error = 0.0;
  if (n_background >= control.minimum_background && n_background > 0) {
    mean = sum_background / n_background;
    // A single background pixel gives no spread: its error term is 0.
    const double spread =
        n_background > 1 ? std::sqrt(std::max(0.0, sum_squares - n_background * mean * mean) / (n_background - 1))
                         : 0.0;
    error = static_cast<double>(control.blur_size) * control.blur_size * spread / std::sqrt(double(n_background));
  }
  peak.intensity = static_cast<float>(sum_peak - n_peak * mean);
  const double noise = n_peak * error;
  peak.sigma = static_cast<float>(std::sqrt(std::max(0.0, double(gain) * sum_peak + noise * noise)));

  double weight = 0.0;
  double sum_x = 0.0;
  double sum_y = 0.0;
  for (int32_t y = y_low; y <= y_high; ++y) {
    for (int32_t x = x_low; x <= x_high; ++x) {
      if (!flagged(x, y)) continue;
      const double w = data.data[data.index(x, y)] - mean;
      weight += w;
      sum_x += (x - 0.5) * w;
      sum_y += (y - 0.5) * w;
    }
  }
  if (weight > 0.0) {
    peak.x = static_cast<float>(sum_x / weight);
    peak.y = static_cast<float>(sum_y / weight);
  } else {
    peak.status += talvo::PEAK_BAD;
  }
}

void TVO_PEAKSEARCH2(const talvo::EXPERIMENT_RECORD& experiment, const talvo::TVO_PEAK_SEARCH_CONTROL& control,
                     const talvo::IMAGE_RECORD& data, int32_t maximum, int32_t& number, bool& list_full,
                     int32_t& saturated, int32_t& bad, talvo::TVO_PEAK_RECORD* peaks, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kSearchPosition)) return;
  if ((control.integration_flag != 0 && control.integration_flag != 1) || control.blur_size < 1)
    return talvo::status_fail(status, talvo::TVO_BASE + 17, kSearchPosition);
  if (control.minimum_spacing <= control.blur_size)
    return talvo::status_fail(status, talvo::TVO_BASE + 13, kSearchPosition);
  int32_t check = talvo::STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + check, kSearchPosition);

  // Working arrays cover 1 .. region end in each direction.
  const talvo::REGION_RECORD& roi = data.roi;
  const talvo::DIM_RECORD work_dim{roi.x_end, roi.y_end};
  const std::size_t work_size = static_cast<std::size_t>(roi.x_end) * static_cast<std::size_t>(roi.y_end);
  std::vector<float> smoothed;
  std::vector<uint8_t> flags;
  try {
    smoothed.assign(work_size, 0.0f);
    flags.assign(work_size, 0);
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::TVO_BASE + 1002, kSearchPosition);
  }
  list_full = false;

  MA_TOPHATCON(data.dim, roi, data.data.data(), control.blur_size, control.blur_size, true, work_dim,
               smoothed.data(), status);
  if (status != talvo::STATUS_GOOD) return;
  IO_WRITE("INFO: Data smoothed or copied", status);
  if (!flag_significant_pixels(data, control, work_dim, flags, status)) return;

  const int32_t h = control.minimum_spacing / 2;
  const int32_t first_new = number + 1;
  const int32_t nx = work_dim.x;
  for (int32_t y = roi.y_start + 2; y <= roi.y_end - 2; ++y) {
    for (int32_t x = roi.x_start + 2; x <= roi.x_end - 2; ++x) {
      if (flags[static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(x - 1)] == 0)
        continue;
      if (!local_maximum(smoothed, nx, x, y)) continue;
      if (neighbourhood_count(flags, nx, x, y) < control.minimum_pixels) continue;
      if (!separated(peaks, first_new, number, x, y, control.minimum_spacing)) continue;

      if (number >= maximum) {
        list_full = true;
        return;
      }
      ++number;
      talvo::TVO_PEAK_RECORD& peak = peaks[number - 1];
      peak = talvo::TVO_PEAK_RECORD{};
      peak.pixel_x = x;
      peak.pixel_y = y;
      // Until a centroid replaces it, the position is the pixel's centre, so
      // that bad and unintegrated peaks still have a d-spacing and a place
      // to be drawn.
      peak.x = static_cast<float>(x) - 0.5f;
      peak.y = static_cast<float>(y) - 0.5f;
      if (data.data[data.index(x, y)] >= control.saturation_level) {
        peak.status = talvo::PEAK_SATURATED;
        ++saturated;
      }
      if (!isolated(data, x, y, h)) {
        if (peak.status == talvo::PEAK_SATURATED) --saturated;
        peak.status += talvo::PEAK_BAD;
        ++bad;
      } else if (control.integration_flag > 0) {
        TVO_PEAKINTEGRATE2(data, experiment.detector_gain, control, work_dim.x, work_dim.y, flags.data(), peak,
                           status);
        if (status != talvo::STATUS_GOOD) return;
      }
    }
  }
  smoothed = {};
  flags = {};
  set_d_spacings(experiment, number, peaks);
}
