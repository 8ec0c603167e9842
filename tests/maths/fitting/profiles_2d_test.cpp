#include "maths/fitting/profiles_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "function_fixture.h"
#include "maths/fitting/profiles_1d.h"

using namespace talvo;

namespace profiles_2d_test {
namespace {

class Profiles2D : public talvo::test::FunctionTest {};

// An image of nx x ny pixels with pixel-centre axes scaled by step about
// origin, filled with a background value.
struct Image {
  DIM_RECORD dim;
  REGION_RECORD all;
  std::vector<float> x_axis, y_axis, data;
  Image(int nx, int ny, float fill = 0.0f, float x0 = 0.0f, float xstep = 1.0f, float y0 = 0.0f, float ystep = 1.0f)
      : dim{nx, ny}, all{1, 1, nx, ny}, data(static_cast<std::size_t>(nx * ny), fill) {
    for (int i = 1; i <= nx; ++i) x_axis.push_back(x0 + xstep * (static_cast<float>(i) - 0.5f));
    for (int j = 1; j <= ny; ++j) y_axis.push_back(y0 + ystep * (static_cast<float>(j) - 0.5f));
  }
  float& at(int x, int y) { return data[static_cast<std::size_t>((y - 1) * dim.x + (x - 1))]; }
};

double rotated_gaussian(double dx, double dy, double s1, double s2, double angle) {
  const double u = (dx * std::cos(angle) + dy * std::sin(angle)) / s1;
  const double v = (-dx * std::sin(angle) + dy * std::cos(angle)) / s2;
  return std::exp(-(u * u + v * v) / 2.0);
}

TEST_F(Profiles2D, PixelGaussianNearCentre) {
  Image im(100, 100);
  MA_2GAUSSIAN(im.dim, im.all, 1.0f, 50.0f, 50.0f, 2.0f, 2.0f, 0.0f, 4.0f, 1, im.data.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  const float g = MA_GAUSSIAN(0.25f, 1, status);
  for (const auto& [x, y] : {std::pair{50, 50}, {51, 50}, {50, 51}, {51, 51}}) EXPECT_EQ(im.at(x, y), g * g);
  EXPECT_EQ(im.at(20, 20), 0.0f);
}

TEST_F(Profiles2D, RotatedGaussianAgainstFormula) {
  // With a cut-off of 6 the truncated tail is below 2e-8, so the whole
  // image follows the formula; the orientation of the first axis is
  // measured from +x towards +y.
  struct Case {
    float cx, cy, s1, s2, angle;
  };
  for (const Case c : {Case{20.3f, 15.8f, 3.0f, 1.5f, 0.5f}, Case{10.0f, 25.0f, 1.0f, 2.5f, -1.2f},
                       Case{2.0f, 3.0f, 2.0f, 2.0f, 0.0f}}) {
    Image im(40, 32, 1.0f);
    MA_2GAUSSIAN(im.dim, im.all, 2.0f, c.cx, c.cy, c.s1, c.s2, c.angle, 6.0f, 9, im.data.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 32; ++y)
      for (int x = 1; x <= 40; ++x)
        ASSERT_NEAR(im.at(x, y), 1.0 + 2.0 * rotated_gaussian(x - 0.5 - c.cx, y - 0.5 - c.cy, c.s1, c.s2, c.angle),
                    2e-6)
            << x << "," << y;
  }
  // A quarter turn exchanges the two widths.
  Image a(40, 40), b(40, 40);
  MA_2GAUSSIAN(a.dim, a.all, 1.0f, 20.0f, 20.0f, 3.0f, 1.5f, 1.5707964f, 6.0f, 9, a.data.data(), status);
  MA_2GAUSSIAN(b.dim, b.all, 1.0f, 20.0f, 20.0f, 1.5f, 3.0f, 0.0f, 6.0f, 9, b.data.data(), status);
  for (std::size_t i = 0; i < a.data.size(); ++i) ASSERT_NEAR(a.data[i], b.data[i], 1e-6) << i;
}

TEST_F(Profiles2D, CutOffIsARectangleOfTheRotatedFrame) {
  // u = 1.5, v = 1.9 is inside a cut-off of 2; u = 2.1, v = 0 is not.
  Image a(20, 20);
  MA_2GAUSSIAN(a.dim, a.all, 1.0f, 10.0f, 10.0f, 1.0f, 0.5f / 1.9f, 0.0f, 2.0f, 9, a.data.data(), status);
  EXPECT_NEAR(a.at(12, 11), std::exp(-(1.5 * 1.5 + 1.9 * 1.9) / 2.0), 1e-6);
  Image b(20, 20);
  MA_2GAUSSIAN(b.dim, b.all, 1.0f, 10.0f, 10.5f, 2.5f / 2.1f, 1.0f, 0.0f, 2.0f, 9, b.data.data(), status);
  EXPECT_GT(b.at(12, 11), 0.0f);
  EXPECT_EQ(b.at(13, 11), 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Profiles2D, DataCoordinateGaussian) {
  // Axes equal to the pixel centres give the pixel-coordinate Gaussian.
  Image a(30, 30), b(30, 30);
  MA_2DGAUSSIAN(a.dim, a.all, a.x_axis.data(), a.y_axis.data(), 3.0f, 12.3f, 17.6f, 2.0f, 1.2f, 0.7f, 4.0f, 1,
                a.data.data(), status);
  MA_2GAUSSIAN(b.dim, b.all, 3.0f, 12.3f, 17.6f, 2.0f, 1.2f, 0.7f, 4.0f, 1, b.data.data(), status);
  EXPECT_EQ(a.data, b.data);

  // Scaled axes: the Gaussian is evaluated at each pixel's axis values, and
  // only inside the region.
  Image c(40, 30, 0.0f, 100.0f, 2.0f, -5.0f, 0.5f);
  const REGION_RECORD region{3, 2, 38, 29};
  MA_2DGAUSSIAN(c.dim, region, c.x_axis.data(), c.y_axis.data(), 1.0f, 140.0f, 2.0f, 8.0f, 2.0f, 0.3f, 6.0f, 9,
                c.data.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 30; ++y)
    for (int x = 1; x <= 40; ++x) {
      const bool inside = x >= 3 && x <= 38 && y >= 2 && y <= 29;
      const double expected =
          inside ? rotated_gaussian(c.x_axis[x - 1] - 140.0, c.y_axis[y - 1] - 2.0, 8.0, 2.0, 0.3) : 0.0;
      ASSERT_NEAR(c.at(x, y), expected, 2e-6) << x << "," << y;
    }
}

TEST_F(Profiles2D, GaussianChecks) {
  Image im(10, 10, 0.5f);
  const REGION_RECORD wide{1, 1, 11, 10};
  {
    talvo::test::ConsoleCapture console;
    MA_2GAUSSIAN(im.dim, wide, 1.0f, 5.0f, 5.0f, 1.0f, 1.0f, 0.0f, 4.0f, 1, im.data.data(), status);
    EXPECT_EQ(status, 20005);
    EXPECT_EQ(position(), "Subroutine MA_2GAUSSIAN V0.2");
    IO_STATUS_RESET(status);
    // A bad width wins over the bad region.
    MA_2DGAUSSIAN(im.dim, wide, im.x_axis.data(), im.y_axis.data(), 1.0f, 5.0f, 5.0f, 0.0f, 1.0f, 0.0f, 4.0f, 1,
                  im.data.data(), status);
    EXPECT_EQ(status, 20021);
    EXPECT_NE(console.text().find("IO_REGION_CHECK: roi%x_end =       11"), std::string::npos);
  }
  IO_STATUS_RESET(status);
  MA_2GAUSSIAN(im.dim, im.all, 1.0f, 5.0f, 5.0f, 1.0f, 1.0f, 0.0f, -4.0f, 1, im.data.data(), status);
  EXPECT_EQ(status, 20021);
  IO_STATUS_RESET(status);
  MA_2GAUSSIAN(im.dim, im.all, 1.0f, 5.0f, 5.0f, 1.0f, 1.0f, 0.0f, 4.0f, 2, im.data.data(), status);
  EXPECT_EQ(status, 20017);
  EXPECT_EQ(im.data, std::vector<float>(100, 0.5f));
}

// The polar Gaussian by its formula, with the same single-precision angle
// arithmetic.
double polar_formula(float dx, float dy, float r0, float theta0, float rs, float as, float cut) {
  const float r = std::sqrt(dx * dx + dy * dy);
  const float theta = r == 0.0f ? 0.0f : std::atan2(dy, dx);
  double dtheta = theta - theta0;
  while (dtheta > M_PI) dtheta -= 2 * M_PI;
  while (dtheta < -M_PI) dtheta += 2 * M_PI;
  const double s = std::pow((r - r0) / rs, 2) + std::pow(dtheta / as, 2);
  return s <= double{cut} * cut ? std::exp(-s / 2) : 0.0;
}

TEST_F(Profiles2D, PolarGaussianCoversItsWholeSector) {
  // Every pixel that the formula reaches is filled, whatever part of the
  // bounding box or of the inner block it lies in.
  struct Case {
    const char* what;
    float px, py, rs, as;
  };
  const float cx = 40.0f, cy = 36.0f;
  const Case cases[] = {
      // Angle 0.1 with +-2 radians: the sector crosses the direction 3 pi / 2.
      {"crossing 3pi/2", cx + 20.0f * std::cos(0.1f), cy + 20.0f * std::sin(0.1f), 0.5f, 1.0f / 3.0f},
      // A narrow ring all round: the inner block is skipped.
      {"ring", cx, cy + 25.0f, 0.6f, 2.0f},
      // The inner radius is negative: no inner block.
      {"negative inner radius", cx - 3.0f, cy - 2.0f, 2.0f, 0.3f},
      {"peak at the centre", cx, cy, 3.0f, 0.5f},
  };
  for (const Case& c : cases) {
    Image im(80, 72, 0.0f);
    MA_2DPOLARGAU(im.dim, im.all, im.x_axis.data(), im.y_axis.data(), 1.0f, c.px, c.py, cx, cy, c.rs, c.as, 6.0f, 9,
                  im.data.data(), status);
    ASSERT_EQ(status, STATUS_GOOD) << c.what;
    const float r0 = std::sqrt((c.px - cx) * (c.px - cx) + (c.py - cy) * (c.py - cy));
    float theta0 = r0 == 0.0f ? 0.0f : std::atan2(c.py - cy, c.px - cx);
    if (theta0 < 0.0f) theta0 += 6.2831853f;
    double total = 0.0;
    for (int y = 1; y <= 72; ++y)
      for (int x = 1; x <= 80; ++x) {
        const double expected = polar_formula(im.x_axis[x - 1] - cx, im.y_axis[y - 1] - cy, r0, theta0, c.rs, c.as, 6.0f);
        ASSERT_NEAR(im.at(x, y), expected, 1e-6) << c.what << " " << x << "," << y;
        total += expected;
      }
    EXPECT_GT(total, 1.0) << c.what;
  }
  // The crossing case reaches below the centre by the outer radius.
  Image im(80, 72, 0.0f);
  MA_2DPOLARGAU(im.dim, im.all, im.x_axis.data(), im.y_axis.data(), 1.0f, cx + 20.0f, cy, cx, cy, 0.5f, 0.5f, 4.0f, 1,
                im.data.data(), status);
  EXPECT_GT(im.at(41, 36 - 19), 0.0f);
}

TEST_F(Profiles2D, PolarGaussianModesAndLimits) {
  const float cx = 30.0f, cy = 30.0f;
  Image exact(60, 60), table(60, 60), nearest(60, 60);
  MA_2DPOLARGAU(exact.dim, exact.all, exact.x_axis.data(), exact.y_axis.data(), 2.0f, cx + 12, cy + 5, cx, cy, 1.5f,
                0.2f, 4.0f, 9, exact.data.data(), status);
  MA_2DPOLARGAU(table.dim, table.all, table.x_axis.data(), table.y_axis.data(), 2.0f, cx + 12, cy + 5, cx, cy, 1.5f,
                0.2f, 4.0f, 1, table.data.data(), status);
  MA_2DPOLARGAU(nearest.dim, nearest.all, nearest.x_axis.data(), nearest.y_axis.data(), 2.0f, cx + 12, cy + 5, cx, cy,
                1.5f, 0.2f, 4.0f, 0, nearest.data.data(), status);
  for (std::size_t i = 0; i < exact.data.size(); ++i) {
    EXPECT_NEAR(table.data[i], exact.data[i], 2.0 * 8e-5);
    EXPECT_NEAR(nearest.data[i], exact.data[i], 2.0 * 0.0125);
  }
  // A cut-off above 6 behaves as 6.
  Image ten(60, 60), six(60, 60);
  MA_2DPOLARGAU(ten.dim, ten.all, ten.x_axis.data(), ten.y_axis.data(), 1.0f, cx + 10, cy, cx, cy, 1.0f, 0.3f, 10.0f,
                9, ten.data.data(), status);
  MA_2DPOLARGAU(six.dim, six.all, six.x_axis.data(), six.y_axis.data(), 1.0f, cx + 10, cy, cx, cy, 1.0f, 0.3f, 6.0f,
                9, six.data.data(), status);
  EXPECT_EQ(ten.data, six.data);
  // A zero width adds nothing and leaves the status good.
  Image none(60, 60);
  MA_2DPOLARGAU(none.dim, none.all, none.x_axis.data(), none.y_axis.data(), 1.0f, cx + 10, cy, cx, cy, 1.0f, 0.0f,
                4.0f, 1, none.data.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(none.data, std::vector<float>(3600, 0.0f));
  MA_2DPOLARGAU(none.dim, none.all, none.x_axis.data(), none.y_axis.data(), 1.0f, cx + 10, cy, cx, cy, -1.0f, 0.1f,
                4.0f, 1, none.data.data(), status);
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(position(), "Subroutine MA_2DPOLARGAU V0.4");
}

TEST_F(Profiles2D, RadialTableProfile) {
  const std::vector<float> t{10, 20, 30, 40, -1};
  // Centre on the centre of pixel (6, 6); radius in bins of 1 pixel.
  Image one(12, 12, 1.0f), zero(12, 12, 1.0f), wide(12, 12, 0.0f);
  MA_SYMFUN(1.0f, 5, 4, t.data(), 5.5f, 5.5f, 1, 1.0f, 1.0f, one.dim, one.all, one.data.data(), status);
  MA_SYMFUN(1.0f, 5, 4, t.data(), 5.5f, 5.5f, 0, 1.0f, 1.0f, zero.dim, zero.all, zero.data.data(), status);
  MA_SYMFUN(1.0f, 5, 4, t.data(), 5.5f, 5.5f, 1, 2.0f, 1.0f, wide.dim, wide.all, wide.data.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(one.at(6, 6), 11.0f);   // T(1) at the centre
  EXPECT_EQ(one.at(7, 6), 16.0f);   // (T(1) + T(2)) / 2 at one bin
  EXPECT_EQ(one.at(6, 8), 26.0f);   // (T(2) + T(3)) / 2 at two bins
  EXPECT_EQ(one.at(12, 6), 41.0f);  // T(n) beyond n - 0.5 bins
  EXPECT_EQ(zero.at(7, 6), 21.0f);  // mode 0: the rounded radius plus one
  EXPECT_EQ(zero.at(12, 12), 41.0f);
  EXPECT_EQ(wide.at(7, 6), 25.0f);  // the x pixel size doubles the radius

  const Image before(12, 12, 1.0f);
  struct Case {
    int32_t declared, n;
    float bin;
    int32_t mode, expected;
  };
  for (const Case c : {Case{0, 0, 1.0f, 1, 20001}, Case{5, 6, 1.0f, 1, 20005}, Case{5, 0, 1.0f, 1, 20005},
                       Case{5, 4, 0.0f, 1, 20021}, Case{5, 4, 1.0f, 9, 20017}}) {
    Image im(12, 12, 1.0f);
    IO_STATUS_RESET(status);
    MA_SYMFUN(c.bin, c.declared, c.n, t.data(), 5.5f, 5.5f, c.mode, 1.0f, 1.0f, im.dim, im.all, im.data.data(), status);
    EXPECT_EQ(status, c.expected) << c.declared << " " << c.n << " " << c.mode;
    EXPECT_EQ(im.data, before.data);
  }
}

}  // namespace
}  // namespace profiles_2d_test
