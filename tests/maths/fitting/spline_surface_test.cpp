/*
 * Checks bicubic spline evaluation against a surface whose value is known in closed form. Surface
 * supplies knots and coefficients, point_value evaluates them at a single point, and the region
 * test then uses point_value as its reference for a whole array. Where a call is expected to be
 * refused, the outputs hold marker values beforehand, so an unchanged marker shows that nothing
 * was written.
 */
#include "maths/fitting/spline_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace spline_surface_test {
namespace {

class SplineSurface : public talvo::test::FreshRun {};

// Greville abscissae of a cubic knot vector: coefficients equal to them
// reproduce the argument exactly (linear precision).
std::vector<float> greville(const std::vector<float>& t) {
  // A cubic vector of n knots has n - 4 coefficients, hence the bound on i + 4. Each abscissa is
  // the mean of three inner knots: for ty below they are -1, -2/3, 1/3, 4/3 and 2.
  std::vector<float> g;
  for (std::size_t i = 0; i + 4 < t.size(); ++i) g.push_back((t[i + 1] + t[i + 2] + t[i + 3]) / 3.0f);
  return g;
}

// A surface on uneven knots whose coefficients make s(x, y) = x * y + x + 2 y.
struct Surface {
  // The fourfold end knots make the domain 0 to 1 in x and -1 to 2 in y. Eleven knots give 7
  // coefficients in x, nine give 5 in y.
  std::vector<float> tx{0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.5f, 0.8f, 1.0f, 1.0f, 1.0f, 1.0f};
  std::vector<float> ty{-1.0f, -1.0f, -1.0f, -1.0f, 0.0f, 2.0f, 2.0f, 2.0f, 2.0f};
  // Stored with y running fastest: coefficient (i, j), counted from 0, is at c[5 * i + j], 35 in
  // all. The target is linear in x and in y separately, so products of abscissae reproduce it, the
  // x * y term included.
  std::vector<float> c;
  Surface() {
    const std::vector<float> gx = greville(tx);
    const std::vector<float> gy = greville(ty);
    for (float xi : gx)
      for (float yj : gy) c.push_back(xi * yj + xi + 2.0f * yj);
  }
  int nx() const { return static_cast<int>(tx.size()); }
  int ny() const { return static_cast<int>(ty.size()); }
  static float exact(float x, float y) { return x * y + x + 2.0f * y; }
};

// The status goes in as well as out, so a failure from an earlier call carries into this one. The
// marker -999 then comes back unchanged.
float point_value(const Surface& s, float x, float y, int32_t& status) {
  float value = -999.0f;
  MA_CAL_NBCUBSPLINE(s.nx(), s.nx(), s.tx.data(), s.ny(), s.ny(), s.ty.data(), static_cast<int32_t>(s.c.size()),
                     s.c.data(), x, y, value, status);
  return value;
}

TEST_F(SplineSurface, BsplinesOfEveryDegreeSumToOne) {
  const std::vector<float> t{0.0f, 0.1f, 0.25f, 0.3f, 0.5f, 0.55f, 0.7f, 0.8f, 0.9f, 1.0f, 1.2f, 1.3f, 1.5f};
  for (int k = 1; k <= 5; ++k) {
    // Interval l (1-based) with t(l) <= x < t(l+1), k knots on either side.
    const int l = k + 2;
    // The midpoint keeps x off the knots. For k = 1, l is 3 and x is 0.275, between t[2] and t[3];
    // for k = 5, l is 7 and knot l + k = 12 is still within the 13.
    const float x = 0.5f * (t[l - 1] + t[l]);
    float h[6] = {};
    SURFIT_BSPLINE(t.data(), static_cast<int32_t>(t.size()), k, x, l, h);
    double sum = 0.0;
    for (int i = 0; i <= k; ++i) {
      EXPECT_GE(h[i], 0.0f);
      sum += h[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-6) << "degree " << k;
  }
}

TEST_F(SplineSurface, PointValuesReproduceTheSurfaceAndClampOutsideTheDomain) {
  const Surface s;
  struct Case {
    // expect_x and expect_y are the arguments after clamping, equal to x and y inside the domain.
    // The point (1.7, -3) moves to (1, -1), where the surface is -1 + 1 - 2 = -2.
    float x, y, expect_x, expect_y;
  };
  const Case cases[] = {
      {0.0f, -1.0f, 0.0f, -1.0f},                               // lower corner
      {0.3f, 0.0f, 0.3f, 0.0f},                                 // interior knots in both directions
      {0.5f, 1.0f, 0.5f, 1.0f},                                 //
      {0.8f, 2.0f, 0.8f, 2.0f},                                 // last knot in y: the last interval
      {1.0f, 2.0f, 1.0f, 2.0f},                                 // upper corner
      {0.41f, 0.77f, 0.41f, 0.77f}, {-0.5f, 0.5f, 0.0f, 0.5f},  // clamped onto the edges
      {1.7f, -3.0f, 1.0f, -1.0f},   {0.65f, 9.0f, 0.65f, 2.0f},
  };
  for (const Case& c : cases) {
    const float v = point_value(s, c.x, c.y, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NEAR(v, Surface::exact(c.expect_x, c.expect_y), 2e-6f) << c.x << ", " << c.y;
  }
}

TEST_F(SplineSurface, SinglePatchOfEightKnots) {
  // No interior knot: one bicubic patch of 16 coefficients. Coefficients of
  // 1 give 1 everywhere (the B-splines sum to one).
  const std::vector<float> t{2.0f, 2.0f, 2.0f, 2.0f, 5.0f, 5.0f, 5.0f, 5.0f};
  const std::vector<float> c(16, 1.0f);
  for (float x : {2.0f, 3.3f, 5.0f}) {
    float v = 0.0f;
    MA_CAL_NBCUBSPLINE(8, 8, t.data(), 8, 8, t.data(), 16, c.data(), x, 4.0f, v, status);
    EXPECT_NEAR(v, 1.0f, 1e-6f);
  }
  // One check after the loop is enough, since a bad status from an earlier x is not cleared by
  // later calls.
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(SplineSurface, RegionValuesAgreeWithPointValues) {
  const Surface s;
  // A 7 x 6 array; region columns 2..6, rows 2..5. Coordinates ascend with
  // some equal neighbours and run past both ends of the domain.
  const int32_t mx = 7, my = 6;
  const std::vector<float> xc{-9.0f, -0.2f, 0.3f, 0.3f, 0.61f, 1.0f, 9.0f};
  const std::vector<float> yc{-9.0f, -1.0f, 0.0f, 0.7f, 2.5f, 9.0f};
  std::vector<float> data(mx * my, 42.0f);
  std::vector<float> xw(4 * mx), yw(4 * my);
  std::vector<int32_t> xi(mx), yi(my);
  // The order is x_start, y_start, x_end, y_end, counted from 1. Column 2 (-0.2) lies below the x
  // domain and row 5 (2.5) above the y domain, so clamping is compared too.
  const REGION_RECORD roi{2, 2, 6, 5};
  MA_CAL_2DNCUBSPLINE(0, s.nx(), s.nx(), s.tx.data(), s.ny(), s.ny(), s.ty.data(), static_cast<int32_t>(s.c.size()),
                      s.c.data(), mx, xc.data(), my, yc.data(), roi, 4 * mx, 4 * my, data.data(), xw.data(), yw.data(),
                      xi.data(), yi.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int j = 1; j <= my; ++j)
    for (int i = 1; i <= mx; ++i) {
      const float v = data[(j - 1) * mx + (i - 1)];
      if (i < roi.x_start || i > roi.x_end || j < roi.y_start || j > roi.y_end) {
        EXPECT_EQ(v, 42.0f);
        continue;
      }
      const float p = point_value(s, xc[i - 1], yc[j - 1], status);
      EXPECT_NEAR(v, p, 1e-5f) << i << "," << j;
    }
}

TEST_F(SplineSurface, OrderCheckOfModeZero) {
  const Surface s;
  const int32_t mx = 4, my = 3;
  std::vector<float> data(mx * my, 7.0f);
  std::vector<float> xw(4 * mx), yw(4 * my);
  std::vector<int32_t> xi(mx), yi(my);
  // A local status keeps one expected refusal from affecting the next run. The runs share data, so
  // the check for untouched values must come before the first run that succeeds and writes to it.
  auto run = [&](int32_t mode, const std::vector<float>& xc, const std::vector<float>& yc, const REGION_RECORD& roi) {
    int32_t st = STATUS_GOOD;
    MA_CAL_2DNCUBSPLINE(mode, s.nx(), s.nx(), s.tx.data(), s.ny(), s.ny(), s.ty.data(),
                        static_cast<int32_t>(s.c.size()), s.c.data(), mx, xc.data(), my, yc.data(), roi, 4 * mx, 4 * my,
                        data.data(), xw.data(), yw.data(), xi.data(), yi.data(), st);
    return st;
  };
  // One decrease anywhere in the region: nothing written.
  EXPECT_EQ(run(0, {0.1f, 0.5f, 0.4f, 0.9f}, {0.0f, 1.0f, 1.5f}, {1, 1, 4, 3}), 21012);
  EXPECT_EQ(run(0, {0.1f, 0.2f, 0.4f, 0.9f}, {0.0f, 1.0f, 0.5f}, {1, 1, 4, 3}), 21012);
  for (float v : data) EXPECT_EQ(v, 7.0f);
  // A decrease outside the region does not count, nor does a region of one
  // column; mode 1 does not look.
  EXPECT_EQ(run(0, {0.9f, 0.1f, 0.2f, 0.2f}, {0.0f, 1.0f, 1.5f}, {2, 1, 4, 3}), STATUS_GOOD);
  // Only column 3 and rows 2 to 3 count, where y rises from 1.0 to 1.5. The drops in x and y all
  // reach outside the region.
  EXPECT_EQ(run(0, {0.9f, 0.1f, 0.2f, 0.0f}, {2.0f, 1.0f, 1.5f}, {3, 2, 3, 3}), STATUS_GOOD);
  EXPECT_EQ(run(1, {0.9f, 0.1f, 0.2f, 0.0f}, {2.0f, 1.0f, 0.5f}, {1, 1, 4, 3}), STATUS_GOOD);
}

TEST_F(SplineSurface, ArgumentChecksOfTheRegionEvaluation) {
  const Surface s;
  const int32_t mx = 4, my = 3;
  const std::vector<float> xc{0.1f, 0.2f, 0.3f, 0.4f}, yc{0.0f, 0.5f, 1.0f};
  std::vector<float> data(mx * my, 7.0f);
  std::vector<float> xw(4 * mx), yw(4 * my);
  std::vector<int32_t> xi(mx), yi(my);
  struct Case {
    int32_t mode, xmax_knots, nx, ymax_knots, ny, max_coef, xmax_data, ymax_data;
    REGION_RECORD roi;
    int32_t xmax_work, ymax_work;
    int32_t expected;
    // The console text expected with the refusal, or nullptr when nothing may be printed.
    const char* line;
  };
  const int32_t nc = static_cast<int32_t>(s.c.size());
  const int32_t nx = s.nx(), ny = s.ny();
  const REGION_RECORD all{1, 1, 4, 3};
  // The first row also has a ymax_knots of 0, which gives 20002 further down, so its 20017 shows
  // that the mode is checked earlier. The five-column region gets a work size of 4 * 5 = 20, so
  // that its refusal cannot come from the work size. For four columns 16 is enough and 15 is
  // refused.
  const Case cases[] = {
      {2, 0, nx, 0, ny, nc, mx, my, all, 16, 12, 20017, nullptr},  // mode first
      {-1, nx, nx, ny, ny, nc, mx, my, all, 16, 12, 20017, nullptr},
      {0, nx, nx, ny, ny, nc, 0, my, all, 16, 12, 20001, nullptr},
      {0, nx, nx, ny, ny, 0, mx, my, all, 16, 12, 20001, nullptr},
      {0, nx, nx, 0, ny, nc, mx, my, all, 16, 12, 20002, nullptr},
      {0, nx, 7, ny, ny, nc, mx, my, all, 16, 12, 20005, "xnum_knots wrong"},
      {0, nx - 1, nx, ny, ny, nc, mx, my, all, 16, 12, 20005, "xnum_knots wrong"},
      {0, nx, nx, ny, ny, nc - 1, mx, my, all, 16, 12, 20005, "max_coefficients too small"},
      {0, nx, nx, ny, 7, nc, mx, my, all, 16, 12, 20005, nullptr},
      {0, nx, nx, ny, ny, nc, mx, my, {0, 1, 4, 3}, 16, 12, 20005, "roi%x_start, roi%x_end problem"},
      {0, nx, nx, ny, ny, nc, mx, my, {1, 1, 5, 3}, 20, 12, 20005, "roi%x_start, roi%x_end problem"},
      {0, nx, nx, ny, ny, nc, mx, my, {1, 2, 4, 1}, 16, 12, 20006, nullptr},
      {0, nx, nx, ny, ny, nc, mx, my, all, 15, 12, 20005, "xmax_work too small"},
      {0, nx, nx, ny, ny, nc, mx, my, all, 16, 11, 20006, nullptr},
  };
  for (const Case& c : cases) {
    int32_t st = STATUS_GOOD;
    talvo::test::ConsoleCapture capture;
    MA_CAL_2DNCUBSPLINE(c.mode, c.xmax_knots, c.nx, s.tx.data(), c.ymax_knots, c.ny, s.ty.data(), c.max_coef,
                        s.c.data(), c.xmax_data, xc.data(), c.ymax_data, yc.data(), c.roi, c.xmax_work, c.ymax_work,
                        data.data(), xw.data(), yw.data(), xi.data(), yi.data(), st);
    const std::string out = capture.text();
    EXPECT_EQ(st, c.expected) << c.line;
    EXPECT_EQ(out, c.line ? std::string(c.line) + "\n" : std::string());
  }
  for (float v : data) EXPECT_EQ(v, 7.0f);
  // The first 35 characters are the routine name and version; whatever follows them is not
  // compared.
  EXPECT_EQ(io_error_position().substr(0, 35), "Subroutine MA_CAL_2DNCUBSPLINE V0.3");
}

TEST_F(SplineSurface, ArgumentChecksOfThePointEvaluation) {
  const Surface s;
  const int32_t nc = static_cast<int32_t>(s.c.size());
  struct Case {
    int32_t xmax_knots, nx, ymax_knots, ny, max_coef, expected;
  };
  // Surface has 11 and 9 knots and nc is 35. Seven knots are too few because a cubic needs at
  // least 8, while 10, 8 and nc - 1 are each one short of what this surface needs.
  const Case cases[] = {
      {0, 11, 9, 9, nc, 20001},  {11, 11, 9, 9, 0, 20001},      {11, 11, 0, 9, nc, 20002}, {11, 7, 9, 9, nc, 20005},
      {10, 11, 9, 9, nc, 20005}, {11, 11, 9, 9, nc - 1, 20005}, {11, 11, 8, 9, nc, 20005},
  };
  for (const Case& c : cases) {
    int32_t st = STATUS_GOOD;
    float value = -5.0f;
    MA_CAL_NBCUBSPLINE(c.xmax_knots, c.nx, s.tx.data(), c.ymax_knots, c.ny, s.ty.data(), c.max_coef, s.c.data(), 0.5f,
                       0.5f, value, st);
    EXPECT_EQ(st, c.expected);
    EXPECT_EQ(value, -5.0f);
  }
  // Entered with a bad status: nothing happens but the position record.
  int32_t st = 20099;
  float value = -5.0f;
  // The arguments are all valid here, so only the status on entry can keep value at -5.
  MA_CAL_NBCUBSPLINE(11, 11, s.tx.data(), 9, 9, s.ty.data(), nc, s.c.data(), 0.5f, 0.5f, value, st);
  EXPECT_EQ(st, 20099);
  EXPECT_EQ(value, -5.0f);
}

}  // namespace
}  // namespace spline_surface_test
