/*
 * Checks the transform against a direct sum at each frequency, in natural and bit-reversed output
 * order. Rows hold interleaved real and imaginary floats, so each pair of columns is one complex
 * sequence running down y. The exponential table has to be filled before the transform uses it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "array_fixture.h"
#include "fourier_reference.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_tables.h"
#include "maths/arrays/fourier_y.h"

namespace talvo::test::fourier_y_test {
namespace {

using FourierY = ArraysTest;

// Lengths 2 to 512 cover the last pass (radix 2, radix 4, none) under one
// to three radix-8 passes, including the span-8 pass without the table.
TEST_F(FourierY, PairColumnsMatchDirectTransformInBothOrders) {
  // Six of the nine floats in a row form three complex columns; the other three are padding,
  // compared with the input at the end.
  const int32_t nx = 6, stride = 9;
  for (int32_t m = 1; m <= 9; ++m) {
    const int32_t ny = 1 << m;
    std::vector<float> table(2 * ny);
    int32_t status = STATUS_GOOD;
    MA_EXPNT(2 * ny, 2 * ny, 16, table.data(), status);
    const std::vector<float> input = noise(static_cast<std::size_t>(stride) * ny, 31u + m);
    for (bool natural : {true, false}) {
      SCOPED_TRACE("ny = " + std::to_string(ny) + (natural ? " natural" : " bit-reversed"));
      std::vector<float> a = input;
      MA_FROWFFT(DIM_RECORD{stride, ny}, DIM_RECORD{nx, ny}, natural, table.data(), a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int32_t p = 0; p < nx / 2; ++p) {
        std::vector<cplx> z(ny);
        double scale = 0.0;
        for (int32_t y = 0; y < ny; ++y) {
          z[y] = cplx(input[y * stride + 2 * p], input[y * stride + 2 * p + 1]);
          // The sum of magnitudes bounds every output value, so the tolerance follows the data.
          scale += std::abs(z[y]);
        }
        for (int32_t v = 0; v < ny; ++v) {
          cplx expected = 0.0;
          // Pair 0 stays in natural order even when bit-reversed output is asked for. With ny = 8,
          // row 1 of the other pairs then holds frequency 4.
          const int64_t freq = (natural || p == 0) ? v : reverse_bits(v, m);
          // The exponent is positive and the sum unscaled; reducing freq * y modulo ny keeps the
          // angle within one turn.
          for (int32_t y = 0; y < ny; ++y)
            expected += z[y] * std::polar(1.0, 2.0 * std::numbers::pi * ((freq * y) % ny) / ny);
          EXPECT_NEAR(a[v * stride + 2 * p], expected.real(), 1e-6 * (1 + m) * scale) << p << " " << v;
          EXPECT_NEAR(a[v * stride + 2 * p + 1], expected.imag(), 1e-6 * (1 + m) * scale) << p << " " << v;
        }
      }
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = nx; x < stride; ++x) EXPECT_EQ(a[y * stride + x], input[y * stride + x]);
    }
  }
}

TEST_F(FourierY, LengthNotPowerOfTwoLeavesArrayAlone) {
  std::vector<float> a(24, 1.5f), t(24, 0.0f);
  int32_t status = STATUS_GOOD;
  MA_FROWFFT(DIM_RECORD{2, 12}, DIM_RECORD{2, 12}, true, t.data(), a.data(), status);
  EXPECT_EQ(status, 20026);
  EXPECT_EQ(position(), "Subroutine MA_FROWFFT V0.2");
  EXPECT_EQ(a, std::vector<float>(24, 1.5f));
}

}  // namespace
}  // namespace talvo::test::fourier_y_test
