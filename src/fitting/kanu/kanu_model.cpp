/*
 * Evaluates the one-dimensional fit model one feature at a time and converts fitted parameters to
 * the values that are reported. The model itself sits in the shared fitting state. TVO_1DFEATURE
 * picks the parameters of one feature out of the flat arrays by their codes and adds its shape to
 * a row, so a caller sets the starting level of the row and sums features by repeated calls.
 */
#include "fitting/kanu/kanu_model.h"

#include <algorithm>
#include <array>

#include "dialogue/status.h"
#include "fitting/fitting_state.h"
#include "fitting/parameter_code.h"
#include "maths/fitting/polynomial_fit.h"
#include "maths/fitting/profiles_1d.h"

namespace talvo {

KanuModel& kanu_model() { return fitting_state().kanu_model; }

float kanu_reported_value(int32_t code, float value, float x_first, int32_t s, float dx) {
  switch (fit_code_kind(code)) {
    case FIT_UNIT_WIDTH:
      return value * dx;
    case FIT_UNIT_POSITION:
      // Pixel coordinate s - 0.5 is the centre of element s and must give x_first. With s = 10,
      // x_first = 3.0 and dx = 0.2, a value of 12.5 gives 3.0 + 3 * 0.2 = 3.6.
      return x_first + (value + 0.5f - static_cast<float>(s)) * dx;
    case FIT_UNIT_ANGLE:
      return value * 180.0f / 3.1415925f;
    case FIT_UNIT_HALF:
      return value * 0.5f;
    default:
      return value;
  }
}

float kanu_axis_step(const float* x_axis, int32_t s, int32_t last) {
  if (s >= last) return 1.0f;
  // The array counts from 0, so index s holds element s + 1.
  return x_axis[s] - x_axis[s - 1];
}

}  // namespace talvo

void TVO_1DFEATURE(int32_t feature, const float* values, const int32_t* codes, int32_t num_parameters,
                   int32_t dimension, int32_t first, int32_t last, int32_t poly_order, float poly_min, float poly_max,
                   const float* x_axis, float* model, int32_t& status) {
  using namespace talvo;
  if (status_bad_on_entry(status, "Subroutine TVO_1DFEATURE ")) return;
  // Gather the feature's parameters by their numbers; heights and widths are
  // kept above zero only in what the shapes receive.
  std::array<float, 100> slot{};
  int32_t type = 0;
  for (int32_t i = 0; i < num_parameters; ++i) {
    if (fit_code_feature(codes[i]) != feature) continue;
    const int32_t p = fit_code_parameter(codes[i]);
    // A number above 99 would write past the end of slot.
    if (p < 1 || p > 99) continue;
    slot[p] = values[i];
    if (p == 1) type = fit_code_type(codes[i]);
  }
  constexpr float kTiny = 1.0e-37f;
  const float height = std::max(slot[2], kTiny);
  const float width = std::max(slot[3], kTiny);
  switch (type) {
    case FIT_GAUSSIAN:
      MA_1DGAUSSIAN(dimension, first, last, height, slot[1], width, 5.0f, 1, model, status);
      break;
    case FIT_LORENTZIAN:
      MA_1DLORENTZIAN(dimension, first, last, height, slot[1], width, 1, model, status);
      break;
    case FIT_VOIGTIAN:
      MA_1DVOIGTIAN(dimension, first, last, height, slot[1], width, std::max(slot[4], kTiny), 0, model, status);
      break;
    case FIT_POLYNOMIAL: {
      const int32_t n = last - first + 1;
      // An empty or outlying region adds nothing and leaves the status as it was.
      if (n < 1 || first < 1 || last > dimension) return;
      // Coefficient c_k is parameter k + 1, so the series starts at slot[1] and has room for 99
      // coefficients.
      MA_CAL_POLYNOMIAL(true, poly_min, poly_max, 99, poly_order, &slot[1], n, n, x_axis + (first - 1),
                        model + (first - 1), status);
      break;
    }
    case FIT_EXP_DECAY:
      MA_1DEXPDECAY(dimension, first, last, height, slot[1], width, 0, model, status);
      break;
    case FIT_SINUSOIDAL:
      MA_1DSINUSOIDAL(dimension, first, last, height, slot[1], width, 0, model, status);
      break;
    default:
      break;
  }
}
