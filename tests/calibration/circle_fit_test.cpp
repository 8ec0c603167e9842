/*
 * Checks the least-squares fits of a circle and of an ellipse to lists of coordinates. Points
 * computed on a known curve must give back its centre and radii, and its angle where it has one.
 * Both routines take the array size, the number of points and the two coordinate arrays, and
 * report through status. The outputs count only when that is good, so the failure tests fill them
 * with 7 beforehand and look for it afterwards.
 */
#include "calibration/beam_centre/circle_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/capture.h"

using namespace talvo;

namespace circle_fit_test {
namespace {

class CircleFitTest : public test::FreshRun {};

// n points on an ellipse about (cx, cy) with radii a (along angle) and b.
void ellipse_points(int n, float cx, float cy, float a, float b, float angle, std::vector<float>& x,
                    std::vector<float>& y) {
  // Cleared first, so that a test can use the same vectors for a second curve.
  x.clear();
  y.clear();
  for (int i = 0; i < n; ++i) {
    // The offset of 0.3 keeps the points off the ends of both axes, so the radii have to come from
    // the fit and can't be read off a single point. With n = 30 the first angle is about 0.063
    // radians.
    const double t = 2.0 * M_PI * (i + 0.3) / n;
    const double u = a * std::cos(t);
    const double v = b * std::sin(t);
    // u runs along the axis of radius a and v along that of radius b. The pair is turned by angle
    // and then moved to the centre.
    x.push_back(static_cast<float>(cx + u * std::cos(angle) - v * std::sin(angle)));
    y.push_back(static_cast<float>(cy + u * std::sin(angle) + v * std::cos(angle)));
  }
}

TEST_F(CircleFitTest, ThreePointsGiveTheirCircle) {
  // The right, top and left points of a circle about (0.1, 0.1) with radius 0.05.
  const float x[3] = {0.15f, 0.1f, 0.05f};
  const float y[3] = {0.1f, 0.15f, 0.1f};
  float xc = 0, yc = 0, r = 0, err = -1;
  TVO_LSQCIRCLE(3, 3, x, y, xc, yc, r, err, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(xc, 0.1f, 1e-5f);
  EXPECT_NEAR(yc, 0.1f, 1e-5f);
  EXPECT_NEAR(r, 0.05f, 1e-5f);
  // Three points fix a circle completely, and the error is then near zero, not the marker for an
  // undetermined one. The start value of -1 shows that it was written.
  EXPECT_NEAR(err, 0.0f, 1e-5f);
}

TEST_F(CircleFitTest, CountChecksGiveTheirCodesAndLeaveOutputs) {
  // The arrays are long enough for the largest count tried, 721, so that case is refused for its
  // count and not for a short array.
  const std::vector<float> x(800, 0.1f), y(800, 0.2f);
  struct Case {
    int32_t max, n;
    bool ellipse;
    int32_t code;
  };
  // A maximum of 0 gives 110001 in both fits, even though the count is then also above the
  // maximum. Otherwise too few points, more points than the maximum, or 721 points give 110005 for
  // the circle and 110017 for the ellipse. The circle accepts 3 points and the ellipse 5, as other
  // tests here show.
  const Case cases[] = {{0, 3, false, 110001}, {10, 2, false, 110005}, {2, 3, false, 110005},
                        {800, 721, false, 110005}, {10, 4, true, 110017}, {0, 6, true, 110001},
                        {5, 6, true, 110017}, {800, 721, true, 110017}};
  for (const auto& c : cases) {
    int32_t s = STATUS_GOOD;
    float xc = 7, yc = 7, r1 = 7, r2 = 7, a = 7, err = 7;
    if (c.ellipse)
      TVO_LSQELLIPSE(c.max, c.n, x.data(), y.data(), xc, yc, r1, r2, a, err, s);
    else
      TVO_LSQCIRCLE(c.max, c.n, x.data(), y.data(), xc, yc, r1, err, s);
    EXPECT_EQ(s, c.code) << c.max << " " << c.n;
    EXPECT_EQ(xc, 7.0f);
    EXPECT_EQ(r1, 7.0f);
    EXPECT_EQ(err, 7.0f);
    IO_STATUS_RESET(s);
  }
}

TEST_F(CircleFitTest, EllipseWithVerticalLongAxis) {
  std::vector<float> x, y;
  ellipse_points(24, 0.06f, 0.05f, 0.03f, 0.04f, 0.0f, x, y);  // longer along Y
  float xc, yc, r1, r2, angle, err;
  TVO_LSQELLIPSE(24, 24, x.data(), y.data(), xc, yc, r1, r2, angle, err, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(xc, 0.06f, 1e-5f);
  EXPECT_NEAR(yc, 0.05f, 1e-5f);
  // The first radius is the longer one whichever way the ellipse was described: a = 0.03 and b =
  // 0.04 come back as 0.04 and 0.03, with the angle a quarter turn from X.
  EXPECT_NEAR(r1, 0.04f, 1e-5f);
  EXPECT_NEAR(r2, 0.03f, 1e-5f);
  // Angles of plus and minus a quarter turn describe the same axis, so the sign is left open. The
  // next check makes sure that rounding does not carry the angle past the limit.
  EXPECT_NEAR(std::fabs(angle), 1.5707963f, 1e-3f);
  EXPECT_LE(std::fabs(angle), 1.5707963f);
  EXPECT_GE(err, 0.0f);
  EXPECT_LT(err, 1e-5f);
}

TEST_F(CircleFitTest, RotatedEllipseAndCircleGivenToEllipseFit) {
  std::vector<float> x, y;
  ellipse_points(30, 0.1f, 0.12f, 0.05f, 0.045f, 0.4f, x, y);
  float xc, yc, r1, r2, angle, err;
  TVO_LSQELLIPSE(30, 30, x.data(), y.data(), xc, yc, r1, r2, angle, err, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(r1, 0.05f, 1e-5f);
  EXPECT_NEAR(r2, 0.045f, 1e-5f);
  EXPECT_NEAR(angle, 0.4f, 1e-3f);

  ellipse_points(30, 0.1f, 0.12f, 0.05f, 0.05f, 0.0f, x, y);
  TVO_LSQELLIPSE(30, 30, x.data(), y.data(), xc, yc, r1, r2, angle, err, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // With equal radii no direction is the long axis, so the angle is not checked here.
  EXPECT_NEAR(r1, r2, 1e-5f);
  EXPECT_NEAR(r1, 0.05f, 1e-5f);
}

TEST_F(CircleFitTest, ExactlyFivePointsGiveUndeterminedOrZeroError) {
  std::vector<float> x, y;
  ellipse_points(5, 0.1f, 0.1f, 0.05f, 0.04f, 0.3f, x, y);
  x[2] += 0.002f;  // no ellipse passes exactly through these points
  float xc, yc, r1, r2, angle, err;
  TVO_LSQELLIPSE(5, 5, x.data(), y.data(), xc, yc, r1, r2, angle, err, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Five points for five parameters leave no degrees of freedom, so the error is either the
  // undetermined marker or exactly zero.
  EXPECT_TRUE(err == -1.7e38f || err == 0.0f) << err;
}

TEST_F(CircleFitTest, DegenerateCoordinatesNeverGiveNotANumberAsSuccess) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each set pairs with the one at the same index in ys: points on a straight line, a coordinate
  // that is not a number, and six identical points.
  const std::vector<std::vector<float>> xs = {{0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f},
                                              {0.0f, 0.01f, nan, 0.03f, 0.04f, 0.05f},
                                              {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}};
  const std::vector<std::vector<float>> ys = {{0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f},
                                              {0.0f, 0.02f, 0.03f, 0.01f, 0.05f, 0.0f},
                                              {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}};
  for (std::size_t k = 0; k < xs.size(); ++k) {
    for (bool ellipse : {false, true}) {
      test::ConsoleCapture capture;
      int32_t s = STATUS_GOOD;
      float xc = 7, yc = 7, r1 = 7, r2 = 7, a = 7, err = 7;
      if (ellipse)
        TVO_LSQELLIPSE(6, 6, xs[k].data(), ys[k].data(), xc, yc, r1, r2, a, err, s);
      else
        TVO_LSQCIRCLE(6, 6, xs[k].data(), ys[k].data(), xc, yc, r1, err, s);
      capture.text();
      // Either result is allowed for these sets, but success must come with finite values and
      // failure must leave the earlier 7 in place.
      if (s == STATUS_GOOD) {
        EXPECT_TRUE(std::isfinite(xc) && std::isfinite(yc) && std::isfinite(r1) && std::isfinite(err))
            << k << " " << ellipse;
      } else {
        EXPECT_EQ(xc, 7.0f);
        EXPECT_EQ(err, 7.0f);
      }
      IO_STATUS_RESET(s);
    }
  }
}

}  // namespace
}  // namespace circle_fit_test
