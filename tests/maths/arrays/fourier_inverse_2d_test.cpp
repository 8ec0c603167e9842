#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "array_fixture.h"
#include "fourier_reference.h"
#include "maths/arrays/fourier_2d.h"
#include "maths/arrays/fourier_inverse_2d.h"
#include "maths/arrays/fourier_inverse_y.h"
#include "maths/arrays/fourier_tables.h"

namespace talvo::test::fourier_inverse_2d_test {
namespace {

using FourierInverse2D = ArraysTest;

// Sum of |F|^2 over the whole spectrum from the packed layout: values that
// stand for themselves and their conjugate count twice.
double packed_energy(const std::vector<float>& a, int64_t stride, int64_t nx, int64_t ny) {
  double e = 0.0;
  for (int64_t y = 0; y < ny; ++y)
    for (int64_t p = 0; p < nx / 2; ++p) {
      const double re = a[y * stride + 2 * p], im = a[y * stride + 2 * p + 1];
      const bool four_reals = p == 0 && (y == 0 || y == ny / 2);
      e += four_reals ? re * re + im * im : 2.0 * (re * re + im * im);
    }
  return e;
}

// Forward then inverse gives the input back for every size class, ny = 1
// and 2 included, with the flag true in both calls or false in both; the
// inverse reuses the forward's tables. Parseval: sum f^2 = sum |F|^2 / (nx ny).
TEST_F(FourierInverse2D, ForwardThenInverseGivesTheInputBack) {
  const int32_t sizes[][2] = {{2, 1}, {2, 2},  {4, 4},   {8, 2},  {2, 8},   {16, 8},   {32, 16},
                              {8, 32}, {64, 1}, {4, 64}, {128, 4}, {16, 128}, {64, 64}, {512, 2}};
  for (const auto& s : sizes)
    for (bool natural : {true, false}) {
      const int32_t nx = s[0], ny = s[1];
      SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny) + (natural ? " natural" : " bit-reversed"));
      const DIM_RECORD dim{nx + 2, ny + 1};
      const std::vector<float> input = noise(static_cast<std::size_t>(dim.x) * dim.y, 17u * nx + ny);
      std::vector<float> a = input, xt(2 * nx), yt(2 * ny);
      bool ready = false;
      int32_t status = STATUS_GOOD;
      MA_2DFRFFT(dim, DIM_RECORD{nx, ny}, ny, natural, ready, xt.data(), yt.data(), a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      double energy = 0.0;
      for (int32_t y = 0; y < ny; ++y)
        for (int32_t x = 0; x < nx; ++x) energy += static_cast<double>(input[y * dim.x + x]) * input[y * dim.x + x];
      EXPECT_NEAR(packed_energy(a, dim.x, nx, ny) / (nx * ny), energy, 1e-5 * energy);

      const std::vector<float> x_table = xt, y_table = yt;
      MA_2DIHFFT(dim, DIM_RECORD{nx, ny}, natural, ready, xt.data(), yt.data(), a.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      EXPECT_TRUE(ready);
      EXPECT_EQ(xt, x_table);
      EXPECT_EQ(yt, y_table);
      for (std::size_t i = 0; i < a.size(); ++i) {
        const bool in_block = static_cast<int32_t>(i % dim.x) < nx && static_cast<int32_t>(i / dim.x) < ny;
        if (in_block)
          EXPECT_NEAR(a[i], input[i], 2e-6 * (halvings(nx) + halvings(ny) + 1)) << i;
        else
          EXPECT_EQ(a[i], input[i]) << i;
      }
    }
}

// The inverse on its own (tables not ready) against the direct sum of a
// spectrum taken from the forward direct transform of a random image; for
// ny >= nx the x table is copied out of the y table.
TEST_F(FourierInverse2D, StandsAloneAndFillsItsTables) {
  for (const auto& s : {std::array<int32_t, 2>{8, 32}, std::array<int32_t, 2>{32, 8}}) {
    const int32_t nx = s[0], ny = s[1];
    const std::vector<float> image = noise(static_cast<std::size_t>(nx) * ny, 77u);
    const std::vector<double> spectrum = packed(dft2(image, nx, nx, ny), nx, ny);
    std::vector<float> a(spectrum.begin(), spectrum.end()), xt(2 * nx, 0.0f), yt(2 * ny, 0.0f);
    bool ready = false;
    int32_t status = STATUS_GOOD;
    MA_2DIHFFT(DIM_RECORD{nx, ny}, DIM_RECORD{nx, ny}, true, ready, xt.data(), yt.data(), a.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], image[i], 1e-5) << nx << " " << i;
    if (ny >= nx) {
      for (int32_t j = 0; j < nx; ++j) EXPECT_EQ(xt[2 * j + 1], yt[2 * j * (ny / nx) + 1]);
    }
    std::vector<float> expect(2 * nx);
    MA_EXPNT(2 * nx, 2 * nx, 16, expect.data(), status);
    for (int32_t i = 0; i < 2 * nx; ++i) EXPECT_NEAR(xt[i], expect[i], 1e-6);
  }
}

// Rows longer than 2^19 are transformed too: the passes generate their
// index orders for any length.
TEST_F(FourierInverse2D, LongRowsComeBack) {
  const int32_t nx = 1 << 20;
  const std::vector<float> input = noise(nx, 3u);
  std::vector<float> a = input, xt(2 * nx), yt(2);
  bool ready = false;
  int32_t status = STATUS_GOOD;
  MA_2DFRFFT(DIM_RECORD{nx, 1}, DIM_RECORD{nx, 1}, 1, true, ready, xt.data(), yt.data(), a.data(), status);
  double sum = 0.0;
  for (float f : input) sum += f;
  EXPECT_NEAR(a[0], sum, 1e-2);
  MA_2DIHFFT(DIM_RECORD{nx, 1}, DIM_RECORD{nx, 1}, true, ready, xt.data(), yt.data(), a.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  double worst = 0.0;
  for (int32_t i = 0; i < nx; ++i) worst = std::max(worst, static_cast<double>(std::fabs(a[i] - input[i])));
  EXPECT_LT(worst, 5e-5);
}

TEST_F(FourierInverse2D, SimpleSpectra) {
  // nx ny in the real slot of pair 0 of row 0 alone comes back as 1
  // everywhere; the transform of a single 1 at (0, 0) comes back as it.
  const int32_t nx = 16, ny = 8;
  std::vector<float> a(nx * ny, 0.0f), xt(2 * nx), yt(2 * ny);
  a[0] = nx * ny;
  bool ready = false;
  int32_t status = STATUS_GOOD;
  MA_2DIHFFT(DIM_RECORD{nx, ny}, DIM_RECORD{nx, ny}, true, ready, xt.data(), yt.data(), a.data(), status);
  for (float v : a) EXPECT_NEAR(v, 1.0f, 1e-6);
  std::vector<float> b(nx * ny, 0.0f);
  for (int32_t y = 0; y < ny; ++y)
    for (int32_t p = 0; p < nx / 2; ++p) b[y * nx + 2 * p] = 1.0f;
  b[1] = 1.0f;
  b[(ny / 2) * nx + 1] = 1.0f;
  MA_2DIHFFT(DIM_RECORD{nx, ny}, DIM_RECORD{nx, ny}, true, ready, xt.data(), yt.data(), b.data(), status);
  for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], i == 0 ? 1.0f : 0.0f, 1e-6) << i;
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(FourierInverse2D, BadSizesLeaveEverythingAlone) {
  struct Case {
    DIM_RECORD dim, size;
    int32_t status;
  };
  const Case cases[] = {{{16, 16}, {12, 12}, 20026}, {{16, 16}, {12, 16}, 20025}, {{16, 16}, {1, 8}, 20025},
                        {{16, 16}, {16, -2}, 20026}, {{16, 16}, {32, 16}, 20049}, {{16, 16}, {16, 32}, 20050},
                        {{16, 16}, {0, 16}, 20049},  {{16, 0}, {16, 16}, 20002}};
  for (const Case& c : cases) {
    std::vector<float> a(256, 2.5f), xt(64, 7.0f), yt(64, 7.0f);
    bool ready = false;
    int32_t status = STATUS_GOOD;
    {
      ConsoleCapture console;
      MA_2DIHFFT(c.dim, c.size, true, ready, xt.data(), yt.data(), a.data(), status);
    }
    EXPECT_EQ(status, c.status) << c.size.x << " x " << c.size.y;
    EXPECT_EQ(position(), "Subroutine MA_2DIHFFT V0.2");
    EXPECT_FALSE(ready);
    EXPECT_EQ(a, std::vector<float>(256, 2.5f));
    EXPECT_EQ(yt, std::vector<float>(64, 7.0f));
    IO_STATUS_RESET(status);
  }
  std::vector<float> a(24, 1.0f), t(24, 0.0f);
  int32_t status = STATUS_GOOD;
  MA_IROWFFT(DIM_RECORD{2, 12}, DIM_RECORD{2, 12}, true, t.data(), a.data(), status);
  EXPECT_EQ(status, 20026);
  EXPECT_EQ(position(), "Subroutine MA_IROWFFT V0.2");
  EXPECT_EQ(a, std::vector<float>(24, 1.0f));
}

}  // namespace
}  // namespace talvo::test::fourier_inverse_2d_test
