#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "array_fixture.h"
#include "fourier_reference.h"
#include "maths/arrays/fourier_2d.h"

namespace talvo::test::fourier_2d_test {
namespace {

using Fourier2D = ArraysTest;

// A block of nx x ny inside a larger array, with its tables.
struct Block {
  int32_t nx, ny;
  DIM_RECORD dim;
  std::vector<float> a, x_table, y_table;
  Block(int32_t nx_, int32_t ny_, uint32_t seed)
      : nx(nx_), ny(ny_), dim{nx_ + 3, ny_ + 2},
        a(noise(static_cast<std::size_t>(dim.x) * dim.y, seed)),
        x_table(2 * nx_, 0.0f), y_table(2 * ny_, 0.0f) {}
  float at(int32_t x, int32_t y) const { return a[static_cast<std::size_t>(y) * dim.x + x]; }
  float& at(int32_t x, int32_t y) { return a[static_cast<std::size_t>(y) * dim.x + x]; }
  void forward(bool natural, bool& ready, int32_t& status, int32_t rows = -1) {
    MA_2DFRFFT(dim, DIM_RECORD{nx, ny}, rows < 0 ? ny : rows, natural, ready, x_table.data(), y_table.data(),
               a.data(), status);
  }
};

// Every size class along x (first pass none, radix 2, radix 4 under
// radix-8 passes) and along y (span-8 pass, radix-2 and radix-4 last
// passes), ny = 1 and 2, both orders; outside the block nothing changes.
TEST_F(Fourier2D, PackedLayoutMatchesDirectTransform) {
  const int32_t sizes[][2] = {{2, 1}, {2, 2}, {4, 4}, {8, 2},  {2, 8},   {16, 8},  {32, 16},
                              {8, 32}, {64, 1}, {4, 64}, {128, 4}, {16, 128}, {64, 64}, {256, 16}};
  for (const auto& s : sizes) {
    for (bool natural : {true, false}) {
      const int32_t nx = s[0], ny = s[1];
      SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny) + (natural ? " natural" : " bit-reversed"));
      Block b(nx, ny, static_cast<uint32_t>(nx * 1000 + ny));
      const Block original = b;
      const std::vector<double> expected = packed(dft2(b.a, b.dim.x, nx, ny), nx, ny, natural);
      bool ready = false;
      int32_t status = STATUS_GOOD;
      b.forward(natural, ready, status);
      ASSERT_EQ(status, STATUS_GOOD);
      EXPECT_TRUE(ready);
      const double tol = 2e-7 * (halvings(nx) + halvings(ny) + 2) * nx * ny;
      for (int32_t y = 0; y < b.dim.y; ++y)
        for (int32_t x = 0; x < b.dim.x; ++x) {
          if (x < nx && y < ny)
            EXPECT_NEAR(b.at(x, y), expected[y * nx + x], tol) << "(" << x << ", " << y << ")";
          else
            EXPECT_EQ(b.at(x, y), original.at(x, y)) << "(" << x << ", " << y << ")";
        }
    }
  }
}

