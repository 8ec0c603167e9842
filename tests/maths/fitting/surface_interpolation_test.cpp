#include "maths/fitting/surface_interpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"
#include "support/fit_stopped_line.h"

using namespace talvo;

namespace surface_interpolation_test {
namespace {

class SurfaceInterpolation : public talvo::test::FreshRun {
 protected:
  // Scattered points of f over [0, 10] x [0, 8] (a jittered grid), a 12 x 10
  // array whose axis values run over the same rectangle, and a region inside.
  void make_points(int nx, int ny, float (*f)(float, float)) {
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const float px = 10.0f * i / (nx - 1) + (i > 0 && i < nx - 1 ? 0.2f * std::sin(3.0f * i + j) : 0.0f);
        const float py = 8.0f * j / (ny - 1) + (j > 0 && j < ny - 1 ? 0.2f * std::cos(2.0f * i - j) : 0.0f);
        xs.push_back(px);
        ys.push_back(py);
        zs.push_back(f(px, py));
        ws.push_back(0.25f);
      }
  }
  int32_t m() const { return static_cast<int32_t>(xs.size()); }
  void run(float rms, int32_t max_coordinates = -1, int32_t method = 0, bool weighted = false) {
    MA_SINTERPOLATE(method, weighted, rms, max_coordinates < 0 ? m() : max_coordinates, m(), xs.data(), ys.data(),
                    zs.data(), dim, roi, x_axis.data(), y_axis.data(), ws.data(), fit_failed, fp, data.data(), status);
  }
  void run_advised(float rms, std::string_view advice) {
    MA_SINTERPOLATE(0, false, rms, m(), m(), xs.data(), ys.data(), zs.data(), dim, roi, x_axis.data(), y_axis.data(),
                    ws.data(), fit_failed, fp, data.data(), advice, status);
  }
  std::vector<float> xs, ys, zs, ws;
  DIM_RECORD dim{12, 10};
  REGION_RECORD roi{2, 2, 11, 9};
  std::vector<float> x_axis = axis(12, 10.0f), y_axis = axis(10, 8.0f);
  std::vector<float> data = std::vector<float>(120, -7.0f);
  int32_t fit_failed = 99;
  float fp = -1.0f;

