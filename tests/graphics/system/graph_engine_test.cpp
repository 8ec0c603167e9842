// The graph engine through the recording window driver: argument checks,
// the automatic data region, logarithmic data, what a graph leaves in the
// store and the transform, and a printed graph rendered by Ghostscript.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::graph_engine_test {
namespace {

// The graph page position of these tests.
constexpr float PX0 = 0.1f, PY0 = 0.4f, PX1 = 0.6f, PY1 = 0.9f;

class GraphEngine : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    GS_SET_GPP(PX0, PY0, PX1, PY1, status);
    GS_SET_AUTODDR(true, true, true, true, status);
    // Curve 1 in its own colour, so its lines are told from the axes.
    GS_SET_CURVESTYLE(1, true, false, true, status);
    GS_SET_CURVELINES(1, 1, 5, 1.0f, false, 0, status);
    GS_SET_CURVEERRORS(1, 0, 1, 6, 1.0f, status);
    fake_x11().primitives.clear();
    ASSERT_EQ(status, STATUS_GOOD);
  }
  GS_REGION ddr() {
    GS_REGION r{};
    GS_INQ_DDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
    return r;
  }
  GS_REGION dddr() {
    GS_REGION r{};
    GS_INQ_DDDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
    return r;
  }
};

// The primitives drawn in a line colour index.
std::vector<FakePrimitive> in_colour(int32_t index) {
  std::vector<FakePrimitive> out;
  for (const FakePrimitive& p : fake_x11().primitives)
    if (p.kind == "PL" && p.attributes.line_colour == index) out.push_back(p);
  return out;
}

void expect_region(const GS_REGION& r, float x_min, float y_min, float x_max, float y_max) {
  // Single precision, relative to the size of the limits.
  auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(b)); };
  EXPECT_TRUE(near(r.x_min, x_min)) << r.x_min << " " << x_min;
  EXPECT_TRUE(near(r.y_min, y_min)) << r.y_min << " " << y_min;
  EXPECT_TRUE(near(r.x_max, x_max)) << r.x_max << " " << x_max;
  EXPECT_TRUE(near(r.y_max, y_max)) << r.y_max << " " << y_max;
}

