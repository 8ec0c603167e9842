// The one-dimensional fit model of the row-by-row fitting interface: its
// parameters, the shape of the model, the results derived from a fit and
// the results text, all kept for the whole run; and the evaluation of one
// feature of the model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace talvo {

inline constexpr int32_t KANU_MAX_PARAMETERS = 200;
inline constexpr int32_t KANU_MAX_DERIVED = 100;
inline constexpr int32_t KANU_MAX_TEXT = 250;
inline constexpr int32_t KANU_MAX_FEATURES = 99;

// Parallel arrays indexed by parameter 0 .. count - 1. Positions and widths
// of peak-like features are in pixel coordinates of the row (element i
// spans i - 1 to i); the scale is the change of a parameter per unit of the
// engine's working variable.
struct TVO_KANU_PARAMETERS {
  int32_t count = 0;
  std::array<float, KANU_MAX_PARAMETERS> current{};
  std::array<float, KANU_MAX_PARAMETERS> initial{};
  std::array<int32_t, KANU_MAX_PARAMETERS> codes{};
  std::array<bool, KANU_MAX_PARAMETERS> constrained{};
  std::array<float, KANU_MAX_PARAMETERS> scales{};
  std::array<std::string, KANU_MAX_PARAMETERS> names{};
};

// What the model routine needs beyond the parameters: the number of
// features and the single polynomial's order and X-axis range.
struct TVO_KANU_MODEL_BLOCK {
  int32_t num_features = 0;
  int32_t poly_order = 0;
  float poly_min = 0.0f;
  float poly_max = 1.0f;
};

struct TVO_KANU_DERIVED_RESULTS {
  int32_t count = 0;
  std::array<std::string, KANU_MAX_DERIVED> names{};
  std::array<float, KANU_MAX_DERIVED> values{};
};

struct TVO_KANU_RESULTS_TEXT {
  int32_t count = 0;
  std::vector<std::string> lines;
};

struct KanuModel {
  TVO_KANU_PARAMETERS parameters;
  TVO_KANU_MODEL_BLOCK block;
  TVO_KANU_DERIVED_RESULTS derived;
  TVO_KANU_RESULTS_TEXT text;
};

// The model of the run.
KanuModel& kanu_model();

// The value of a parameter as reported: by the unit digit of its code,
// with x_first the X-axis value of the fitted region's first element s and
// dx the axis step there.
float kanu_reported_value(int32_t code, float value, float x_first, int32_t s, float dx);

// The axis step at element s of the region first .. last: the step to the
// next element, or 1.0 when the region has a single element.
float kanu_axis_step(const float* x_axis, int32_t s, int32_t last);

}  // namespace talvo

// Adds feature f of the model (values in real units) into elements first ..
// last of the model row; the row is not cleared. The polynomial is
// evaluated at the X-axis values of the whole row, the other shapes at the
// pixel centres i - 0.5.
void TVO_1DFEATURE(int32_t feature, const float* values, const int32_t* codes, int32_t num_parameters,
                   int32_t dimension, int32_t first, int32_t last, int32_t poly_order, float poly_min, float poly_max,
                   const float* x_axis, float* model, int32_t& status);
