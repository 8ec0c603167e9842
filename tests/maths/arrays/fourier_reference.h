// Direct discrete Fourier transforms in double precision, the packed layout
// of the two-dimensional real transform read from them, and test images for
// the checks of the fast transforms.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "maths/arrays/fourier_common.h"

namespace talvo::test {

using cplx = std::complex<double>;

// Reproducible values in [-1, 1).
inline std::vector<float> noise(std::size_t count, uint32_t seed) {
  std::vector<float> v(count);
  for (auto& f : v) {
    seed = seed * 1664525u + 1013904223u;
    f = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
  }
  return v;
}

// F(k, v) = sum f(x, y) exp(sign 2 pi i (k x / nx + v y / ny)) of the
// nx x ny block at the start of an array with row stride stride, summed
// directly along x, then along y; F(k, v) is element v nx + k.
inline std::vector<cplx> dft2(const std::vector<float>& f, int64_t stride, int64_t nx, int64_t ny, int sign = +1) {
  auto roots = [sign](int64_t n) {
    std::vector<cplx> w(static_cast<std::size_t>(n));
    for (int64_t e = 0; e < n; ++e) w[e] = std::polar(1.0, sign * 2.0 * std::numbers::pi * e / n);
    return w;
  };
  const std::vector<cplx> wx = roots(nx), wy = roots(ny);
  std::vector<cplx> g(static_cast<std::size_t>(nx * ny)), out(g.size());
  for (int64_t y = 0; y < ny; ++y)
    for (int64_t k = 0; k < nx; ++k) {
      cplx s = 0.0;
      for (int64_t x = 0; x < nx; ++x) s += static_cast<double>(f[y * stride + x]) * wx[(k * x) % nx];
      g[y * nx + k] = s;
    }
  for (int64_t v = 0; v < ny; ++v)
    for (int64_t k = 0; k < nx; ++k) {
      cplx s = 0.0;
      for (int64_t y = 0; y < ny; ++y) s += g[y * nx + k] * wy[(v * y) % ny];
      out[v * nx + k] = s;
    }
  return out;
}

// The packed layout of a spectrum F (element v nx + k) as the block's nx x ny
// reals, row by row. natural false: pairs p >= 1 bit-reversed along x and y.
inline std::vector<double> packed(const std::vector<cplx>& F, int64_t nx, int64_t ny, bool natural = true) {
  std::vector<double> out(static_cast<std::size_t>(nx * ny));
  auto at = [&](int64_t k, int64_t v) { return F[v * nx + k]; };
  const int32_t mx = halvings(nx), my = halvings(ny);
  for (int64_t r = 0; r < ny; ++r)
    for (int64_t p = 1; p < nx / 2; ++p) {
      const cplx z = natural ? at(p, r) : at(reverse_bits(p, mx - 1), reverse_bits(r, my));
      out[r * nx + 2 * p] = z.real();
      out[r * nx + 2 * p + 1] = z.imag();
    }
  const int64_t h = ny / 2;
  if (ny == 1) {
    out[0] = at(0, 0).real();
    out[1] = at(nx / 2, 0).real();
    return out;
  }
  out[0] = at(0, 0).real();
  out[1] = at(0, h).real();
  out[h * nx] = at(nx / 2, 0).real();
  out[h * nx + 1] = at(nx / 2, h).real();
  for (int64_t v = 1; v < h; ++v) {
    out[v * nx] = at(0, v).real();
    out[v * nx + 1] = at(0, v).imag();
    out[(ny - v) * nx] = at(nx / 2, v).real();
    out[(ny - v) * nx + 1] = at(nx / 2, v).imag();
  }
  return out;
}

inline double sum_abs(const std::vector<float>& f) {
  double s = 0.0;
  for (float x : f) s += std::fabs(x);
  return s;
}

}  // namespace talvo::test
