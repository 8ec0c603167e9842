// Least-squares circle and ellipse through the coordinates of one powder
// ring, each with an estimate of the radial error of one coordinate. The
// coordinates and results are in the caller's unit (metres from the callers
// of the calibration commands).
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {
// At most this many coordinates take part in one fit.
inline constexpr int32_t CIRCLE_FIT_MAX_COORDINATES = 720;
}  // namespace talvo

// Circle (x_c, y_c, radius) through x[0 .. n-1], y[0 .. n-1]; error is
// sqrt(sum of squares / n). Needs 3 <= n <= max and n <= 720 (status 110005;
// max < 1 gives 110001). On a bad status the outputs are not written.
void TVO_LSQCIRCLE(int32_t max, int32_t n, const float* x, const float* y, float& x_c, float& y_c, float& radius,
                   float& error, int32_t& status);

// Ellipse started from the circle: radius1 >= radius2 on return, angle (of
// the radius1 axis from +X towards +Y) in -pi/2 .. pi/2. error is 0 for a
// perfect fit, -1.7e38 (undetermined) for n <= 5, else
// sqrt(sum of squares / (n - 5)). Needs 5 <= n <= max and n <= 720 (status
// 110017; max < 1 gives 110001).
void TVO_LSQELLIPSE(int32_t max, int32_t n, const float* x, const float* y, float& x_c, float& y_c, float& radius1,
                    float& radius2, float& angle, float& error, int32_t& status);

// The model routines handed to the engine: one radial residual per
// coordinate of the region. The record is the coordinate list of the fit.
void TVO_LSQCIRCLE_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                             const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                             void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters, int32_t xmaxmod,
                             int32_t ymaxmod, bool indexing, int32_t& stop, float* model, int32_t& status);
void TVO_LSQELLIPSE_RESIDUALS(void* record, bool use_mask, const talvo::DIM_RECORD& dim,
                              const talvo::REGION_RECORD& region, const float* data, const uint8_t* mask, void* pass1,
                              void* pass2, void* pass3, void* pass4, int32_t n, const float* parameters,
                              int32_t xmaxmod, int32_t ymaxmod, bool indexing, int32_t& stop, float* model,
                              int32_t& status);
