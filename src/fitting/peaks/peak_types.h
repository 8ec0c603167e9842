// The records of the two-dimensional peak search: one entry of a peak list
// and the settings of the search.
#pragma once

#include <cstdint>

namespace talvo {

// Status values of a peak record.
inline constexpr int32_t PEAK_NORMAL = 0;
inline constexpr int32_t PEAK_SATURATED = 1;
inline constexpr int32_t PEAK_BAD = 10;  // added to the status of a bad peak

// One entry of a peak list. Pixel X and Y are the 1-based indices of the
// peak pixel; X and Y are pixel coordinates (pixel i spans i - 1 to i).
struct TVO_PEAK_RECORD {
  int32_t status = PEAK_NORMAL;
  int32_t pixel_x = 0;
  int32_t pixel_y = 0;
  float x = 0.0f;
  float y = 0.0f;
  float intensity = 0.0f;
  float sigma = 0.0f;
  float d_spacing = -1.0f;  // Angstroms; -1.0 when the geometry is incomplete
};

// The settings of the peak search. The data limit, detector offset and bad
// sigma are kept and offered to the user but not used by the search.
struct TVO_PEAK_SEARCH_CONTROL {
  int32_t integration_flag = 1;
  int32_t blur_size = 3;
  int32_t x_box_size = 31;
  int32_t y_box_size = 31;
  float data_limit = 1.0f;
  float detector_offset = 0.0f;
  int32_t minimum_background = 16;
  float peak_sigma = 3.5f;
  float bad_sigma = 12.0f;
  int32_t minimum_pixels = 16;
  int32_t minimum_spacing = 12;
  float saturation_level = 65534.5f;
  bool output = false;
};

}  // namespace talvo
