#include "maths/fitting/spot_centre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "function_fixture.h"

using namespace talvo;

namespace spot_centre_test {
namespace {

class SpotCentre : public talvo::test::FunctionTest {};

// A synthetic spot: a Gaussian of width 1.5 pixels centred at (cx, cy) in
// pixel coordinates on a small background.
std::vector<float> spot_image(int nx, int ny, float cx, float cy) {
  std::vector<float> a(static_cast<std::size_t>(nx * ny));
  for (int y = 1; y <= ny; ++y)
    for (int x = 1; x <= nx; ++x) {
      const float dx = x - 0.5f - cx, dy = y - 0.5f - cy;
      a[static_cast<std::size_t>((y - 1) * nx + x - 1)] = 2.0f + 100.0f * std::exp(-(dx * dx + dy * dy) / 4.5f);
    }
  return a;
}

TEST_F(SpotCentre, CoarseCentreOfASyntheticSpot) {
  const DIM_RECORD dim{40, 30};
  const std::vector<float> data = spot_image(40, 30, 23.5f, 11.5f);  // centre of pixel (24, 12)
  // A 5 x 5 template of the same shape.
  std::vector<float> t(25);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) t[j * 5 + i] = std::exp(-((i - 2) * (i - 2) + (j - 2) * (j - 2)) / 4.5f);
  int32_t bx = 0, by = 0;
  MA_CENTRE(dim, {1, 1, 40, 30}, data.data(), 5, 5, 5, 5, t.data(), {3, 3, 38, 28}, bx, by, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(bx, 24);
  EXPECT_EQ(by, 12);
}

TEST_F(SpotCentre, CentreScanOrderAndClipping) {
  // Box 1 x 1 of weight 1: the largest value, the first of equals in scan
  // order (rows from the lowest y).
  const DIM_RECORD dim{4, 3};
  const std::vector<float> data{0, 9, 0, 0, 0, 0, 0, 9, 1, 1, 1, 1};
  const std::vector<float> one{1.0f};
  int32_t bx = -1, by = -1;
  MA_CENTRE(dim, {1, 1, 4, 3}, data.data(), 1, 1, 1, 1, one.data(), {1, 1, 4, 3}, bx, by, status);
  EXPECT_EQ(bx, 2);
  EXPECT_EQ(by, 1);
  // All data negative: a candidate outside the data region scores 0.0 and
  // wins.
  const std::vector<float> negative(12, -1.0f);
  MA_CENTRE(dim, {1, 1, 2, 3}, negative.data(), 1, 1, 1, 1, one.data(), {1, 1, 4, 3}, bx, by, status);
  EXPECT_EQ(bx, 3);
  EXPECT_EQ(by, 1);
  // An empty search region leaves the outputs.
  MA_CENTRE(dim, {1, 1, 4, 3}, data.data(), 1, 1, 1, 1, one.data(), {3, 1, 2, 3}, bx, by, status);
  EXPECT_EQ(bx, 3);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(SpotCentre, SubPixelRefinement) {
  // Spot centred at pixel coordinates (20.25, 14.75); a grid of 4
  // sub-positions per pixel, sub-position s covering (s - 1)/4 to s/4. A
  // template of 17 x 17 sub-positions (about 4 x 4 pixels) of the spot's
  // shape.
  const DIM_RECORD dim{40, 30};
  const std::vector<float> data = spot_image(40, 30, 20.25f, 14.75f);
  const int n = 17;
  std::vector<float> t(n * n);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const float dx = (c - 8) / 4.0f, dy = (r - 8) / 4.0f;
      t[r * n + c] = std::exp(-(dx * dx + dy * dy) / 4.5f);
    }
  // Start at the centre of pixel (19, 16), i.e. sub-positions (74, 62).
  int32_t x = 74, y = 62;
  bool converged = false;
  float best = 0.0f;
  MA_BESTCENTRE(dim, {1, 1, 40, 30}, data.data(), n, n, n, n, 4, 4, t.data(), 20, 20, x, y, converged, best, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(converged);
  // Sub-position s has its centre at pixel coordinate (s - 0.5)/4.
  // The template's centre sub-position sits over the spot's centre, to
  // within one sub-position (a quarter pixel).
  EXPECT_NEAR((x - 0.5f) / 4.0f, 20.25f, 0.25f) << x;
  EXPECT_NEAR((y - 0.5f) / 4.0f, 14.75f, 0.25f) << y;
  const int32_t found_x = x, found_y = y;

  // Started on the maximum it stays there.
  MA_BESTCENTRE(dim, {1, 1, 40, 30}, data.data(), n, n, n, n, 4, 4, t.data(), 20, 20, x, y, converged, best, status);
  EXPECT_TRUE(converged);
  EXPECT_EQ(x, found_x);
  EXPECT_EQ(y, found_y);

  // Shift limits of 0: not converged after the first move.
  x = 74, y = 62;
  MA_BESTCENTRE(dim, {1, 1, 40, 30}, data.data(), n, n, n, n, 4, 4, t.data(), 0, 0, x, y, converged, best, status);
  EXPECT_FALSE(converged);
  EXPECT_EQ(std::abs(x - 74) + std::abs(y - 62) > 0, true);
  EXPECT_LE(std::abs(x - 74), 1);
}

TEST_F(SpotCentre, PixelHillClimbAlongX) {
  // sx = sy = 1 is a hill climb on pixels. A ridge rising along x: the
  // climb must follow it to its top at x = 15, not stop after a step in x.
  const DIM_RECORD dim{20, 5};
  std::vector<float> data(100, 0.0f);
  for (int x = 1; x <= 20; ++x) data[2 * 20 + x - 1] = static_cast<float>(x <= 15 ? x : 30 - x);
  const std::vector<float> one{1.0f};
  int32_t x = 3, y = 3;
  bool converged = false;
  float best = 0.0f;
  MA_BESTCENTRE(dim, {1, 1, 20, 5}, data.data(), 1, 1, 1, 1, 1, 1, one.data(), 50, 50, x, y, converged, best, status);
  EXPECT_TRUE(converged);
  EXPECT_EQ(x, 15);
  EXPECT_EQ(y, 3);
  EXPECT_EQ(best, 15.0f);
}

TEST_F(SpotCentre, ArgumentChecks) {
  const DIM_RECORD dim{4, 4};
  const std::vector<float> data(16, 1.0f), t(9, 1.0f);
  struct Case {
    int32_t tx, ty, bx, by, sx, sy, expected;
  };
  for (const Case c : {Case{0, 3, 1, 1, 1, 1, 20001}, Case{3, 0, 1, 1, 1, 1, 20002}, Case{3, 3, 4, 1, 1, 1, 20005},
                       Case{3, 3, 3, 0, 1, 1, 20006}, Case{3, 3, 3, 3, 0, 1, 20017}, Case{3, 3, 3, 3, 1, 0, 20018}}) {
    IO_STATUS_RESET(status);
    int32_t x = 5, y = 5;
    bool converged = true;
    float best = 7.0f;
    MA_BESTCENTRE(dim, {1, 1, 4, 4}, data.data(), c.tx, c.ty, c.bx, c.by, c.sx, c.sy, t.data(), 2, 2, x, y, converged,
                  best, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(best, 7.0f);
  }
  // The centre scan checks its box against the template too.
  IO_STATUS_RESET(status);
  int32_t bx = 0, by = 0;
  MA_CENTRE(dim, {1, 1, 4, 4}, data.data(), 3, 3, 4, 3, t.data(), {1, 1, 4, 4}, bx, by, status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_CENTRE V0.1");
  // An argument failure wins over a bad data region.
  IO_STATUS_RESET(status);
  talvo::test::ConsoleCapture console;
  MA_CENTRE(dim, {1, 1, 5, 4}, data.data(), 0, 3, 1, 1, t.data(), {1, 1, 4, 4}, bx, by, status);
  EXPECT_EQ(status, 20001);
  IO_STATUS_RESET(status);
  MA_CENTRE(dim, {1, 1, 5, 4}, data.data(), 3, 3, 1, 1, t.data(), {1, 1, 4, 4}, bx, by, status);
  EXPECT_EQ(status, 20005);
}

}  // namespace
}  // namespace spot_centre_test
