// The two-dimensional fit model: feature types, the parameter list, the
// derived results, the model block and the working store of the feature
// drawing routine.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fitting/parameter_code.h"

namespace talvo {

// Types of the features (digits 4-3 of the code of a feature's parameter 1).
inline constexpr int32_t TWOD_GAUSSIAN = 6;
inline constexpr int32_t TWOD_POLAR = 7;          // polar Gaussian with its own centre
inline constexpr int32_t TWOD_POLAR_SHARED = 8;   // polar Gaussian on the shared centre
inline constexpr int32_t TWOD_TWIN = 10;          // twin polar Gaussian with its own centre
inline constexpr int32_t TWOD_TWIN_SHARED = 11;   // twin polar Gaussian on the shared centre
inline constexpr int32_t TWOD_SURFACE = 20;       // Chebyshev background surface
inline constexpr int32_t TWOD_ROWLINE = 50;

// Limits of the list and of one feature (two decimal digits number a
// parameter within its feature).
inline constexpr int32_t TWOD_MAX_PARAMETERS = 200;
inline constexpr int32_t TWOD_MAX_RESULTS = 100;
inline constexpr int32_t TWOD_MAX_FEATURE_PARAMETERS = 99;
// Orders of the surface run from 0 to 39 in each direction.
inline constexpr int32_t TWOD_SURFACE_TABLE = 40;
// Row-line orders that the model can draw run from minus this to it.
inline constexpr int32_t TWOD_MAX_ROW_ORDER = 100;
// Parameters of a row-line before its order intensities.
inline constexpr int32_t TWOD_ROWLINE_FIXED_PARAMETERS = 12;

// A name of the list: the text blank-padded or cut to 10 characters.
inline std::string twod_name(std::string_view text) {
  std::string name(text.substr(0, 10));
  name.resize(10, ' ');
  return name;
}

// The model's shape as the fit reads it: the number of features and the
// orders and domain of the Chebyshev surface.
struct TVO_2DFIT_MODEL_BLOCK {
  int32_t num_features = 0;
  int32_t x_order = 0;
  int32_t y_order = 0;
  float x_min = 0.0f;
  float y_min = 0.0f;
  float x_max = 0.0f;
  float y_max = 0.0f;
};

// The fit parameters in parallel arrays; a feature's parameters stand
// together in the order of their numbers, beginning with parameter 1.
struct TVO_2DFIT_PARAMETER_ARRAYS {
  int32_t count = 0;
  std::array<float, TWOD_MAX_PARAMETERS> values{};
  std::array<int32_t, TWOD_MAX_PARAMETERS> codes{};
  std::array<bool, TWOD_MAX_PARAMETERS> constrained{};
  std::array<float, TWOD_MAX_PARAMETERS> scales{};
  std::array<std::string, TWOD_MAX_PARAMETERS> names;
  std::array<float, TWOD_MAX_PARAMETERS> errors{};
};

// Integrated intensities derived after a fit, with their names.
struct TVO_2DFIT_DERIVED_RESULTS {
  int32_t count = 0;
  std::array<float, TWOD_MAX_RESULTS> values{};
  std::array<std::string, TWOD_MAX_RESULTS> names;
};

// Working store of the feature drawing: kept between calls, each call
// overwriting the entries it uses. The shared centre carries the polar
// centre of the last feature that set one to the features that share it,
// and from one evaluation of the model to the next.
struct TVO_2DFIT_FEATURE_STORE {
  std::array<float, TWOD_MAX_FEATURE_PARAMETERS + 1> parameters{};  // by number, 1 to 99
  // Surface coefficients, element (j, i) at j + 40 i: j the Y power, i the X power.
  std::array<float, TWOD_SURFACE_TABLE * TWOD_SURFACE_TABLE> coefficients{};
  // Row-line order intensities, order o at o + 100.
  std::array<float, 2 * TWOD_MAX_ROW_ORDER + 1> intensities{};
  float shared_x = 0.0f;
  float shared_y = 0.0f;
};

}  // namespace talvo
