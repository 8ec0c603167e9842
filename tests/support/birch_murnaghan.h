// The third-order Birch-Murnaghan equation of state worked out in the tests
// on their own, with exact exponents and a fine bisection, to check the
// compressed cells the program draws.
#pragma once

#include <cmath>

namespace talvo::test {

// The pressure (unit of k0) at the compression x = V0/V.
inline double birch_murnaghan_pressure(double k0, double k0p, double x) {
  return 1.5 * k0 * (std::pow(x, 7.0 / 3.0) - std::pow(x, 5.0 / 3.0)) *
         (1.0 + 0.75 * (k0p - 4.0) * (std::pow(x, 2.0 / 3.0) - 1.0));
}

// The compression V0/V at pressure p, between 1 and 10.
inline double birch_murnaghan_compression(double k0, double k0p, double p) {
  double lo = 1.0;
  double hi = 10.0;
  while (hi - lo > 1.0e-12) {
    const double mid = 0.5 * (lo + hi);
    (birch_murnaghan_pressure(k0, k0p, mid) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

// The edge of a cubic cell of zero-pressure edge a0 at pressure p.
inline double cubic_edge_at(double a0, double k0, double k0p, double p) {
  return a0 / std::cbrt(birch_murnaghan_compression(k0, k0p, p));
}

// The diffraction angle 2-theta in degrees of reflection (h, k, l) of a
// cubic cell of edge a at the wavelength (both in the same unit).
inline double cubic_two_theta(double a, double wavelength, int h, int k, int l) {
  const double d = a / std::sqrt(static_cast<double>(h * h + k * k + l * l));
  return 2.0 * std::asin(wavelength / (2.0 * d)) * 180.0 / 3.14159265358979;
}

}  // namespace talvo::test
