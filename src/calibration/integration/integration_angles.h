// The arc tangent of the re-binnings, computed in double precision and
// rounded to single precision: within one unit in the last place of the
// single-precision result, and several times faster than the library's
// single-precision arc tangent, which dominates the cost of a look-up table.
#pragma once

#include <cmath>

namespace talvo {

// atan2(y, x) in radians, -pi ... pi; 0 for (0, 0). Written without
// branches, so that loops over it vectorise.
inline float rebin_atan2(float y, float x) {
  const double ax = std::fabs(static_cast<double>(x));
  const double ay = std::fabs(static_cast<double>(y));
  const bool steep = ay > ax;
  const double num = steep ? ax : ay;
  const double den = steep ? ay : ax;
  // atan(t), 0 <= t <= 1, about tan(pi/8): atan(t) = pi/4 + atan((t-1)/(t+1))
  // keeps the series argument within 0.4143, where twelve terms are exact
  // far beyond single precision. At (0, 0) t is 0, which gives 0 or pi
  // with the sign of y.
  const double t0 = num / (den == 0.0 ? 1.0 : den);
  const bool reduced = t0 > 0.41421356237309503;
  const double t = reduced ? (t0 - 1.0) / (t0 + 1.0) : t0;
  const double base = reduced ? 0.78539816339744831 : 0.0;
  const double t2 = t * t;
  double p = -1.0 / 23.0;
  p = p * t2 + 1.0 / 21.0;
  p = p * t2 - 1.0 / 19.0;
  p = p * t2 + 1.0 / 17.0;
  p = p * t2 - 1.0 / 15.0;
  p = p * t2 + 1.0 / 13.0;
  p = p * t2 - 1.0 / 11.0;
  p = p * t2 + 1.0 / 9.0;
  p = p * t2 - 1.0 / 7.0;
  p = p * t2 + 1.0 / 5.0;
  p = p * t2 - 1.0 / 3.0;
  p = p * t2 + 1.0;
  double r = base + t * p;
  r = steep ? 1.5707963267948966 - r : r;
  r = std::signbit(x) ? 3.14159265358979323846 - r : r;
  return static_cast<float>(std::signbit(y) ? -r : r);
}

}  // namespace talvo
