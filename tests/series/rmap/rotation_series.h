// A rotation series of a known cubic crystal, simulated spot by spot from
// its UB matrix and the diffractometer geometry: the mapping tests write
// the spots as the files of a series, map them and look for each
// reflection's intensity at its integer (h, k, l).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <tuple>

namespace talvo::test::rotation {

constexpr double kPi = std::numbers::pi;
constexpr double kRadian = kPi / 180.0;

// The detector: 128 by 128 pixels of 1 mm at 50 mm, beam centre in the
// middle, 1 Angstrom, beam along y, phi about z.
constexpr int32_t kPixels = 128;
constexpr double kPixel = 1.0e-3;
constexpr double kDistance = 0.05;
constexpr double kBeam = 64.0;

using spot_key = std::tuple<int32_t, int32_t, int32_t>;  // image, x, y
using hkl = std::tuple<int, int, int>;

// UB of a cubic cell of 5 Angstroms turned by 20 degrees about x and 10
// degrees about z, by columns.
inline std::array<double, 9> crystal() {
  const double a = 20.0 * kRadian, b = 10.0 * kRadian, s = 0.2;
  const double rx[3][3] = {{1, 0, 0}, {0, std::cos(a), -std::sin(a)}, {0, std::sin(a), std::cos(a)}};
  const double rz[3][3] = {{std::cos(b), -std::sin(b), 0}, {std::sin(b), std::cos(b), 0}, {0, 0, 1}};
  std::array<double, 9> ub{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0.0;
      for (int m = 0; m < 3; ++m) sum += rz[i][m] * rx[m][j];
      ub[static_cast<std::size_t>(i + 3 * j)] = sum * s;
    }
  return ub;
}

// Number of images of a series from phi 0 to last_phi degrees in steps of
// step degrees: image n (from 1) is taken at phi (n - 1) step.
inline int32_t images(double last_phi, double step) { return static_cast<int32_t>(std::lround(last_phi / step)) + 1; }

// Places every reflection with |h|, |k| <= 3 and |l| <= 4 where it
// crosses the Ewald sphere while phi turns from 0 to last_phi degrees: in
// the image nearest in phi, at the pixel its diffracted ray meets. The
// intensity of each reflection is its own. Adds the spots to spots and
// returns the intensity expected at each (h, k, l).
inline std::map<hkl, float> simulate(double last_phi, double step, std::map<spot_key, float>& spots) {
  const std::array<double, 9> ub = crystal();
  std::map<hkl, float> expected;
  float intensity = 100.0f;
  for (int h = -3; h <= 3; ++h)
    for (int k = -3; k <= 3; ++k)
      for (int l = -4; l <= 4; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        intensity += 1.0f;
        const double p[3] = {ub[0] * h + ub[3] * k + ub[6] * l, ub[1] * h + ub[4] * k + ub[7] * l,
                             ub[2] * h + ub[5] * k + ub[8] * l};
        // Turned by phi about z, q = (c px + s py, -s px + c py, pz); on
        // the sphere of the beam along y, q_y = -|q|^2 / 2 (1 / lambda =
        // 1), that is rho sin(alpha - phi) = w.
        const double rho = std::hypot(p[0], p[1]);
        const double w = -(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]) / 2.0;
        if (rho == 0.0 || std::fabs(w / rho) > 1.0) continue;
        const double alpha = std::atan2(p[1], p[0]);
        const double root = std::asin(w / rho);
        for (double phi : {alpha - root, alpha - (kPi - root)}) {
          phi = std::remainder(phi, 2.0 * kPi);
          if (phi < 0.0) phi += 2.0 * kPi;
          if (phi > last_phi * kRadian) continue;
          const double c = std::cos(phi), s = std::sin(phi);
          const double q[3] = {c * p[0] + s * p[1], -s * p[0] + c * p[1], p[2]};
          const double two_theta = std::atan2(q[0], q[1] + 1.0);
          if (std::fabs(two_theta) >= kPi / 2.0) continue;
          const double beta = std::asin(q[2]);
          const double a = kDistance * std::tan(two_theta);
          const double b = std::tan(beta) * std::hypot(a, kDistance);
          const auto x = static_cast<int32_t>(std::floor(a / kPixel + kBeam)) + 1;
          const auto y = static_cast<int32_t>(std::floor(b / kPixel + kBeam)) + 1;
          if (x < 1 || x > kPixels || y < 1 || y > kPixels) continue;
          const auto image = static_cast<int32_t>(std::lround(phi / (step * kRadian))) + 1;
          spots[{image, x, y}] += intensity;
          expected[{h, k, l}] += intensity;
        }
      }
  return expected;
}

}  // namespace talvo::test::rotation
