// Curves, markers and error bars through the recording window driver: the
// smooth lines checked against the cubic Hermite form of each interval, the
// marker shapes, the error-bar types and the styles per curve number.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/curves.h"
#include "graphics/system/graphs/markers.h"
#include "graphics/system/graphs/smooth_lines.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::curves_test {
namespace {

using Curves = GsDrawingTest;

// The cubic through (x1, y1) and (x2, y2) with gradients g1 and g2 there,
// at x, in the Hermite form.
double hermite(double x1, double y1, double g1, double x2, double y2, double g2, double x) {
  const double h = x2 - x1;
  const double t = (x - x1) / h;
  const double t2 = t * t;
  const double t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * y1 + (t3 - 2 * t2 + t) * h * g1 + (-2 * t3 + 3 * t2) * y2 + (t3 - t2) * h * g2;
}

// Every point of the polyline lies on the cubic of the interval.
void expect_on_cubic(const FakePrimitive& p, double x1, double y1, double g1, double x2, double y2, double g2) {
  ASSERT_EQ(p.kind, "PL");
  ASSERT_EQ(p.x.size(), 20u);
  // Single precision: a few units in the last place of the coordinates.
  const double x_tolerance = 1e-6 * (1 + std::fabs(x1) + std::fabs(x2));
  EXPECT_NEAR(p.x.front(), x1, x_tolerance);
  EXPECT_NEAR(p.x.back(), x2, x_tolerance);
  for (std::size_t k = 0; k < p.x.size(); ++k) {
    EXPECT_NEAR(p.x[k], x1 + k * (x2 - x1) / 19.0, x_tolerance) << k;
    EXPECT_NEAR(p.y[k], hermite(x1, y1, g1, x2, y2, g2, p.x[k]), 2e-4 * (1 + std::fabs(y2 - y1))) << k;
  }
}

// Curve 1 drawn as a line only, with the given interpolation.
void line_only(int32_t interpolation, bool closed) {
  int32_t s = STATUS_GOOD;
  GS_SET_CURVESTYLE(1, true, false, false, s);
  GS_SET_CURVELINES(1, 1, 1, 1.0f, closed, interpolation, s);
  ASSERT_EQ(s, STATUS_GOOD);
}

std::vector<std::string> kinds() {
  std::vector<std::string> out;
  for (const FakePrimitive& p : fake_x11().primitives) out.push_back(p.kind);
  return out;
}

const std::vector<float> NONE(1, 0.0f);

TEST_F(Curves, SplineIntervalIsTheCubicWithTheEndGradients) {
  // A large offset would cost the cubic its precision in absolute x.
  GS_SPLINE(1000.0f, 5.0f, 2.0f, 1003.0f, -1.0f, -0.5f, 20, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(fake_x11().primitives.size(), 1u);
  expect_on_cubic(fake_x11().primitives[0], 1000.0, 5.0, 2.0, 1003.0, -1.0, -0.5);
}

TEST_F(Curves, VerticalSplineIntervalRunsAlongY) {
  // Gradients of 100 become dx/dy = 0.01 at both ends: nearly a vertical line.
  GS_SPLINE(2.0f, 0.0f, 100.0f, 2.0f, 1.0f, 100.0f, 20, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const FakePrimitive p = fake_x11().primitives.at(0);
  ASSERT_EQ(p.y.size(), 20u);
  for (std::size_t k = 0; k < 20; ++k) {
    EXPECT_NEAR(p.y[k], k / 19.0, 1e-5) << k;
    EXPECT_NEAR(p.x[k], hermite(0.0, 2.0, 0.01, 1.0, 2.0, 0.01, p.y[k]), 1e-5) << k;
  }
  // A flat gradient of a vertical interval turns into dx/dy = 10000 with the
  // sign of the direction of the interval: downwards here.
  fake_x11().primitives.clear();
  GS_SPLINE(2.0f, 1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 20, status);
  const FakePrimitive down = fake_x11().primitives.at(0);
  for (std::size_t k = 0; k < 20; ++k) {
    const double want = hermite(1.0, 2.0, -10000.0, 0.0, 2.0, -10000.0, down.y[k]);
    EXPECT_NEAR(down.x[k], want, 1e-5 * (1 + std::fabs(want))) << k;
  }
}

TEST_F(Curves, SplineRefusesBadCounts) {
  struct Case {
    float x2, y2;
    int32_t n;
    int32_t status;
  };
  for (const Case& c : {Case{1.0f, 1.0f, 100, STATUS_GOOD}, Case{1.0f, 1.0f, 101, 140009},
                        Case{1.0f, 1.0f, 1, 140009}, Case{0.0f, 0.0f, 20, 140013}}) {
    int32_t s = STATUS_GOOD;
    GS_SPLINE(0.0f, 0.0f, 1.0f, c.x2, c.y2, 1.0f, c.n, s);
    EXPECT_EQ(s, c.status) << c.n;
  }
}

TEST_F(Curves, CubicSplineGradients) {
  // Two points: both gradients are that of the segment, a straight line.
  {
    const float x[2] = {0.0f, 2.0f};
    const float y[2] = {1.0f, 5.0f};
    GS_CSLINE(2, x, y, 1, 2, false, 20, status);
    ASSERT_EQ(status, STATUS_GOOD);
    expect_on_cubic(fake_x11().primitives.at(0), 0, 1, 2, 2, 5, 2);
  }
  // A steep step: the gradients 1000 at its ends are cut to 100.
  {
    fake_x11().primitives.clear();
    const float x[2] = {0.0f, 1.0f};
    const float y[2] = {0.0f, 1000.0f};
    GS_CSLINE(2, x, y, 1, 2, false, 20, status);
    expect_on_cubic(fake_x11().primitives.at(0), 0, 0, 100, 1, 1000, 100);
  }
  // An inner point takes the tangent gradient: at the top of a symmetric
  // peak it is flat.
  {
    fake_x11().primitives.clear();
    const float x[3] = {0.0f, 1.0f, 2.0f};
    const float y[3] = {0.0f, 1.0f, 0.0f};
    GS_CSLINE(3, x, y, 1, 3, false, 20, status);
    ASSERT_EQ(fake_x11().primitives.size(), 2u);
    expect_on_cubic(fake_x11().primitives[0], 0, 0, 1, 1, 1, 0);
    expect_on_cubic(fake_x11().primitives[1], 1, 1, 0, 2, 0, -1);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Curves, MonotonicGradientsAreFlatAtExtremesAndHarmonicMeansElsewhere) {
  {
    const float x[3] = {0.0f, 1.0f, 2.0f};
    const float y[3] = {0.0f, 1.0f, 0.0f};
    GS_PMLINE(3, x, y, 1, 3, false, 20, status);
    ASSERT_EQ(fake_x11().primitives.size(), 2u);
    expect_on_cubic(fake_x11().primitives[0], 0, 0, 1, 1, 1, 0);
    expect_on_cubic(fake_x11().primitives[1], 1, 1, 0, 2, 0, -1);
    for (const FakePrimitive& p : fake_x11().primitives)
      for (float v : p.y) EXPECT_LE(v, 1.0f + 1e-6f);
  }
  {
    // Slopes 1 and 0.5 with the weight (2/3 + 1) / 3 = 5/9: gradient 9/13.
    fake_x11().primitives.clear();
    const float x[3] = {0.0f, 1.0f, 3.0f};
    const float y[3] = {0.0f, 1.0f, 2.0f};
    GS_PMLINE(3, x, y, 1, 3, false, 20, status);
    ASSERT_EQ(fake_x11().primitives.size(), 2u);
    expect_on_cubic(fake_x11().primitives[0], 0, 0, 1, 1, 1, 9.0 / 13.0);
    expect_on_cubic(fake_x11().primitives[1], 1, 1, 9.0 / 13.0, 3, 2, 0.5);
  }
  {
    // Only the first gradient is limited; the last keeps its 1000.
    fake_x11().primitives.clear();
    const float x[3] = {0.0f, 1.0f, 2.0f};
    const float y[3] = {0.0f, 1000.0f, 2000.0f};
    GS_PMLINE(3, x, y, 1, 3, false, 20, status);
    expect_on_cubic(fake_x11().primitives.at(0), 0, 0, 100, 1, 1000, 1000);
    expect_on_cubic(fake_x11().primitives.at(1), 1, 1000, 1000, 2, 2000, 1000);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Curves, SmoothLineChecksAndRepeatedPoints) {
  const float x[4] = {0.0f, 1.0f, 1.0f, 2.0f};
  const float y[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  struct Case {
    int32_t max, first, last;
    int32_t status;
  };
  for (const Case& c : {Case{0, 1, 2, 140001}, Case{4, 2, 2, 140005}, Case{4, 3, 2, 140005},
                        Case{4, 0, 2, 140005}, Case{3, 1, 4, 140005}}) {
    for (auto line : {GS_CSLINE, GS_PMLINE}) {
      int32_t s = STATUS_GOOD;
      line(c.max, x, y, c.first, c.last, false, 20, s);
      EXPECT_EQ(s, c.status) << c.max << " " << c.first << " " << c.last;
    }
  }
  EXPECT_TRUE(fake_x11().primitives.empty());
  // A repeated point is no interval: the line goes on past it.
  for (auto line : {GS_CSLINE, GS_PMLINE}) {
    fake_x11().primitives.clear();
    line(4, x, y, 1, 4, false, 20, status);
    EXPECT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(fake_x11().primitives.size(), 2u);
    EXPECT_FLOAT_EQ(fake_x11().primitives[1].x.back(), 2.0f);
  }
}

TEST_F(Curves, ClosedCurvesReturnToTheFirstPoint) {
  const float x[3] = {0.0f, 1.0f, 0.5f};
  const float y[3] = {0.0f, 0.0f, 1.0f};
  struct Case {
    int32_t interpolation;
    std::vector<std::size_t> sizes;  // points of each polyline
  };
  for (const Case& c : {Case{0, {3, 2}}, Case{1, {20, 20, 20}}, Case{2, {20, 20, 20}}}) {
    SCOPED_TRACE(c.interpolation);
    line_only(c.interpolation, true);
    fake_x11().primitives.clear();
    GS_XYCURVE(3, 1, 3, x, y, NONE.data(), NONE.data(), NONE.data(), NONE.data(), 1, status);
    ASSERT_EQ(status, STATUS_GOOD);
    std::vector<std::size_t> sizes;
    for (const FakePrimitive& p : fake_x11().primitives) sizes.push_back(p.x.size());
    EXPECT_EQ(sizes, c.sizes);
    const FakePrimitive& closing = fake_x11().primitives.back();
    EXPECT_NEAR(closing.x.front(), 0.5f, 1e-6f);
    EXPECT_NEAR(closing.y.front(), 1.0f, 1e-6f);
    EXPECT_NEAR(closing.x.back(), 0.0f, 1e-6f);
    EXPECT_NEAR(closing.y.back(), 0.0f, 1e-6f);
  }
}

TEST_F(Curves, SinglePointShowsOneMarker) {
  const float x[3] = {0.2f, 0.4f, 0.6f};
  const float y[3] = {0.5f, 0.5f, 0.5f};
  for (bool markers : {false, true}) {
    SCOPED_TRACE(markers);
    GS_SET_CURVESTYLE(1, true, markers, false, status);
    GS_SET_CURVEMARKERS(1, 5, 3, 1.0f, status);
    fake_x11().primitives.clear();
    GS_XYCURVE(3, 2, 2, x, y, NONE.data(), NONE.data(), NONE.data(), NONE.data(), 1, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // One plus sign: two lines about the second point in the marker colour.
    ASSERT_EQ(fake_x11().primitives.size(), 2u);
    for (const FakePrimitive& p : fake_x11().primitives) {
      EXPECT_EQ(p.attributes.line_colour, 103);
      EXPECT_NEAR((p.x[0] + p.x[1]) / 2, 0.4f, 1e-6f);
    }
  }
  // Without line and markers a single point draws nothing.
  GS_SET_CURVESTYLE(1, false, false, false, status);
  fake_x11().primitives.clear();
  GS_XYCURVE(3, 2, 2, x, y, NONE.data(), NONE.data(), NONE.data(), NONE.data(), 1, status);
  EXPECT_TRUE(fake_x11().primitives.empty());
}

TEST_F(Curves, LineThenMarkersThenErrorBarsEachInItsStyle) {
  GS_SET_CURVESTYLE(2, true, true, true, status);
  GS_SET_CURVELINES(2, 2, 4, 2.0f, false, 0, status);
  GS_SET_CURVEMARKERS(2, 2, 5, 1.0f, status);
  GS_SET_CURVESOFTMARKERS(2, 3.0f, false, 6, status);
  GS_SET_CURVEERRORS(2, 0, 3, 7, 1.5f, status);
  GS_SET_ERRORBARS(false, true, status);
  const float x[2] = {0.2f, 0.4f};
  const float y[2] = {0.5f, 0.6f};
  const float e[2] = {0.05f, 0.05f};
  GS_XYCURVE(2, 1, 2, x, y, NONE.data(), NONE.data(), e, e, 2, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto& p = fake_x11().primitives;
  ASSERT_EQ(p.size(), 1u + 4u + 2u);
  EXPECT_EQ(p[0].x.size(), 2u);
  EXPECT_EQ(p[0].attributes.line_type, 2);
  EXPECT_EQ(p[0].attributes.line_colour, 104);
  EXPECT_FLOAT_EQ(p[0].attributes.line_width, 2.0f);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(p[i].attributes.line_type, 1);
    EXPECT_EQ(p[i].attributes.line_colour, 105);
    EXPECT_FLOAT_EQ(p[i].attributes.line_width, 3.0f);
  }
  for (int i = 5; i <= 6; ++i) {
    EXPECT_EQ(p[i].attributes.line_type, 3);
    EXPECT_EQ(p[i].attributes.line_colour, 107);
    EXPECT_FLOAT_EQ(p[i].x[0], p[i].x[1]);  // vertical bars only
  }
}

TEST_F(Curves, CurveSetColumnsAndStylesRepeatAfterForty) {
  for (int32_t c = 1; c <= 2; ++c) {
    GS_SET_CURVESTYLE(c, true, false, false, status);
    GS_SET_CURVELINES(c, 1, 2 + c, 1.0f, false, 0, status);
  }
  constexpr int32_t MAX_POINTS = 3;
  constexpr int32_t CURVES = 41;
  std::vector<float> x(MAX_POINTS * CURVES);
  std::vector<float> y(MAX_POINTS * CURVES);
  std::vector<int32_t> first(CURVES, 1);
  std::vector<int32_t> last(CURVES, 2);
  for (int32_t c = 0; c < CURVES; ++c) {
    x[c * MAX_POINTS] = 0.0f;
    x[c * MAX_POINTS + 1] = 1.0f;
    y[c * MAX_POINTS] = y[c * MAX_POINTS + 1] = static_cast<float>(c);
  }
  first[40] = 2;
  last[40] = 3;
  x[40 * MAX_POINTS + 2] = 2.0f;
  y[40 * MAX_POINTS + 2] = 40.0f;
  // Error arrays are not read while both error-bar flags are off.
  GS_SET_ERRORBARS(false, false, status);
  GS_XYCURVES(MAX_POINTS, CURVES, CURVES, first.data(), last.data(), x.data(), y.data(), NONE.data(), NONE.data(),
              NONE.data(), NONE.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto& p = fake_x11().primitives;
  ASSERT_EQ(p.size(), 41u);
  EXPECT_EQ(p[0].attributes.line_colour, 103);
  EXPECT_EQ(p[1].attributes.line_colour, 104);
  EXPECT_EQ(p[40].attributes.line_colour, 103);  // curve 41 in the style of curve 1
  EXPECT_EQ(p[40].x, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_EQ(p[40].y, (std::vector<float>{40.0f, 40.0f}));

  struct Case {
    int32_t max_points, max_curves, num_curves;
    int32_t status;
  };
  for (const Case& c : {Case{0, 41, 41, 140001}, Case{3, 0, 0, 140002}, Case{3, 40, 41, 140006},
                        Case{3, 41, 0, STATUS_GOOD}}) {
    int32_t s = STATUS_GOOD;
    fake_x11().primitives.clear();
    GS_XYCURVES(c.max_points, c.max_curves, c.num_curves, first.data(), last.data(), x.data(), y.data(),
                NONE.data(), NONE.data(), NONE.data(), NONE.data(), s);
    EXPECT_EQ(s, c.status);
    EXPECT_TRUE(fake_x11().primitives.empty());
  }
}

TEST_F(Curves, MarkerShapes) {
  struct Case {
    int32_t type;
    std::vector<std::string> kinds;  // with the fill flag on
  };
  const Case cases[] = {
      {2, {"PL", "PL"}},
      {3, {"PL", "PL", "PL", "PL"}},
      {4, {"FA", "PL"}},
      {5, {"PL", "PL"}},
      {6, {"FA", "PL"}},
      {7, {"FA", "PL"}},
      {8, {"FA", "PL"}},
      {9, {"FA", "PL"}},
      {10, {"FA", "FA", "PL", "PL"}},
      {11, {"FA", "PL", "PL", "PL"}},
      {12, {"FA", "PL", "PL", "PL"}},
      {13, {"PL", "PL", "PL", "PL"}},
      {14, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    gs_store().curves[0].marker_type = c.type;  // the setter refuses type 14
    gs_store().curves[0].marker_colour = 4;
    GS_SET_CURVESOFTMARKERS(1, 2.0f, true, 9, status);
    fake_x11().primitives.clear();
    GS_MARKER(0.5f, 0.5f, 1, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(kinds(), c.kinds);
    for (const FakePrimitive& p : fake_x11().primitives) {
      if (p.kind == "FA") {
        EXPECT_EQ(p.attributes.fill_colour, 109);
      }
      EXPECT_EQ(p.attributes.line_type, 1);
      EXPECT_FLOAT_EQ(p.attributes.line_width, 2.0f);
    }
  }
  // The two-coloured star: the upright cross in the fill colour, the
  // diagonal one in the marker colour.
  const auto& star = fake_x11().primitives;
  gs_store().curves[0].marker_type = 13;
  fake_x11().primitives.clear();
  GS_MARKER(0.5f, 0.5f, 1, status);
  ASSERT_EQ(star.size(), 4u);
  EXPECT_EQ(star[0].attributes.line_colour, 109);
  EXPECT_EQ(star[1].attributes.line_colour, 109);
  EXPECT_EQ(star[2].attributes.line_colour, 104);
  EXPECT_EQ(star[3].attributes.line_colour, 104);
  // The six-pointed star without fill: two outlines, no areas.
  GS_SET_CURVESOFTMARKERS(1, 2.0f, false, 9, status);
  gs_store().curves[0].marker_type = 10;
  fake_x11().primitives.clear();
  GS_MARKER(0.5f, 0.5f, 1, status);
  EXPECT_EQ(kinds(), (std::vector<std::string>{"PL", "PL"}));
}

TEST_F(Curves, MarkersKeepTheirPageSize) {
  // A plus of size 2 is 0.02 of the page across both ways about its point's
  // page position: with x running 0..1000 over the page width and y 0..1,
  // and with y over 80 single-precision steps at 128, where the marker is
  // drawn in page units. The data window and viewport are those of the
  // graph again afterwards.
  struct Case {
    float window[4], viewport[4];
    float x, y, page_x, page_y;
  } cases[] = {
      {{0.0f, 0.0f, 1000.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, 500.0f, 0.5f, 0.5f, 0.5f},
      {{0.0f, 128.0f, 10.0f, 128.0012f},
       {0.1f, 0.2f, 0.6f, 0.8f},
       5.0f,
       128.0006f,
       0.35f,
       0.2f + 0.6f * (128.0006f - 128.0f) / (128.0012f - 128.0f)},
  };
  GS_SET_CURVEMARKERS(1, 5, 1, 2.0f, status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window[3]);
    PG_DATAWINDOW(c.window[0], c.window[1], c.window[2], c.window[3], status);
    PG_VIEWPORT(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3], status);
    fake_x11().primitives.clear();
    GS_MARKER(c.x, c.y, 1, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto& p = fake_x11().primitives;
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].page_x[1] - p[0].page_x[0], 0.02f, 1e-5f);
    EXPECT_NEAR(p[1].page_y[1] - p[1].page_y[0], 0.02f, 1e-5f);
    EXPECT_NEAR(p[1].page_x[0], c.page_x, 1e-5f);
    EXPECT_NEAR(p[1].page_y[0] + 0.01f, c.page_y, 1e-5f);
    float w[4], v[4];
    PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
    PG_INQ_VIEWPORT(v[0], v[1], v[2], v[3], status);
    EXPECT_EQ(std::vector<float>(w, w + 4), std::vector<float>(c.window, c.window + 4));
    EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>(c.viewport, c.viewport + 4));
  }
  // On an ordinary range the marker is drawn in data units.
  PG_DATAWINDOW(0.0f, 0.0f, 1000.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  fake_x11().primitives.clear();
  GS_MARKER(500.0f, 0.5f, 1, status);
  EXPECT_NEAR(fake_x11().primitives[0].x[1] - fake_x11().primitives[0].x[0], 20.0f, 1e-3f);

  // Circles: 9 segments per unit of size, at least 12 and at most 199.
  struct Circle {
    float size;
    std::size_t points;
  };
  for (const Circle& c : {Circle{0.5f, 13}, Circle{2.0f, 19}, Circle{30.0f, 200}}) {
    GS_SET_CURVEMARKERS(1, 4, 1, c.size, status);
    fake_x11().primitives.clear();
    GS_MARKER(500.0f, 0.5f, 1, status);
    ASSERT_EQ(fake_x11().primitives.size(), 1u);
    EXPECT_EQ(fake_x11().primitives[0].x.size(), c.points) << c.size;
  }
}

TEST_F(Curves, DotMarkersAreOneDeviceCallWithoutTheDetails) {
  GS_SET_CURVEMARKERS(3, 1, 6, 2.5f, status);
  GS_SET_CURVESOFTMARKERS(3, 4.0f, true, 9, status);
  GS_SET_CURVESTYLE(3, false, true, false, status);
  const float x[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  const float y[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  GS_XYCURVE(4, 2, 4, x, y, NONE.data(), NONE.data(), NONE.data(), NONE.data(), 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(fake_x11().primitives.size(), 1u);
  const FakePrimitive& p = fake_x11().primitives[0];
  EXPECT_EQ(p.kind, "PM");
  EXPECT_EQ(p.x, (std::vector<float>{0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(p.attributes.marker_type, 1);
  EXPECT_FLOAT_EQ(p.attributes.marker_scale, 2.5f);
  EXPECT_EQ(p.attributes.marker_colour, 106);

  struct Case {
    int32_t max, first, last;
    int32_t status;
  };
  for (const Case& c : {Case{0, 1, 1, 140001}, Case{4, 3, 2, STATUS_GOOD}, Case{4, 0, 2, 140005},
                        Case{4, 3, 5, 140005}}) {
    int32_t s = STATUS_GOOD;
    fake_x11().primitives.clear();
    GS_MARKERS(c.max, c.first, c.last, x, y, 3, s);
    EXPECT_EQ(s, c.status);
    EXPECT_TRUE(fake_x11().primitives.empty());
  }
  int32_t s = STATUS_GOOD;
  GS_MARKER(0.1f, 0.1f, 41, s);
  EXPECT_EQ(s, 140017);
}

TEST_F(Curves, ErrorBarTypes) {
  const float x[2] = {1.0f, 2.0f};
  const float y[2] = {5.0f, 6.0f};
  const float xl[2] = {0.1f, 0.2f};
  const float xh[2] = {0.3f, 0.4f};
  const float yl[2] = {0.5f, 0.6f};
  const float yh[2] = {0.7f, -0.8f};  // a negative error is used as given
  using Points = std::vector<std::pair<float, float>>;
  struct Case {
    bool x_on, y_on;
    int32_t type;
    std::vector<Points> lines;  // of the second point
  };
  const Case cases[] = {
      {true, true, 1, {{{1.8f, 6.0f}, {2.0f, 5.2f}, {2.4f, 6.0f}, {2.0f, 5.4f}, {1.8f, 6.0f}}}},
      {true, true, 2, {{{1.8f, 5.2f}, {2.4f, 5.2f}, {2.4f, 5.4f}, {1.8f, 5.4f}, {1.8f, 5.2f}}}},
      {true, true, 3, {}},
      {true, true, 0, {{{1.8f, 6.0f}, {2.4f, 6.0f}}, {{2.0f, 5.4f}, {2.0f, 5.2f}}}},
      {false, true, 2, {{{2.0f, 5.4f}, {2.0f, 5.2f}}}},
      {true, false, 1, {{{1.8f, 6.0f}, {2.4f, 6.0f}}}},
      {false, false, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x_on) + std::to_string(c.y_on) + " type " + std::to_string(c.type));
    fake_x11().primitives.clear();
    GS_XYERRORBARS(2, 1, 2, x, y, xl, xh, yl, yh, c.x_on, c.y_on, c.type, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Cross hairs come as all x bars, then all y bars; shapes point by point.
    const auto& p = fake_x11().primitives;
    ASSERT_EQ(p.size(), 2 * c.lines.size());
    for (std::size_t k = 0; k < c.lines.size(); ++k) {
      const bool cross = c.lines[k].size() == 2;
      const FakePrimitive& line = cross ? p[2 * k + 1] : p[k + 1];
      ASSERT_EQ(line.x.size(), c.lines[k].size());
      for (std::size_t i = 0; i < line.x.size(); ++i) {
        EXPECT_NEAR(line.x[i], c.lines[k][i].first, 1e-6f) << k << " " << i;
        EXPECT_NEAR(line.y[i], c.lines[k][i].second, 1e-6f) << k << " " << i;
      }
    }
  }
  int32_t s = STATUS_GOOD;
  GS_XYERRORBARS(0, 1, 2, x, y, xl, xh, yl, yh, true, true, 0, s);
  EXPECT_EQ(s, 140001);
}

}  // namespace
}  // namespace talvo::test::curves_test
