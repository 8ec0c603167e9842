// The two-dimensional model as the model input defines it, feature by
// feature, before it becomes the fit's parameter list.
#pragma once

#include <array>
#include <cstdint>

#include "fitting/twod/model.h"

namespace talvo {

// Peak kinds of the definition.
inline constexpr int32_t PEAK_GAUSSIAN = 1;
inline constexpr int32_t PEAK_POLAR = 3;
inline constexpr int32_t PEAK_TWIN = 4;

inline constexpr int32_t TWOD_MAX_PEAKS = 20;
// Row-line orders that the input may hold (intensities from minus it to it).
inline constexpr int32_t TWOD_INPUT_ROW_ORDER = 121;

struct TwodPeak {
  int32_t kind = 0;
  float x = 0.0f;  // centre
  float y = 0.0f;
  float height = 0.0f;
  float angle = 0.0f;  // radians, towards the first half-height point
  float half_width1 = 0.0f;
  float half_width2 = 0.0f;
  float twin_height = 0.0f;
};

struct TwodRowline {
  int32_t lowest = 0;
  int32_t highest = 0;
  float x = 0.0f;  // centre of the lower (or right) row-line
  float y = 0.0f;
  float rotation = 0.0f;  // radians
  float spacing = 0.0f;   // radians seen from the sample
  float offset = 0.0f;    // radians seen from the sample
  float ratio = 1.0f;
  float radial_sigma = 0.0f;
  float angular_sigma = 0.0f;  // radians
  // Order o at o + TWOD_INPUT_ROW_ORDER.
  std::array<float, 2 * TWOD_INPUT_ROW_ORDER + 1> intensities{};
  float& intensity(int32_t order) { return intensities[static_cast<std::size_t>(order + TWOD_INPUT_ROW_ORDER)]; }
  float intensity(int32_t order) const {
    return intensities[static_cast<std::size_t>(order + TWOD_INPUT_ROW_ORDER)];
  }
};

struct TVO_2DMODEL_DEFINITION {
  bool polynomial = false;
  int32_t x_order = 0;
  int32_t y_order = 0;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
  // Coefficient of T_i(x) T_j(y) at j + 40 i.
  std::array<float, TWOD_SURFACE_TABLE * TWOD_SURFACE_TABLE> coefficients{};
  float x_symmetry = 0.0f;
  float y_symmetry = 0.0f;
  int32_t num_peaks = 0;
  std::array<TwodPeak, TWOD_MAX_PEAKS> peaks{};
  bool rowline_defined = false;
  TwodRowline rowline;
};

}  // namespace talvo