  static std::vector<float> axis(int n, float length) {
    std::vector<float> a;
    for (int i = 0; i < n; ++i) a.push_back(length * (i + 0.5f) / n);
    return a;
  }
  void expect_outside_region_untouched() {
    for (int j = 1; j <= dim.y; ++j)
      for (int i = 1; i <= dim.x; ++i)
        if (i < roi.x_start || i > roi.x_end || j < roi.y_start || j > roi.y_end) {
          EXPECT_EQ(data[(j - 1) * dim.x + (i - 1)], -7.0f) << i << "," << j;
        }
  }
};

float smooth(float x, float y) { return 2.0f + std::sin(0.5f * x) * std::cos(0.4f * y); }
float bicubic(float x, float y) { return 1.0f + 0.3f * x - 0.2f * y + 0.01f * x * x * y; }

TEST_F(SurfaceInterpolation, SmoothSurfaceThroughScatteredPoints) {
  make_points(12, 11, smooth);
  run(0.001f);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(fit_failed, 0);
  EXPECT_GE(fp, 0.0f);
  EXPECT_LE(fp, 1.001f * m() * 0.001f * 0.001f);
  for (int j = roi.y_start; j <= roi.y_end; ++j)
    for (int i = roi.x_start; i <= roi.x_end; ++i)
      EXPECT_NEAR(data[(j - 1) * dim.x + (i - 1)], smooth(x_axis[i - 1], y_axis[j - 1]), 0.01f) << i << "," << j;
  expect_outside_region_untouched();
  // Unweighted: the caller's weights were set to 1.
  for (float w : ws) EXPECT_EQ(w, 1.0f);
}

TEST_F(SurfaceInterpolation, LooseClosenessGivesTheBicubicPolynomial) {
  make_points(6, 5, bicubic);
  run(0.5f, -1, 0, true);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(fit_failed, 0);
  for (int j = roi.y_start; j <= roi.y_end; ++j)
    for (int i = roi.x_start; i <= roi.x_end; ++i)
      EXPECT_NEAR(data[(j - 1) * dim.x + (i - 1)], bicubic(x_axis[i - 1], y_axis[j - 1]), 1e-3f);
  // Weighted: the weights are the caller's.
  for (float w : ws) EXPECT_EQ(w, 0.25f);
}

TEST_F(SurfaceInterpolation, FailedFitsLeaveTheArrayAlone) {
  struct Case {
    int nx, ny;
    float rms;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      // 15 points: too few for a bicubic surface.
      {5,
       3,
       0.1f,
       {"SURFIT ERROR: m is too small wrt kx and ky",
        "WARNING: Problem fitting coordinates: SURFIT Error status =     10"}},
      // A closeness that would need more coefficients than points.
      {5, 4, 0.01f, {"WARNING: Problem fitting coordinates: SURFIT Error status =      4"}},
  };
  for (const Case& c : cases) {
    // A grid of points, some repeated with other values: no surface comes
    // closer to them than the spread of the repeated values.
    xs.clear(), ys.clear(), zs.clear(), ws.clear();
    make_points(c.nx, c.ny, bicubic);
    for (int i = 0; i < 4 && c.nx * c.ny >= 16; ++i) {
      xs.push_back(xs[3 * i + 1]);
      ys.push_back(ys[3 * i + 1]);
      zs.push_back(zs[3 * i + 1] + 1.0f);
      ws.push_back(1.0f);
    }
    talvo::test::ConsoleCapture capture;
    run(c.rms);
    EXPECT_EQ(capture.lines(), c.lines);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(fit_failed, 1);
    for (float v : data) EXPECT_EQ(v, -7.0f);
  }
  // All points on one vertical line: the rectangle is empty in x.
  xs.assign(20, 3.0f);
  ys.clear();
  for (int i = 0; i < 20; ++i) ys.push_back(0.4f * i);
  zs.assign(20, 1.0f);
  ws.assign(20, 1.0f);
  talvo::test::ConsoleCapture capture;
  run(0.1f);
  EXPECT_EQ(capture.lines(),
            (std::vector<std::string>{"SURFIT ERROR: xb >= xe",
                                      "WARNING: Problem fitting coordinates: SURFIT Error status =     10"}));
  EXPECT_EQ(fit_failed, 1);
}

// A sloping surface with a step (zero on the left, rising by 10 a row on
// the right) asked for to an RMS closeness of 0.04: the search for the
// smoothing parameter reaches its iteration limit, and the warning says so
// with the change of its last iteration and, where the caller gives it,
// the way on.
TEST_F(SurfaceInterpolation, AFitThatReachesItsIterationLimitSaysSo) {
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) {
      xs.push_back(5.0f * i + 2.5f);
      ys.push_back(5.0f * j + 2.5f);
      zs.push_back(i >= 3 ? 10.0f * j : 0.0f);
      ws.push_back(1.0f);
    }
  for (std::string_view advice : {std::string_view("ask for more to go on"), std::string_view()}) {
    talvo::test::ConsoleCapture capture;
    if (advice.empty()) run(0.04f);
    else run_advised(0.04f, advice);
    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u) << advice;
    EXPECT_EQ(lines[0], "WARNING: Problem fitting coordinates: SURFIT Error status =      3");
    const auto stop = talvo::test::fit_stopped_line(lines[1]);
    ASSERT_TRUE(stop) << lines[1];
    EXPECT_EQ(stop->count, 20);
    EXPECT_EQ(stop->unit, "iteration");
    EXPECT_LT(stop->sum_after, stop->sum_before);
    EXPECT_NEAR(stop->sum_after, fp, 1e-4f * fp);
    EXPECT_EQ(stop->advice, advice);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(fit_failed, 1);
    for (float v : data) EXPECT_EQ(v, -7.0f);
  }
  // A wider closeness converges without a word.
  talvo::test::ConsoleCapture capture;
  run_advised(0.1f, "ask for more to go on");
  EXPECT_EQ(capture.text(), "");
  EXPECT_EQ(fit_failed, 0);
}

TEST_F(SurfaceInterpolation, ArgumentErrors) {
  make_points(5, 4, bicubic);
  struct Case {
    int32_t max_coordinates, method;
    REGION_RECORD region;
    int32_t expected;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 3, 3}, 20001},    // before the region error
      {20, 1, {1, 1, 3, 3}, 20017},   //
      {20, 0, {1, 1, 13, 3}, 20005},  // region beyond the array in x
      {20, 0, {1, 4, 3, 3}, 20006},   // and in y
      {19, 0, {1, 1, 3, 3}, 20005},   // more points than the arrays hold
  };
  for (const Case& c : cases) {
    roi = c.region;
    status = STATUS_GOOD;
    talvo::test::ConsoleCapture capture;
    run(0.1f, c.max_coordinates, c.method);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(fit_failed, 99);
  }
  for (float v : data) EXPECT_EQ(v, -7.0f);
}

}  // namespace
}  // namespace surface_interpolation_test
