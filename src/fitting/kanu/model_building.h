// Starting values of the features of a one-dimensional model, from two
// clicked points or from a fitted background series.
#pragma once

#include <array>
#include <cstdint>

#include "fitting/kanu/kanu_model.h"

namespace talvo {

// The features of each kind added so far, which number their names.
struct KanuKindCounts {
  std::array<int32_t, 5> counts{};  // Gaussian, Lorentzian, Voigtian, decay, sinusoid
};

// Appends a peak (Gaussian, Lorentzian or Voigtian), an exponential decay or
// a sinusoid from the pixel coordinates and values of its two clicks: the
// top and a point at half height for a peak, the start and a point at half
// height for a decay, a maximum and the adjacent minimum for a sinusoid.
// `base` receives the level the feature is drawn on. False, with nothing
// changed, when the model has no room for it.
bool kanu_add_clicked_feature(KanuModel& model, KanuKindCounts& kinds, int32_t type, float p1, float y1, float p2,
                              float y2, float& base);

// Appends the background polynomial of the model's order with coefficients
// c_0 .. c_order. False, with nothing changed, when there is no room.
bool kanu_add_polynomial(KanuModel& model, const float* coefficients);

// The highest polynomial order the parameter code can number.
inline constexpr int32_t KANU_MAX_POLY_ORDER = 98;

}  // namespace talvo
