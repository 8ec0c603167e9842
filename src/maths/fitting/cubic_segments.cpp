/*
 * Finds a cubic from two end points and their gradients by direct elimination, and evaluates such
 * a cubic at one abscissa. The results are built in local variables and copied out together at the
 * end, so a failed solution leaves the caller's coefficients as they were.
 */
#include "maths/fitting/cubic_segments.h"

#include <cmath>

#include "dialogue/status.h"

void MA_CUBSPLINE(float x1, float y1, float g1, float x2, float y2, float g2, bool& solvable, float& a, float& b,
                  float& c, float& d, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_CUBSPLINE V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  const float h = x1 - x2;
  // This return leaves solvable as the caller had it, so the status has to be looked at first.
  if (std::fabs(h) < 1e-30f) return talvo::status_fail(status, talvo::MA_BASE + 13, kPosition);

  // Closed-form solution of the four end conditions; D equals -h^2.
  const float x1s = x1 * x1;
  const float x2s = x2 * x2;
  const float minus_h2 = -(h * h);
  const float p = 2.0f * h * (x1s * x1 - x2s * x2 - 3.0f * x1s * h) / minus_h2;
  const float q = 2.0f * h * ((y1 - y2) - h * g1) / minus_h2;
  const float big_d = 3.0f * (x1s - x2s) - p;
  // The negated test also catches a value that is not a number, which would pass a plain "less
  // than".
  if (!(std::fabs(big_d) >= 1e-30f)) {
    solvable = false;
    return;
  }
  // From (0, 0) to (1, 1) with zero gradients, h = -1, p = -2, q = -2 and D = -1, giving a = -2, b
  // = 3, c = d = 0.
  const float na = ((g1 - g2) - q) / big_d;
  const float nb = ((g1 - g2) - 3.0f * (x1s - x2s) * na) / (2.0f * h);
  const float nc = g1 - 2.0f * nb * x1 - 3.0f * na * x1s;
  const float nd = y1 - nc * x1 - na * x1s * x1 - nb * x1s;
  // Coefficients that overflowed are no cubic to draw.
  if (!(std::isfinite(na) && std::isfinite(nb) && std::isfinite(nc) && std::isfinite(nd))) {
    solvable = false;
    return;
  }
  solvable = true;
  a = na;
  b = nb;
  c = nc;
  d = nd;
}

float MA_CAL_CUBIC(float a, float b, float c, float d, float x) {
  float value = c * x + d;
  if (b != 0.0f) value += b * x * x;
  if (a != 0.0f) value += a * x * x * x;
  return value;
}