TEST_F(GraphEngine, ChecksComeFirstAndDrawNothing) {
  // Two columns of five points; curves given by their first and last point.
  const std::vector<float> v(10, 1.0f);
  using Call = void (*)(int32_t, int32_t, int32_t, const int32_t*, const int32_t*, const float*, int32_t&);
  const Call egraph = [](int32_t mp, int32_t mc, int32_t n, const int32_t* f, const int32_t* l, const float* a,
                         int32_t& s) { GS_XYEGRAPH(mp, mc, n, f, l, a, a, a, a, a, a, "T", "X", "Y", s); };
  const Call graph = [](int32_t mp, int32_t mc, int32_t n, const int32_t* f, const int32_t* l, const float* a,
                        int32_t& s) { GS_XYGRAPH(mp, mc, n, f, l, a, a, "T", "X", "Y", s); };
  const Call region = [](int32_t mp, int32_t mc, int32_t n, const int32_t* f, const int32_t* l, const float* a,
                         int32_t& s) { GS_CAL_DDR(mp, mc, n, f, l, a, a, a, a, a, a, s); };
  struct Case {
    const char* what;
    Call call;
    int32_t max_points, max_curves, num_curves;
    std::vector<int32_t> first, last;
    int32_t status;
  };
  const std::vector<Case> cases = {
      {"points 0", egraph, 0, 2, 1, {1, 1}, {1, 1}, 140001},
      {"curves 0", egraph, 5, 0, 0, {1, 1}, {1, 1}, 140002},
      {"number -1", egraph, 5, 2, -1, {1, 1}, {1, 1}, 140006},
      {"number 3", egraph, 5, 2, 3, {1, 1, 1}, {1, 1, 1}, 140006},
      {"first after last", egraph, 5, 2, 1, {4, 1}, {3, 1}, 140005},
      {"first 0", egraph, 5, 2, 1, {0, 1}, {3, 1}, 140005},
      {"last beyond", egraph, 5, 2, 2, {1, 1}, {5, 6}, 140005},
      {"graph curves 0", graph, 5, 0, 0, {1}, {1}, 140001},
      {"graph number 3", graph, 5, 2, 3, {1, 1, 1}, {1, 1, 1}, 140014},
      {"graph first 0", graph, 5, 2, 2, {1, 0}, {1, 1}, 140005},
      {"region points 0", region, 0, 2, 1, {1}, {1}, 140001},
      {"region number 3", region, 5, 2, 3, {1, 1, 1}, {1, 1, 1}, 140014},
      {"region last beyond", region, 5, 2, 1, {1}, {6}, 140005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
    int32_t s = STATUS_GOOD;
    c.call(c.max_points, c.max_curves, c.num_curves, c.first.data(), c.last.data(), v.data(), s);
    EXPECT_EQ(s, c.status);
    EXPECT_TRUE(fake_x11().primitives.empty());
    EXPECT_TRUE(fake_x11().calls.empty());
  }
  // Two bad curves among five give one failure; every curve is examined, so
  // the second bad one alone fails too.
  std::vector<float> five(25, 1.0f);
  const int32_t first[5] = {1, 0, 1, 1, 1};
  const int32_t last[5] = {5, 5, 5, 6, 3};
  int32_t s = STATUS_GOOD;
  GS_XYEGRAPH(5, 5, 5, first, last, five.data(), five.data(), five.data(), five.data(), five.data(), five.data(),
              "", "", "", s);
  EXPECT_EQ(s, 140005);
  EXPECT_FALSE(gs_curves_ok(5, 5, first, last));
  const int32_t first_good[5] = {1, 1, 1, 1, 3};
  EXPECT_FALSE(gs_curves_ok(5, 5, first_good, last));
  const int32_t last_good[5] = {5, 5, 5, 5, 3};
  EXPECT_TRUE(gs_curves_ok(5, 5, first_good, last_good));
}

TEST_F(GraphEngine, SinglePointGraphConsoleLines) {
  const float v[3] = {1.0f, 2.0f, 3.0f};
  struct Case {
    int32_t max, first, last;
    int32_t status;
    std::string console;
  };
  const Case cases[] = {
      {0, 1, 1, 140001, "GS_XYSGRAPH: max_coordinates = 0\n"},
      {3, 3, 2, 140005,
       "GS_XYSGRAPH: max_coordinates = 3\nGS_XYSGRAPH: start_coordinate = 3\nGS_XYSGRAPH: end_coordinate  = 2\n"},
      {3, 1, 4, 140005,
       "GS_XYSGRAPH: max_coordinates = 3\nGS_XYSGRAPH: start_coordinate = 1\nGS_XYSGRAPH: end_coordinate  = 4\n"},
      // A first point of 0 passes here and is refused by the graph.
      {3, 0, 2, 140005, ""},
  };
  for (const Case& c : cases) {
    int32_t s = STATUS_GOOD;
    GS_SET_ERRORBARS(true, false, status);
    std::string out;
    {
      ConsoleCapture console;
      GS_XYSGRAPH(c.max, c.first, c.last, v, v, "T", "X", "Y", s);
      out = console.text();
    }
    EXPECT_EQ(s, c.status) << c.first;
    EXPECT_EQ(out, c.console);
    EXPECT_TRUE(fake_x11().primitives.empty());
    bool x_on = false, y_on = true;
    GS_INQ_ERRORBARS(x_on, y_on, status);
    EXPECT_TRUE(x_on);
    EXPECT_FALSE(y_on);
  }
}

TEST_F(GraphEngine, AutomaticDataRegion) {
  struct Case {
    const char* what;
    std::vector<float> x, y;
    bool auto_x_min;
    float stored_x_min;
    bool errors;
    GS_REGION want;
    std::string console;
  };
  const std::vector<Case> cases = {
      {"x 2..12", {2, 7, 12}, {0, 5, 10}, true, 0, false, {1.5f, -0.5f, 12.5f, 10.5f}, ""},
      {"single point", {3}, {5}, true, 0, false, {2.99f, 4.99f, 3.01f, 5.01f}, ""},
      {"flat y", {0, 10}, {5, 5}, true, 0, false, {-0.5f, 4.99f, 10.5f, 5.01f}, ""},
      {"no points", {}, {}, true, 0, false, {-0.05f, -0.05f, 1.05f, 1.05f}, ""},
      // x errors 1 low and 2 high widen the x search only when the flag is on.
      {"x errors", {2, 12}, {0, 10}, true, 0, true, {0.35f, -0.5f, 14.65f, 10.5f}, ""},
      {"fixed minimum above the data",
       {10, 20},
       {0, 10},
       false,
       50.0f,
       false,
       // A range in the wrong order is not opened, only mended.
       {20.5f - 1000.0f, -0.5f, 20.5f, 10.5f},
       "WARNING: The maximum data value is less than the user input minimum\n         X-value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GS_SET_DDR(c.stored_x_min, 0.0f, c.stored_x_min + 1.0f, 1.0f, status);
    GS_SET_AUTODDR(c.auto_x_min, true, true, true, status);
    GS_SET_ERRORBARS(c.errors, false, status);
    const int32_t n = static_cast<int32_t>(c.x.size());
    const int32_t first[1] = {1};
    const int32_t last[1] = {n};
    std::vector<float> x = c.x, y = c.y, low(c.x.size(), 1.0f), high(c.x.size(), 2.0f);
    x.push_back(0.0f);  // arrays of at least one element
    y.push_back(0.0f);
    low.push_back(0.0f);
    high.push_back(0.0f);
    std::string out;
    {
      ConsoleCapture console;
      GS_CAL_DDR(std::max(n, 1), 1, n > 0 ? 1 : 0, first, last, x.data(), y.data(), low.data(), high.data(),
                 low.data(), high.data(), status);
      out = console.text();
    }
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(out, c.console);
    expect_region(ddr(), c.want.x_min, c.want.y_min, c.want.x_max, c.want.y_max);
    float w[4];
    PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
    expect_region(GS_REGION{w[0], w[1], w[2], w[3]}, c.want.x_min, c.want.y_min, c.want.x_max, c.want.y_max);
  }
  // Without automatic limits the stored region is used as it is.
  GS_SET_AUTODDR(false, false, false, false, status);
  GS_SET_DDR(5.0f, 5.0f, 7.0f, 6.0f, status);
  const int32_t one[1] = {1};
  const float v[1] = {100.0f};
  std::string out;
  {
    ConsoleCapture console;
    GS_CAL_DDR(1, 1, 1, one, one, v, v, v, v, v, v, status);
    out = console.text();
  }
  EXPECT_EQ(out, "");
  expect_region(ddr(), 5.0f, 5.0f, 7.0f, 6.0f);
}

TEST_F(GraphEngine, AGraphLeavesItsRegionsAndTransform) {
  GS_SET_AXESSTYLE(1, 0, status);
  const float x[3] = {2.0f, 7.0f, 12.0f};
  const float y[3] = {0.0f, 5.0f, 10.0f};
  GS_SET_ERRORBARS(true, true, status);
  GS_XYSGRAPH(3, 1, 3, x, y, "Title", "X", "Y", status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Linear axes: the automatic region found stays in the store.
  expect_region(ddr(), 1.5f, -0.5f, 12.5f, 10.5f);
  expect_region(dddr(), 1.5f, -0.5f, 12.5f, 10.5f);
  GS_REGION dgpp{};
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  expect_region(dgpp, PX0, PY0, PX1, PY1);
  float w[4], v[4];
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  PG_INQ_VIEWPORT(v[0], v[1], v[2], v[3], status);
  expect_region(GS_REGION{w[0], w[1], w[2], w[3]}, 1.5f, -0.5f, 12.5f, 10.5f);
  expect_region(GS_REGION{v[0], v[1], v[2], v[3]}, PX0, PY0, PX1, PY1);
  // Axes styles back as they were; the frame style left with ticks outside.
  int32_t xs = 0, ys = 0;
  GS_INQ_AXESSTYLE(xs, ys, status);
  EXPECT_EQ(xs, 1);
  EXPECT_EQ(ys, 0);
  bool f[4];
  GS_INQ_FRAMESTYLE(f[0], f[1], f[2], f[3], status);
  EXPECT_EQ(std::vector<bool>(f, f + 4), (std::vector<bool>{false, true, false, true}));
  // The error-bar flags read back as before, and no error bars were drawn.
  bool x_on = false, y_on = false;
  GS_INQ_ERRORBARS(x_on, y_on, status);
  EXPECT_TRUE(x_on && y_on);
  EXPECT_TRUE(in_colour(106).empty());
  // The curve, the axes and the title were drawn.
  const auto curve = in_colour(105);
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(curve[0].x, (std::vector<float>{2.0f, 7.0f, 12.0f}));
  EXPECT_FALSE(in_colour(101).empty());
  const auto texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Title"), texts.end());
  // Clipping is on for the curve alone.
  const auto& calls = fake_x11().calls;
  int clip_on = 0, clipped_lines = 0, lines = 0;
  bool clipping = false;
  for (const std::string& c : calls) {
    if (c.rfind("CLIP on", 0) == 0) {
      clipping = true;
      ++clip_on;
    }
    if (c.rfind("CLIP off", 0) == 0) clipping = false;
    if (c.rfind("PL ", 0) == 0) {
      ++lines;
      if (clipping) ++clipped_lines;
    }
  }
  EXPECT_EQ(clip_on, 1);
  EXPECT_EQ(clipped_lines, 1);
  EXPECT_GT(lines, 1);
}

TEST_F(GraphEngine, GraphWithoutCurves) {
  GS_XYEGRAPH(1, 1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Empty", "", "",
              status);
  ASSERT_EQ(status, STATUS_GOOD);
  expect_region(ddr(), -0.05f, -0.05f, 1.05f, 1.05f);
  EXPECT_FALSE(in_colour(101).empty());  // the frame
  const auto texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Empty"), texts.end());
}

TEST_F(GraphEngine, LogarithmicDataAreDrawnInDecadesAndTheStoredRegionIsKept) {
  GS_SET_DATALOGLIN(false, true, status);
  GS_SET_AUTODDR(false, true, false, true, status);
  GS_SET_DDR(0.0f, 0.0f, 100.0f, 1.0f, status);
  GS_SET_ERRORBARS(true, false, status);
  const float x[4] = {1.0f, 10.0f, 100.0f, 0.0f};
  const float y[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  const float x_low[4] = {0.0f, 9.0f, 0.0f, 0.0f};
  const float x_high[4] = {0.0f, 90.0f, 0.0f, 0.0f};
  const float none[4] = {};
  const int32_t first[1] = {1};
  const int32_t last[1] = {4};
  GS_XYEGRAPH(4, 1, 1, first, last, x, y, x_low, x_high, none, none, "", "", "", status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Drawn on the decades of the data.
  // 0 is floored at 0.001 for the region; a data value 0 lies at -30.
  const GS_REGION drawn = dddr();
  EXPECT_NEAR(drawn.x_min, -3.0f, 1e-5f);
  EXPECT_NEAR(drawn.x_max, 2.0f, 1e-5f);
  const auto curve = in_colour(105);
  ASSERT_EQ(curve.size(), 1u);
  ASSERT_EQ(curve[0].x.size(), 4u);
  EXPECT_NEAR(curve[0].x[0], 0.0f, 1e-6f);
  EXPECT_NEAR(curve[0].x[1], 1.0f, 1e-6f);
  EXPECT_NEAR(curve[0].x[2], 2.0f, 1e-6f);
  EXPECT_NEAR(curve[0].x[3], -30.0f, 1e-6f);
  // The bar of 10 (from 1 to 100) spans the decades 0 to 2.
  const auto bars = in_colour(106);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_NEAR(bars[1].x[0], 0.0f, 1e-5f);
  EXPECT_NEAR(bars[1].x[1], 2.0f, 1e-5f);
  expect_region(ddr(), 0.0f, 0.0f, 100.0f, 1.0f);
  GS_SET_DATALOGLIN(true, true, status);
}

TEST_F(GraphEngine, FailedLogarithmicGraphStillGivesTheStoredRegionBack) {
  GS_SET_DATALOGLIN(true, false, status);
  GS_SET_AUTODDR(false, false, false, false, status);
  GS_SET_DDR(0.0f, 1.0f, 10.0f, 1000.0f, status);
  gs_store().curves[0].line_width = 0.0f;  // the line style refuses it
  const float v[2] = {1.0f, 10.0f};
  int32_t s = STATUS_GOOD;
  GS_XYSGRAPH(2, 1, 2, v, v, "", "", "", s);
  EXPECT_EQ(s, 140021);
  expect_region(ddr(), 0.0f, 1.0f, 10.0f, 1000.0f);
  GS_SET_DATALOGLIN(true, true, status);
}

TEST_F(GraphEngine, APrintedScanWithErrorBarsRendersInGhostscript) {
  GS_CAL_COLOURS(status);
  const std::string name = "graph_scan.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  // Thick lines, so pixels on them are found at 72 dots per inch: the axes
  // in black, the curve in code 3 and its error bars in code 4.
  GS_SET_HAXESSTYLE(1, 6.0f, 1, 0.02f, 0.01f, 0, status);
  GS_SET_VAXESSTYLE(1, 6.0f, 1, 0.02f, 0.01f, 0, status);
  GS_SET_CURVELINES(1, 1, 3, 6.0f, false, 0, status);
  GS_SET_CURVEERRORS(1, 0, 1, 4, 6.0f, status);
  GS_SET_ERRORBARS(false, true, status);
  GS_SET_AUTODDR(false, false, false, false, status);
  GS_SET_DDR(0.0f, 0.0f, 4.0f, 4.0f, status);
  // A flat scan at y = 2 with bars of 1 down and up at x = 1, 2, 3.
  const float x[3] = {1.0f, 2.0f, 3.0f};
  const float y[3] = {2.0f, 2.0f, 2.0f};
  const float e[3] = {1.0f, 1.0f, 1.0f};
  const int32_t first[1] = {1};
  const int32_t last[1] = {3};
  GS_XYEGRAPH(3, 1, 1, first, last, x, y, e, e, e, e, "Scan", "2-theta", "Counts", status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  auto px = [](float p) { return (180.0 + 7871.0 * p) / 10.0; };
  auto py = [](float p) { return (230.0 + 7871.0 * p) / 10.0; };
  // Page position of data (dx, dy): the data 0..4 fill the graph page position.
  auto page_x = [](float dx) { return PX0 + (PX1 - PX0) * dx / 4.0f; };
  auto page_y = [](float dy) { return PY0 + (PY1 - PY0) * dy / 4.0f; };
  int r = 0, g = 0, b = 0;
  // The bottom axis line is black.
  pages[0].at_point(px(page_x(0.5f)), py(PY0), r, g, b);
  EXPECT_LT(r + g + b, 100) << r << " " << g << " " << b;
  // The curve between its points is red (code 3) and an error bar above a
  // point green (code 4).
  pages[0].at_point(px(page_x(1.5f)), py(page_y(2.0f)), r, g, b);
  EXPECT_TRUE(r > 200 && g + b < 100) << r << " " << g << " " << b;
  pages[0].at_point(px(page_x(2.0f)), py(page_y(2.6f)), r, g, b);
  EXPECT_TRUE(g > 150 && r + b < 100) << r << " " << g << " " << b;
  // Beside the curve and the bars the data area is white.
  pages[0].at_point(px(page_x(1.5f)), py(page_y(3.0f)), r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  // The curve ends at the bars: nothing beyond x = 3 on its line.
  pages[0].at_point(px(page_x(3.5f)), py(page_y(2.0f)), r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
}

// The columns of a rendered page left of a column, within rows of the page
// (PostScript points from the lower left), that are dark in one page: the
// left-most, or the right-most of those not dark in the other page; -1 when
// there are none.
int dark_column(const Raster& page, const Raster* unlike, int right_of_all, double y_low, double y_high,
                bool leftmost) {
  int found = -1;
  for (int col = 0; col < right_of_all && col < page.width; ++col) {
    for (double y = y_low; y <= y_high; y += 1.0) {
      int r = 0, g = 0, b = 0;
      page.at_point(col + 0.5, y, r, g, b);
      if (r + g + b > 300 || r < 0) continue;
      if (unlike != nullptr) {
        int r2 = 0, g2 = 0, b2 = 0;
        unlike->at_point(col + 0.5, y, r2, g2, b2);
        if (r2 + g2 + b2 <= 300) continue;
      }
      found = col;
      break;
    }
    if (found >= 0 && leftmost) return found;
  }
  return found;
}

// On paper the y label written upwards stands clear of the widest number of
// its axis, for numbers of up to 7 characters and numbers with a common
// power of ten.
TEST_F(GraphEngine, ThePrintedYLabelStandsClearOfTheAxisNumbers) {
  struct Case {
    std::string what;
    float y_min, y_max;
  };
  const std::vector<Case> cases = {
      {"four digits", 0.0f, 8000.0f},
      {"negative", -8000.0f, 8000.0f},
      {"seven characters", -9999.9f, -9999.1f},
      {"power of ten", 0.0f, 2.0e6f},
  };
  GS_CAL_COLOURS(status);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Raster> pages[2];
    for (int with_label = 0; with_label < 2; ++with_label) {
      const std::string name = "graph_label_" + std::to_string(with_label) + ".ps";
      std::remove(name.c_str());
      fake_x11().events = {enter_line(name)};
      bool open = false;
      GS_ON_PRINT(true, open, status);
      ASSERT_TRUE(open);
      GS_SET_AUTODDR(false, false, false, false, status);
      GS_SET_DDR(0.0f, c.y_min, 4.0f, c.y_max, status);
      GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
      const float x[2] = {1.0f, 3.0f};
      const float y[2] = {c.y_min, c.y_max};
      GS_XYSGRAPH(2, 1, 2, x, y, "", "", with_label ? "Intensity" : "", status);
      GS_OFF_PRINT(status);
      GS_CLOSE_PS(status);
      ASSERT_EQ(status, STATUS_GOOD);
      std::string errors;
      ASSERT_TRUE(ghostscript_pages(name, pages[with_label], errors)) << errors;
      ASSERT_EQ(pages[with_label].size(), 1u);
    }
    auto px = [](float p) { return (180.0 + 7871.0 * p) / 10.0; };
    auto py = [](float p) { return (230.0 + 7871.0 * p) / 10.0; };
    // Left of the axis line and its ticks, within the height of the axis.
    const int axis = static_cast<int>(px(PX0)) - 3;
    const int numbers_left = dark_column(pages[0][0], nullptr, axis, py(PY0), py(PY1), true);
    const int label_right = dark_column(pages[1][0], &pages[0][0], axis, py(PY0), py(PY1), false);
    ASSERT_GE(numbers_left, 0) << "no axis numbers";
    ASSERT_GE(label_right, 0) << "no label";
    EXPECT_LT(label_right, numbers_left) << "the label reaches column " << label_right << ", the numbers start at "
                                         << numbers_left;
  }
}

}  // namespace
}  // namespace talvo::test::graph_engine_test
