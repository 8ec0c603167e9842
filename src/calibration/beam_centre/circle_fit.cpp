/*
 * Fits a circle or an ellipse to a list of points by minimising one radial residual per point.
 * Both fits go through run_fit, which hands the coordinate pointers to the engine as an opaque
 * record; the residual routines cast that record back and fill the model array. The ellipse fit
 * runs the circle fit first and starts from its result. Results stay in local variables until the
 * status and finiteness checks have passed, so a failed fit leaves the caller's outputs as they
 * were.
 */
#include "calibration/beam_centre/circle_fit.h"

#include <cmath>
#include <new>
#include <vector>

#include "calibration/calibrant/cone_geometry.h"
#include "maths/fitting/fit_stopped.h"
#include "calibration/beam_centre/ring_fit_engine.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "maths/fitting/model_fit.h"

using namespace talvo;

namespace {

constexpr const char* kCirclePosition = "Subroutine TVO_LSQCIRCLE V0.3";
constexpr const char* kEllipsePosition = "Subroutine TVO_LSQELLIPSE V0.3";
constexpr float kUndetermined = -1.7e38f;

// The coordinates of the running fit, handed to the residual routine as the
// engine's pass-through record.
struct FitCoordinates {
  const float* x;
  const float* y;
};

// One engine call over n residuals with the settings both fits share.
void run_fit(MODEL_ROUTINE routine, FitCoordinates& coords, int32_t n, int32_t n_par, const bool* fixed,
             const float* scales, float* parameters, int32_t& end_code, int32_t& calls, FIT_PROGRESS& progress,
             float& sum_squares, int32_t& status, const char* position) {
  // Receives the n residuals. A failed allocation is turned into a status here, so callers need
  // only test the status.
  std::vector<float> model;
  try {
    model.assign(static_cast<std::size_t>(n), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, TVO_BASE + 1002, position);
  }
  // The point list is posed as an image n wide and one high. Region bounds are 1-based and
  // inclusive, which is why the residual routines read coordinate i - 1 and subtract x_start when
  // writing. No data array is passed, since the routines return finished residuals.
  const DIM_RECORD dim{n, 1};
  const REGION_RECORD region{1, 1, n, 1};
  MA_MODELFIT(&coords, 0, routine, false, false, false, dim, region, nullptr, nullptr, nullptr, 1, 100, 1.0e-5f,
              100.0f, 5.0e-7f, nullptr, nullptr, nullptr, nullptr, n_par, fixed, scales, n, 1, false, parameters,
              model.data(), &progress, end_code, calls, sum_squares, status);
}

}  // namespace

void TVO_LSQCIRCLE_RESIDUALS(void* record, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*,
                             const uint8_t*, void*, void*, void*, void*, int32_t, const float* parameters, int32_t,
                             int32_t, bool, int32_t& stop, float* model, int32_t&) {
  const auto& coords = *static_cast<const FitCoordinates*>(record);
  for (int32_t i = region.x_start; i <= region.x_end; ++i) {
    const float dx = coords.x[i - 1] - parameters[0];
    const float dy = coords.y[i - 1] - parameters[1];
    // Positive outside the circle, negative inside: a point 5 from the centre with radius 3 leaves
    // 2.
    model[i - region.x_start] = std::sqrt(dx * dx + dy * dy) - parameters[2];
  }
  stop = 0;
}

void TVO_LSQELLIPSE_RESIDUALS(void* record, bool, const DIM_RECORD&, const REGION_RECORD& region, const float*,
                              const uint8_t*, void*, void*, void*, void*, int32_t, const float* parameters, int32_t,
                              int32_t, bool, int32_t& stop, float* model, int32_t&) {
  const auto& coords = *static_cast<const FitCoordinates*>(record);
  const float r1 = parameters[2];
  const float r2 = parameters[3];
  const float c = std::cos(parameters[4]);
  const float s = std::sin(parameters[4]);
  for (int32_t i = region.x_start; i <= region.x_end; ++i) {
    const float dx = coords.x[i - 1] - parameters[0];
    const float dy = coords.y[i - 1] - parameters[1];
    // The offset is turned by minus the angle, so a runs along the r1 axis and b along the r2
    // axis.
    const float a = dx * c + dy * s;
    const float b = -dx * s + dy * c;
    // Equals distance minus radius when r1 = r2. Otherwise it is a scaled misfit: with r1 = 2 and
    // r2 = 1, the point a = 3, b = 0 gives 1, but a = 0, b = 2 gives 2 although it lies only 1
    // outside.
    model[i - region.x_start] = r1 * (std::sqrt((a / r1) * (a / r1) + (b / r2) * (b / r2)) - 1.0f);
  }
  stop = 0;
}

