/*
 * Checks an in-place circular autocorrelation of a block at the start of a larger array, with the
 * zero lag either at the first element or moved to the block's middle. Random blocks are compared
 * with double-precision sums formed directly from the definition, and simple patterns with results
 * known in advance. Refused calls must leave the array as it was and record which routine refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "array_fixture.h"
#include "fourier_reference.h"
#include "maths/arrays/autocorrelation.h"

namespace talvo::test::autocorrelation_test {
namespace {

using Autocorrelation = ArraysTest;

// r(sx, sy) = sum d(x, y) d((x + sx) mod nx, (y + sy) mod ny), summed directly.
std::vector<double> direct(const std::vector<float>& d, int32_t stride, int32_t nx, int32_t ny) {
  // The result is packed with nx values per row, whereas the input is stepped by its own stride;
  // callers must index the two differently.
  std::vector<double> r(static_cast<std::size_t>(nx) * ny, 0.0);
  for (int32_t sy = 0; sy < ny; ++sy)
    for (int32_t sx = 0; sx < nx; ++sx) {
      double s = 0.0;
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x)
          s += static_cast<double>(d[y * stride + x]) * d[((y + sy) % ny) * stride + (x + sx) % nx];
      r[sy * nx + sx] = s;
    }
  return r;
}

TEST_F(Autocorrelation, RandomBlocksMatchDirectSums) {
  const int32_t sizes[][2] = {{2, 1}, {2, 2}, {8, 1}, {4, 4}, {8, 4}, {4, 16}, {16, 8}, {32, 32}};
  for (const auto& s : sizes)
    for (bool centre : {false, true}) {
      const int32_t nx = s[0], ny = s[1];
      SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny) + (centre ? " centred" : ""));
      // Three spare columns and two spare rows reveal a routine that confuses the block width with
      // the array's row length or writes past the block.
      const DIM_RECORD dim{nx + 3, ny + 2};
      const std::vector<float> input = noise(static_cast<std::size_t>(dim.x) * dim.y, 5u * nx + ny);
      // The reference is taken from the untouched input, because the call below overwrites its own
      // copy.
      const std::vector<double> r = direct(input, dim.x, nx, ny);
      std::vector<float> a = input;
      int32_t status = STATUS_GOOD;
      MA_AUTOCORRELATION(centre, dim, DIM_RECORD{nx, ny}, ny, a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int32_t y = 0; y < dim.y; ++y)
        for (int32_t x = 0; x < dim.x; ++x) {
          const float got = a[y * dim.x + x];
          if (x < nx && y < ny) {
            // Position (x, y) holds lag (x, y), or lag (x - nx/2, y - ny/2) centred.
            int32_t sx = x, sy = y;
            if (centre && ny >= 2) {
              // For nx = 8, position 4 holds lag 0 and position 0 holds lag 4, which is the same
              // as -4 on a cycle of 8. One-row blocks skip this, since centring does not move
              // them.
              sx = (x + nx - nx / 2) % nx;
              sy = (y + ny - ny / 2) % ny;
            }
            // The tolerance grows with the number of products summed: 4e-5 for 2 x 1 and about
            // 0.02 for 32 x 32.
            EXPECT_NEAR(got, r[sy * nx + sx], 2e-5 * nx * ny) << "(" << x << ", " << y << ")";
          } else {
            EXPECT_EQ(got, input[y * dim.x + x]) << "(" << x << ", " << y << ")";
          }
        }
    }
}

TEST_F(Autocorrelation, DeltaAndShiftedPattern) {
  const int32_t nx = 16, ny = 8;
  for (bool centre : {false, true}) {
    // A single 1 anywhere: 1 at the zero lag only.
    for (const auto& at : {std::array<int32_t, 2>{0, 0}, std::array<int32_t, 2>{5, 3}}) {
      std::vector<float> a(nx * ny, 0.0f);
      a[at[1] * nx + at[0]] = 1.0f;
      int32_t status = STATUS_GOOD;
      MA_AUTOCORRELATION(centre, DIM_RECORD{nx, ny}, DIM_RECORD{nx, ny}, ny, a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      // The zero lag does not depend on where the point was: (0, 0) plain and (8, 4) centred for
      // both starting places.
      const int32_t zx = centre ? nx / 2 : 0, zy = centre ? ny / 2 : 0;
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x)
          EXPECT_NEAR(a[y * nx + x], (x == zx && y == zy) ? 1.0f : 0.0f, 1e-6) << x << " " << y;
    }
    // Two points 3 columns and 2 rows apart, moved cyclically across the
    // block's edge: 2 at the zero lag, 1 at lags (3, 2) and (-3, -2).
    for (const auto& at : {std::array<int32_t, 2>{1, 1}, std::array<int32_t, 2>{14, 7}}) {
      std::vector<float> a(nx * ny, 0.0f);
      a[at[1] * nx + at[0]] = 1.0f;
      // From (14, 7) the partner wraps to column 17 mod 16 = 1 and row 9 mod 8 = 1, so this pair
      // crosses both edges.
      a[((at[1] + 2) % ny) * nx + (at[0] + 3) % nx] = 1.0f;
      int32_t status = STATUS_GOOD;
      MA_AUTOCORRELATION(centre, DIM_RECORD{nx, ny}, DIM_RECORD{nx, ny}, ny, a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      std::vector<double> r(nx * ny, 0.0);
      r[0] = 2.0;
      r[2 * nx + 3] = 1.0;
      // Negative lags are stored from the far end, so (-3, -2) is found at column 13, row 6.
      r[(ny - 2) * nx + nx - 3] = 1.0;
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) {
          // Both sizes are even, so adding half a block undoes the centring just as subtracting it
          // would.
          const int32_t sx = centre ? (x + nx / 2) % nx : x, sy = centre ? (y + ny / 2) % ny : y;
          EXPECT_NEAR(a[y * nx + x], r[sy * nx + sx], 1e-6) << x << " " << y;
        }
    }
  }
}

TEST_F(Autocorrelation, ConstantRowsAndOneDimension) {
  // A constant block a gives nx ny a^2 everywhere.
  std::vector<float> c(8 * 4, 0.5f);
  // One status runs through all the calls in this test and is checked at the end; a failure in an
  // early call would still show there.
  int32_t status = STATUS_GOOD;
  MA_AUTOCORRELATION(true, DIM_RECORD{8, 4}, DIM_RECORD{8, 4}, 4, c.data(), status);
  // 32 products of 0.25 give 8 at each lag.
  for (float v : c) EXPECT_NEAR(v, 8.0f, 1e-5);
  // Row 0 of ones above a row of zeros: nx in row 0, 0 in row 1; centring
  // exchanges the rows.
  for (bool centre : {false, true}) {
    std::vector<float> t{1, 1, 1, 1, 0, 0, 0, 0};
    MA_AUTOCORRELATION(centre, DIM_RECORD{4, 2}, DIM_RECORD{4, 2}, 2, t.data(), status);
    for (int32_t x = 0; x < 4; ++x) {
      // At row lag 0 the ones meet themselves, giving 4. At row lag 1 each one meets a zero, so
      // the other row is 0.
      EXPECT_NEAR(t[(centre ? 4 : 0) + x], 4.0f, 1e-6);
      EXPECT_NEAR(t[(centre ? 0 : 4) + x], 0.0f, 1e-6);
    }
  }
  // One row: the one-dimensional circular autocorrelation; centring leaves
  // it where it is.
  std::vector<float> row{1, 2, 0, 0, 0, 0, 0, 3};
  MA_AUTOCORRELATION(true, DIM_RECORD{8, 1}, DIM_RECORD{8, 1}, 1, row.data(), status);
  const std::vector<double> r = direct(std::vector<float>{1, 2, 0, 0, 0, 0, 0, 3}, 8, 8, 1);
  // Checks the reference itself: 1 + 4 + 9 = 14 at lag 0.
  EXPECT_EQ(r[0], 14.0);
  for (int32_t x = 0; x < 8; ++x) EXPECT_NEAR(row[x], r[x], 1e-5) << x;
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Autocorrelation, BadArgumentsLeaveTheArray) {
  struct Case {
    DIM_RECORD dim, size;
    int32_t rows, status;
    const char* position;
  };
  // Sizes that are not powers of two are refused, and so is a width of 1, although a height of 1
  // is allowed. When both sizes are bad, as in 12 x 12, the y code is reported. The last case fits
  // the array but asks for 17 rows, and is refused by the transform routine, whose position is the
  // one recorded.
  const Case cases[] = {
      {{16, 16}, {12, 16}, 16, 20025, "Subroutine MA_AUTOCORRELATION V0.4"},
      {{16, 16}, {1, 16}, 16, 20025, "Subroutine MA_AUTOCORRELATION V0.4"},
      {{16, 16}, {12, 12}, 12, 20026, "Subroutine MA_AUTOCORRELATION V0.4"},
      {{16, 16}, {16, 12}, 12, 20026, "Subroutine MA_AUTOCORRELATION V0.4"},
      {{16, 16}, {32, 16}, 16, 20049, "Subroutine MA_AUTOCORRELATION V0.4"},
      {{16, 16}, {16, 32}, 32, 20050, "Subroutine MA_AUTOCORRELATION V0.4"},
      {{16, 16}, {16, 16}, 17, 20018, "Subroutine MA_2DFRFFT V0.2"},
  };
  for (const Case& c : cases) {
    std::vector<float> a(256, 3.0f);
    int32_t status = STATUS_GOOD;
    {
      // The inner scope ends the capture before the results are checked.
      ConsoleCapture console;
      MA_AUTOCORRELATION(true, c.dim, c.size, c.rows, a.data(), status);
    }
    EXPECT_EQ(status, c.status) << c.size.x << " x " << c.size.y;
    EXPECT_EQ(position(), c.position);
    EXPECT_EQ(a, std::vector<float>(256, 3.0f));
    IO_STATUS_RESET(status);
  }
  std::vector<float> a(16, 3.0f);
  // A call entered with a bad status must keep that code, record its position and leave the data
  // alone.
  int32_t status = MA_BASE + 5;
  MA_AUTOCORRELATION(false, DIM_RECORD{4, 4}, DIM_RECORD{4, 4}, 4, a.data(), status);
  EXPECT_EQ(status, MA_BASE + 5);
  EXPECT_EQ(position(), "Subroutine MA_AUTOCORRELATION V0.4");
  EXPECT_EQ(a, std::vector<float>(16, 3.0f));
}

}  // namespace
}  // namespace talvo::test::autocorrelation_test
