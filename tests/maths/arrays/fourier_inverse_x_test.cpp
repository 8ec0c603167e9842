/*
 * Checks the in-place row transform MA_IHCLFFT, which turns packed half spectra into real rows,
 * against a double-precision sum. Each case first has MA_EXPNT fill a table of 2 nx floats, which
 * the inverse and then the forward transform MA_FRCLFFT both read. The inverse output is compared
 * with the sum before the forward transform overwrites it. Neither direction divides by nx, so the
 * round trip returns the input times nx.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "array_fixture.h"
#include "fourier_reference.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_inverse_x.h"
#include "maths/arrays/fourier_tables.h"
#include "maths/arrays/fourier_x.h"

namespace talvo::test::fourier_inverse_x_test {
namespace {

using FourierInverseX = ArraysTest;

// A random half spectrum per row against the direct sum
// x(n) = sum over all k of G(k) exp(-2 pi i k n / nx), G(nx - k) = conj G(k),
// for every length from 2 to 1024; with natural order off the pairs are fed
// bit-reversed. Then the forward transform of each result gives back
// nx times the half spectrum.
TEST_F(FourierInverseX, RowsMatchDirectSynthesis) {
  for (int32_t m = 1; m <= 10; ++m) {
    const int32_t nx = 1 << m, stride = nx + 2, rows = 2;
    std::vector<float> table(2 * nx);
    int32_t status = STATUS_GOOD;
    MA_EXPNT(2 * nx, 2 * nx, 16, table.data(), status);
    const std::vector<float> half = noise(static_cast<std::size_t>(stride) * rows, 100u + m);
    for (bool natural : {true, false}) {
      SCOPED_TRACE("nx = " + std::to_string(nx) + (natural ? " natural" : " bit-reversed"));
      std::vector<float> a = half;
      if (!natural)
        for (int32_t r = 0; r < rows; ++r)
          for (int32_t p = 1; p < nx / 2; ++p) {
            // Pair p of the bit-reversed input holds G(q). For nx = 16 three bits are reversed, so
            // pair 1 takes G(4) and pair 3 takes G(6). Pair 0 stays in place.
            const int64_t q = reverse_bits(p, m - 1);
            a[r * stride + 2 * p] = half[r * stride + 2 * q];
            a[r * stride + 2 * p + 1] = half[r * stride + 2 * q + 1];
          }
      MA_IHCLFFT(DIM_RECORD{stride, rows}, DIM_RECORD{nx, rows}, natural, table.data(), a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int32_t r = 0; r < rows; ++r) {
        const float* g = half.data() + r * stride;
        for (int32_t n = 0; n < nx; ++n) {
          // Pair 0 holds two reals, G(0) and G(nx/2); the latter's factor exp(-pi i n) is +1 for
          // even n and -1 for odd n.
          double x = g[0] + ((n % 2) ? -g[1] : g[1]);
          for (int32_t k = 1; k < nx / 2; ++k) {
            // Reducing k n modulo nx keeps the angle within one turn without changing the root:
            // for nx = 8, k = 3, n = 5, 15 becomes 7.
            const double angle = -2.0 * std::numbers::pi * ((static_cast<int64_t>(k) * n) % nx) / nx;
            // G(k) and its conjugate at nx - k add up to twice the real part of one product, so
            // half the spectrum is enough.
            x += 2.0 * (g[2 * k] * std::cos(angle) - g[2 * k + 1] * std::sin(angle));
          }
          EXPECT_NEAR(a[r * stride + n], x, 1e-6 * (1 + m) * nx) << r << " " << n;
        }
        for (int32_t x = nx; x < stride; ++x) EXPECT_EQ(a[r * stride + x], half[r * stride + x]);
      }
      if (natural) {
        MA_FRCLFFT(DIM_RECORD{stride, rows}, DIM_RECORD{nx, rows}, true, table.data(), a.data(), status);
        for (int32_t i = 0; i < stride * rows; ++i) {
          if (i % stride < nx) {
            EXPECT_NEAR(a[i], nx * half[i], 1e-5 * (1 + m) * nx) << i;
          }
        }
      }
    }
  }
}

// G(0) = 1 contributes 1 to every x(n), and a result scaled by 1/nx would fail here.
TEST_F(FourierInverseX, ZeroFrequencyAloneGivesOnes) {
  for (int32_t nx : {2, 4, 8, 16, 32}) {
    std::vector<float> table(2 * nx), a(nx, 0.0f);
    int32_t status = STATUS_GOOD;
    MA_EXPNT(2 * nx, 2 * nx, 16, table.data(), status);
    a[0] = 1.0f;
    MA_IHCLFFT(DIM_RECORD{nx, 1}, DIM_RECORD{nx, 1}, true, table.data(), a.data(), status);
    EXPECT_EQ(a, std::vector<float>(nx, 1.0f)) << nx;
  }
}

TEST_F(FourierInverseX, LengthNotPowerOfTwoLeavesRowsAlone) {
  std::vector<float> a(12, 4.0f), t(24, 0.0f);
  int32_t status = STATUS_GOOD;
  MA_IHCLFFT(DIM_RECORD{12, 1}, DIM_RECORD{12, 1}, true, t.data(), a.data(), status);
  EXPECT_EQ(status, 20025);
  EXPECT_EQ(position(), "Subroutine MA_IHCLFFT V0.3");
  EXPECT_EQ(a, std::vector<float>(12, 4.0f));
}

}  // namespace
}  // namespace talvo::test::fourier_inverse_x_test