void TVO_LSQCIRCLE(int32_t max, int32_t n, const float* x, const float* y, float& x_c, float& y_c, float& radius,
                   float& error, int32_t& status) {
  if (status_bad_on_entry(status, kCirclePosition)) return;
  if (max < 1) return status_fail(status, TVO_BASE + 1, kCirclePosition);
  // A circle has three parameters, so fewer points cannot fix it; the test also keeps n above zero
  // for the divisions below.
  if (n < 3 || n > max || n > CIRCLE_FIT_MAX_COORDINATES) return status_fail(status, TVO_BASE + 5, kCirclePosition);

  // Start: the centroid and the mean distance from it.
  double sx = 0.0;
  double sy = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
  }
  float parameters[3] = {static_cast<float>(sx / n), static_cast<float>(sy / n), 0.0f};
  double sr = 0.0;
  for (int32_t i = 0; i < n; ++i) sr += std::hypot(x[i] - parameters[0], y[i] - parameters[1]);
  parameters[2] = static_cast<float>(sr / n);

  // Scales follow the starting radius, so they stay in proportion to the data in any length unit.
  const float scale = parameters[2] / 100.0f;
  const float scales[3] = {scale, scale, scale};
  const bool fixed[3] = {false, false, false};
  FitCoordinates coords{x, y};
  int32_t end_code = FIT_RUNNING;
  int32_t calls = 0;
  FIT_PROGRESS progress;
  float sum_squares = 0.0f;
  run_fit(TVO_LSQCIRCLE_RESIDUALS, coords, n, 3, fixed, scales, parameters, end_code, calls, progress, sum_squares,
          status, kCirclePosition);
  if (status != STATUS_GOOD) return;
  // A positive end code only warns; the parameters reached are still returned if they are finite.
  if (end_code > 0) say("WARNING: Problem fitting the circle");
  say_fit_stopped(end_code, calls, progress, "");
  if (!all_finite(parameters, 3) || !std::isfinite(sum_squares))
    return status_fail(status, TVO_BASE + 1014, kCirclePosition);

  x_c = parameters[0];
  y_c = parameters[1];
  radius = parameters[2];
  error = std::sqrt(sum_squares / static_cast<float>(n));
}

void TVO_LSQELLIPSE(int32_t max, int32_t n, const float* x, const float* y, float& x_c, float& y_c, float& radius1,
                    float& radius2, float& angle, float& error, int32_t& status) {
  if (status_bad_on_entry(status, kEllipsePosition)) return;
  if (max < 1) return status_fail(status, TVO_BASE + 1, kEllipsePosition);
  if (n < 5 || n > max || n > CIRCLE_FIT_MAX_COORDINATES)
    return status_fail(status, TVO_BASE + 17, kEllipsePosition);

  float cx = 0.0f;
  float cy = 0.0f;
  float r = 0.0f;
  float circle_error = 0.0f;
  TVO_LSQCIRCLE(max, n, x, y, cx, cy, r, circle_error, status);
  if (status != STATUS_GOOD) return;

  // The second radius starts 1% short because with equal radii the residual does not depend on the
  // angle, and the fit would have no slope to turn it by.
  float parameters[5] = {cx, cy, r, 0.99f * r, 0.0f};
  const float scales[5] = {r / 100.0f, r / 100.0f, r / 100.0f, r / 100.0f, 0.05f};
  const bool fixed[5] = {false, false, false, false, false};
  FitCoordinates coords{x, y};
  int32_t end_code = FIT_RUNNING;
  int32_t calls = 0;
  FIT_PROGRESS progress;
  float sum_squares = 0.0f;
  run_fit(TVO_LSQELLIPSE_RESIDUALS, coords, n, 5, fixed, scales, parameters, end_code, calls, progress, sum_squares,
          status, kEllipsePosition);
  if (status != STATUS_GOOD) return;
  if (end_code > 0) say("WARNING: Problem fitting the ellipse");
  say_fit_stopped(end_code, calls, progress, "");
  if (!all_finite(parameters, 5) || !std::isfinite(sum_squares))
    return status_fail(status, TVO_BASE + 1014, kEllipsePosition);

  // The divisor is the points left over after five parameters: n = 9 with a sum of 4 gives 1. The
  // zero-sum test comes first, so a perfect fit through exactly five points reports 0, not
  // undetermined.
  float e = 0.0f;
  if (sum_squares <= 0.0f)
    e = 0.0f;
  else if (n <= 5)
    e = kUndetermined;
  else
    e = std::sqrt(sum_squares / static_cast<float>(n - 5));

  float r1 = parameters[2];
  float r2 = parameters[3];
  float theta = parameters[4];
  // Swapping the radii moves the reported axis by a quarter turn. For example, theta = 1.0 becomes
  // 2.571, and the loop below brings it to -0.571, the same axis.
  if (r2 > r1) {
    std::swap(r1, r2);
    theta += CAL_HALF_PI;
  }
  // An ellipse repeats every half turn, so multiples of pi can be dropped. Doing this first for
  // large angles keeps the loops short, and they could not end on a float so big that subtracting
  // pi leaves it unchanged.
  if (std::fabs(theta) > 64.0f * CAL_PI) theta = std::fmod(theta, CAL_PI);
  while (theta > CAL_HALF_PI) theta -= CAL_PI;
  while (theta < -CAL_HALF_PI) theta += CAL_PI;

  x_c = parameters[0];
  y_c = parameters[1];
  radius1 = r1;
  radius2 = r2;
  angle = theta;
  error = e;
}
