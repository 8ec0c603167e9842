/*
 * Checks the in-place forward row transform MA_FRCLFFT against the direct transform dft2, against
 * small results worked by hand, and for lengths it must refuse. The accepted lengths get their
 * roots from table_for, which sizes and fills the table for exactly that length. Reals outside the
 * transformed block are compared for exact equality, transformed ones within a tolerance that
 * grows with length and row content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "array_fixture.h"
#include "fourier_reference.h"
#include "maths/arrays/fourier_common.h"
#include "maths/arrays/fourier_tables.h"
#include "maths/arrays/fourier_x.h"

namespace talvo::test::fourier_x_test {
namespace {

using FourierX = ArraysTest;

// Returns n cosine and sine pairs. EXPECT_EQ is used because the fatal ASSERT macros need a
// function returning void, so a failure is recorded and the table is still returned.
std::vector<float> table_for(int32_t n) {
  std::vector<float> t(2 * static_cast<std::size_t>(n));
  int32_t status = STATUS_GOOD;
  MA_EXPNT(2 * n, 2 * n, 16, t.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  return t;
}

// Every length from 1 to 1024 covers each first pass (none, radix 2,
// radix 4) under one to three radix-8 passes.
TEST_F(FourierX, RowsMatchDirectTransformInBothOrders) {
  for (int32_t m = 0; m <= 10; ++m) {
    const int32_t n = 1 << m;
    const int32_t stride = n + 3, rows = 2;
    // Three spare reals per row and one spare row hold noise too, so a write outside the block
    // shows up as a changed value.
    const std::vector<float> input = noise(static_cast<std::size_t>(stride) * (rows + 1), 7u + m);
    const std::vector<float> table = table_for(n);
    for (bool natural : {true, false}) {
      SCOPED_TRACE("n = " + std::to_string(n) + (natural ? " natural" : " bit-reversed"));
      std::vector<float> a = input;
      int32_t status = STATUS_GOOD;
      MA_FRCLFFT(DIM_RECORD{stride, rows + 1}, DIM_RECORD{n, rows}, natural, table.data(), a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int32_t r = 0; r < rows; ++r) {
        const std::vector<float> row(input.begin() + r * stride, input.begin() + (r + 1) * stride);
        // No |F(k)| exceeds the sum of the absolute inputs, so the error allowance scales with
        // that sum and with the number of halvings m.
        const double tol = 1e-6 * (1 + m) * sum_abs(row);
        const std::vector<cplx> F = dft2(row, stride, n, 1);
        const float* out = a.data() + r * stride;
        EXPECT_NEAR(out[0], F[0].real(), tol);
        // A row of length 1 has only F(0); slot 1 is already padding there.
        if (n == 1) continue;
        EXPECT_NEAR(out[1], F[n / 2].real(), tol);
        for (int32_t p = 1; p < n / 2; ++p) {
          // F(0) and F(n/2) are real and share pair 0, so only pairs from 1 on are reordered. For
          // n = 16, pair 1 holds F(4) when natural is false.
          const cplx f = F[natural ? p : reverse_bits(p, m - 1)];
          EXPECT_NEAR(out[2 * p], f.real(), tol) << "pair " << p;
          EXPECT_NEAR(out[2 * p + 1], f.imag(), tol) << "pair " << p;
        }
        // The reals beyond n are not touched.
        for (int32_t x = n; x < stride; ++x) EXPECT_EQ(out[x], input[r * stride + x]);
      }
      // Neither is the row beyond the transformed rows.
      for (int32_t x = 0; x < stride; ++x) EXPECT_EQ(a[rows * stride + x], input[rows * stride + x]);
    }
  }
}

TEST_F(FourierX, SmallLengthsExactly) {
  // n = 2: (f0 + f1, f0 - f1); n = 4: F(0), F(2), Re F(1), Im F(1) = f1 - f3.
  std::vector<float> a{3.0f, 5.0f};
  int32_t status = STATUS_GOOD;
  std::vector<float> t2 = table_for(2);
  MA_FRCLFFT(DIM_RECORD{2, 1}, DIM_RECORD{2, 1}, true, t2.data(), a.data(), status);
  EXPECT_EQ(a, (std::vector<float>{8.0f, -2.0f}));
  std::vector<float> b{1.0f, 2.0f, 4.0f, 8.0f};
  std::vector<float> t4 = table_for(4);
  MA_FRCLFFT(DIM_RECORD{4, 1}, DIM_RECORD{4, 1}, true, t4.data(), b.data(), status);
  // 1 + 2 + 4 + 8 = 15, 1 - 2 + 4 - 8 = -5, and F(1) = (1 - 4) + i(2 - 8). The positive exponent
  // gives the imaginary part its sign.
  EXPECT_EQ(b, (std::vector<float>{15.0f, -5.0f, -3.0f, -6.0f}));
  // rows = 0 changes nothing.
  std::vector<float> c{1.0f, 2.0f, 4.0f, 8.0f};
  MA_FRCLFFT(DIM_RECORD{4, 1}, DIM_RECORD{4, 0}, true, t4.data(), c.data(), status);
  EXPECT_EQ(c, (std::vector<float>{1.0f, 2.0f, 4.0f, 8.0f}));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(FourierX, LengthNotPowerOfTwoLeavesRowsAlone) {
  // Zero and a negative length are refused with the same status as 3 and 12, while length 1 is
  // accepted above as a power of two.
  for (int32_t n : {0, 3, 12, -4}) {
    std::vector<float> a(16, 2.0f), t(32, 0.0f);
    int32_t status = STATUS_GOOD;
    MA_FRCLFFT(DIM_RECORD{16, 1}, DIM_RECORD{n, 1}, true, t.data(), a.data(), status);
    EXPECT_EQ(status, 20025) << n;
    EXPECT_EQ(position(), "Subroutine MA_FRCLFFT V0.3");
    EXPECT_EQ(a, std::vector<float>(16, 2.0f));
    IO_STATUS_RESET(status);
  }
}

}  // namespace
}  // namespace talvo::test::fourier_x_test