TEST_F(Fourier2D, ImpulsesGiveTheirPhases) {
  const int32_t nx = 8, ny = 8;
  // f(0, 0) = 1: every real slot and pair-0 slot 1, every imaginary part 0.
  Block b(nx, ny, 1);
  std::fill(b.a.begin(), b.a.end(), 0.0f);
  b.at(0, 0) = 1.0f;
  bool ready = false;
  int32_t status = STATUS_GOOD;
  b.forward(true, ready, status);
  for (int32_t y = 0; y < ny; ++y)
    for (int32_t p = 0; p < nx / 2; ++p) {
      const bool four_reals = p == 0 && (y == 0 || y == ny / 2);
      EXPECT_FLOAT_EQ(b.at(2 * p, y), 1.0f);
      EXPECT_FLOAT_EQ(b.at(2 * p + 1, y), four_reals ? 1.0f : 0.0f);
    }
  // f(1, 0) = 1: pair 1 of every row is (cos 2 pi / nx, +sin 2 pi / nx);
  // pair 0 is (1, 1), (-1, -1) at row ny/2, (1, 0) above it, (-1, 0) below.
  std::fill(b.a.begin(), b.a.end(), 0.0f);
  b.at(1, 0) = 1.0f;
  b.forward(true, ready, status);
  const float c = std::cos(2.0f * std::numbers::pi_v<float> / nx), s = std::sin(2.0f * std::numbers::pi_v<float> / nx);
  for (int32_t y = 0; y < ny; ++y) {
    EXPECT_NEAR(b.at(2, y), c, 1e-6);
    EXPECT_NEAR(b.at(3, y), s, 1e-6);
    const float re = y == 0 ? 1.0f : y == ny / 2 ? -1.0f : y < ny / 2 ? 1.0f : -1.0f;
    const float im = y == 0 ? 1.0f : y == ny / 2 ? -1.0f : 0.0f;
    EXPECT_NEAR(b.at(0, y), re, 1e-6) << y;
    EXPECT_NEAR(b.at(1, y), im, 1e-6) << y;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Fourier2D, TablesAreReusedAndCopiedForTheShorterSide) {
  Block b(32, 8, 5);
  const Block original = b;
  bool ready = false;
  int32_t status = STATUS_GOOD;
  b.forward(true, ready, status);
  ASSERT_TRUE(ready);
  for (int32_t j = 0; j < 8; ++j) {
    EXPECT_EQ(b.y_table[2 * j], b.x_table[2 * j * 4]);
    EXPECT_EQ(b.y_table[2 * j + 1], b.x_table[2 * j * 4 + 1]);
  }
  // A second call with the tables ready uses them as they stand.
  const std::vector<float> first = b.a;
  const std::vector<float> x_table = b.x_table;
  Block again = original;
  again.x_table = b.x_table;
  again.y_table = b.y_table;
  again.forward(true, ready, status);
  EXPECT_EQ(again.a, first);
  // Tables ready but holding garbage show that they are not recomputed.
  Block stale = original;
  stale.x_table.assign(stale.x_table.size(), 0.0f);
  stale.y_table.assign(stale.y_table.size(), 0.0f);
  stale.forward(true, ready, status);
  EXPECT_NE(stale.a, first);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Fourier2D, RowsLimitTheTransformAlongX) {
  // Rows beyond rows enter the transform along y untransformed; when they
  // hold zeros the result is the full transform.
  Block b(16, 8, 9);
  for (int32_t y = 3; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) b.at(x, y) = 0.0f;
  const std::vector<double> expected = packed(dft2(b.a, b.dim.x, 16, 8), 16, 8);
  bool ready = false;
  int32_t status = STATUS_GOOD;
  b.forward(true, ready, status, 3);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 16; ++x) EXPECT_NEAR(b.at(x, y), expected[y * 16 + x], 1e-4);
  // rows = 0: only the transform along y of each pair column.
  Block c(4, 2, 3);
  const Block original = c;
  ready = false;
  c.forward(true, ready, status, 0);
  ASSERT_EQ(status, STATUS_GOOD);
  // Pair 1: z0 + z1 and z0 - z1; pair 0 separated into the four reals.
  EXPECT_FLOAT_EQ(c.at(2, 0), original.at(2, 0) + original.at(2, 1));
  EXPECT_FLOAT_EQ(c.at(3, 1), original.at(3, 0) - original.at(3, 1));
  EXPECT_FLOAT_EQ(c.at(0, 0), original.at(0, 0) + original.at(0, 1));
  EXPECT_FLOAT_EQ(c.at(1, 0), original.at(0, 0) - original.at(0, 1));
  EXPECT_FLOAT_EQ(c.at(0, 1), original.at(1, 0) + original.at(1, 1));
  EXPECT_FLOAT_EQ(c.at(1, 1), original.at(1, 0) - original.at(1, 1));
}

TEST_F(Fourier2D, BadArgumentsLeaveEverythingAlone) {
  struct Case {
    DIM_RECORD dim, size;
    int32_t rows, status;
  };
  const Case cases[] = {
      {{16, 16}, {16, 16}, 17, 20018},  {{16, 16}, {12, 12}, -1, 20018}, {{16, 16}, {12, 12}, 12, 20026},
      {{16, 16}, {12, 16}, 16, 20025},  {{16, 16}, {1, 16}, 16, 20025},  {{16, 16}, {-4, 16}, 16, 20025},
      {{16, 16}, {32, 16}, 16, 20049},  {{16, 16}, {16, 32}, 32, 20050}, {{16, 16}, {16, 0}, 0, 20050},
      {{0, 16}, {16, 16}, 16, 20001},
  };
  for (const Case& c : cases) {
    std::vector<float> a(256, 2.5f), xt(64, 7.0f), yt(64, 7.0f);
    bool ready = false;
    int32_t status = STATUS_GOOD;
    {
      ConsoleCapture console;  // the size check's lines
      MA_2DFRFFT(c.dim, c.size, c.rows, true, ready, xt.data(), yt.data(), a.data(), status);
    }
    EXPECT_EQ(status, c.status) << c.size.x << " x " << c.size.y << " rows " << c.rows;
    EXPECT_EQ(position(), "Subroutine MA_2DFRFFT V0.2");
    EXPECT_FALSE(ready);
    EXPECT_EQ(a, std::vector<float>(256, 2.5f));
    EXPECT_EQ(xt, std::vector<float>(64, 7.0f));
    IO_STATUS_RESET(status);
  }
}

}  // namespace
}  // namespace talvo::test::fourier_2d_test
