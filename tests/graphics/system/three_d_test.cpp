// Three-dimensional drawing: the projection and its primitives, the 3-D
// axes, the surface plot rendered by Ghostscript, the hidden-line plot with
// a ridge that hides the row behind it, and the stroke-vector characters.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/three_d/axes_3d.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/primitives_3d.h"
#include "graphics/system/graphs/stroke_characters.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/three_d/view_3d.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::three_d_test {
namespace {

constexpr float PI = 3.1415925f;

using ThreeD = GsDrawingTest;

TEST_F(ThreeD, DefaultViewProjectsOntoTheXzPlane) {
  struct Case {
    float x, y, z;
  };
  for (const Case& c : {Case{1.0f, 0.0f, 2.0f}, Case{3.0f, 500.0f, -1.0f}, Case{-2.0f, -300.0f, 4.0f}}) {
    float wx = 0.0f;
    float wy = 0.0f;
    ASSERT_TRUE(gs_project_3d(c.x, c.y, c.z, wx, wy));
    EXPECT_NEAR(wx, 10000.0f * c.x / (c.y + 10000.0f), 1e-4f);
    EXPECT_NEAR(wy, 10000.0f * c.z / (c.y + 10000.0f), 1e-4f);
  }
  // Turned a quarter about z, the y axis points along the picture's x.
  std::array<float, 11> view{0, 0, 0, PI / 2.0f, 0, 10000.0f, -1, -1, 1, 1, 1};
  GS_SET_3DVIEW(view, status);
  float wx = 0.0f;
  float wy = 0.0f;
  ASSERT_TRUE(gs_project_3d(0.0f, 2.0f, 0.0f, wx, wy));
  EXPECT_NEAR(wx, 2.0f, 1e-3f);
  // At or behind the eye a point has no picture, and a line through it is
  // not drawn.
  GS_DEF_3DVIEW(status);
  EXPECT_FALSE(gs_project_3d(0.0f, -10000.0f, 0.0f, wx, wy));
  GS_3LINE(0.0f, 0.0f, 0.0f, 0.0f, -20000.0f, 1.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(primitives_of("PL").empty());
}

TEST_F(ThreeD, PointLimitsOfPolylinesAndPolygons) {
  std::vector<float> x(201);
  std::vector<float> y(201);
  std::vector<float> z(201);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = 0.001f * static_cast<float>(i);
  struct Case {
    void (*routine)(int32_t, const float*, const float*, const float*, int32_t&);
    int32_t n;
    int32_t status;
  };
  for (const Case& c : {Case{GS_3POLYLINE, 1, 140017}, Case{GS_3POLYLINE, 201, 140009}, Case{GS_3POLYLINE, 200, STATUS_GOOD},
                        Case{GS_3FILLAREA, 21, 140009}, Case{GS_3FILLAREA, 20, STATUS_GOOD}}) {
    SCOPED_TRACE(c.n);
    IO_STATUS_RESET(status);
    c.routine(c.n, x.data(), y.data(), z.data(), status);
    EXPECT_EQ(status, c.status);
  }
  ASSERT_EQ(primitives_of("PL").size(), 1u);
  EXPECT_EQ(primitives_of("PL")[0].x.size(), 200u);
  EXPECT_EQ(primitives_of("FA").size(), 1u);
}

TEST_F(ThreeD, DisplayRangeOfProjectedImages) {
  struct Case {
    bool log;
    float min, max, want_min, want_max;
  };
  const Case cases[] = {
      {false, 0.0f, 0.0f, -0.1f, 0.1f},   {false, 5.0f, 5.0f, 4.5f, 5.5f}, {false, 1.0f, 3.0f, 1.0f, 3.0f},
      {true, 0.0f, 50.0f, 1e-4f, 50.0f},  {true, 0.0f, 20000.0f, 0.1f, 20000.0f},
      {true, 0.0f, 0.005f, 5e-6f, 0.005f}, {true, -8.0f, -3.0f, 1e-10f, 1e-9f}, {true, 2.0f, 2.0f, 1.0f, 4.0f},
  };
  for (const Case& c : cases) {
    float lo = c.min;
    float hi = c.max;
    gs_widen_3d_range(c.log, lo, hi);
    EXPECT_FLOAT_EQ(lo, c.want_min) << c.log << " " << c.min << " " << c.max;
    EXPECT_FLOAT_EQ(hi, c.want_max) << c.log << " " << c.min << " " << c.max;
  }
}

TEST_F(ThreeD, TicksOfAThreeDimensionalAxis) {
  // No large tick and four small ticks per interval: only the small ticks of
  // the intervals on either side of the first position that fall inside.
  GS_3LINTICKS(1, 0.0f, 6.0f, 0.0f, 0.0f, 5.0f, 2.0f, 0, 4, 0.0f, 0.0f, 1.0f, 0.5f, 0.25f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::vector<float> at;
  for (const FakePrimitive& p : primitives_of("PL"))
    if (p.x[0] == p.x[1] && p.y[1] > p.y[0]) at.push_back(p.x[0]);
  const std::vector<float> want{3.4f, 3.8f, 4.2f, 4.6f, 5.4f, 5.8f};
  ASSERT_EQ(at.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(at[i], want[i], 1e-3f);

  // A direction of no length: the axis line and then 9999.
  fake_x11().primitives.clear();
  GS_3LINTICKS(2, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f, 2.0f, 3, 0, 0.0f, 0.0f, 0.0f, 0.5f, 0.25f, status);
  EXPECT_EQ(status, GS_ZERO_DIRECTION);
  EXPECT_EQ(primitives_of("PL").size(), 1u);

  struct Bad {
    float start, end;
    int32_t direction, number, small;
    float large;
    int32_t code;
  };
  for (const Bad& b : {Bad{1.0f, 1.0f, 1, 1, 0, 0.1f, 140013}, Bad{0.0f, 1.0f, 4, 1, 0, 0.1f, 140017},
                       Bad{0.0f, 1.0f, 1, -1, 0, 0.1f, 140017}, Bad{0.0f, 1.0f, 1, 1, 101, 0.1f, 140017},
                       Bad{0.0f, 1.0f, 1, 1, 0, -0.1f, 140021}}) {
    IO_STATUS_RESET(status);
    GS_3LINTICKS(b.direction, b.start, b.end, 0.0f, 0.0f, 0.0f, 0.5f, b.number, b.small, 1.0f, 0.0f, 0.0f, b.large,
                 0.1f, status);
    EXPECT_EQ(status, b.code);
  }
}

// Ticks 0 to 20000 by 5000 are written in units of 10^4 with the factor one
// interval beyond the last large tick; a z axis with the direction (-1, 1, 0)
// has its ticks and numbers on that diagonal.
TEST_F(ThreeD, NumbersOfAThreeDimensionalAxis) {
  PG_DATAWINDOW(-1.0f, -1.0f, 1.0f, 1.0f, status);
  GS_3LINAXENUM(3, 0.0f, 0.0f, 0.0f, 0.1f, 0.0f, 5000.0f, 5, 0.05f, -1.0f, 1.0f, 0.0f, 3, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0].text, "0.0");
  EXPECT_EQ(texts[2].text, "1.0");
  EXPECT_EQ(texts[4].text, "2.0");
  EXPECT_EQ(texts[5].text, "*10E4");
  // The numbers sit beside the axis along the direction: left and behind
  // (the default view shows depth as a slight shrink towards the centre).
  EXPECT_LT(texts[0].x[0], 0.0f);
  EXPECT_NEAR(texts[5].y[0] * (0.05f / std::sqrt(2.0f) + 10000.0f) / 10000.0f, 0.5f, 1e-3f);

  // Numbers that do not fit the field length become a row of "*".
  bool draw = false;
  int32_t font = 1, colour = 1, field = 5, fraction = 2;
  float height = 1, width = 1, spacing = 0;
  bool shortening = true, constant = true;
  GS_INQ_XAXISENUM(draw, font, colour, height, width, spacing, field, fraction, shortening, constant, status);
  GS_SET_XAXISENUM(draw, font, colour, height, width, spacing, 2, 1, shortening, constant, status);
  fake_x11().primitives.clear();
  GS_3LINAXENUM(1, 0.0f, 0.0f, 0.0f, 0.1f, 100.0f, 100.0f, 3, 0.05f, 0.0f, 0.0f, -1.0f, 2, 1, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(texts_written(), (std::vector<std::string>{"**", "**", "**"}));
}

// Numbers of an axis crowded with ticks (41 along a fifth of the page,
// seen across, and seen nearly end on, where they all fall together) leave
// numbers out rather than write them over or against each other: the boxes
// of the numbers written, centred under their points, keep apart along the
// page's x and y.
TEST_F(ThreeD, CrowdedNumbersOfAThreeDimensionalAxisLeaveSomeOut) {
  PG_DATAWINDOW(-1.0f, -1.0f, 1.0f, 1.0f, status);
  struct Case {
    const char* what;
    int32_t direction;
    float step;
    std::size_t fewest;  // numbers written at the least
  };
  for (const Case& c : {Case{"across", 1, 0.01f, 3}, Case{"end on", 2, 0.01f, 1}}) {
    SCOPED_TRACE(c.what);
    fake_x11().primitives.clear();
    GS_3LINAXENUM(c.direction, 0.0f, 0.0f, 0.0f, c.step, 1000.0f, 1.0f, 41, 0.05f, 0.0f, 0.0f, -1.0f, 2, 3,
                  status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive> texts = primitives_of("TEXT");
    ASSERT_GE(texts.size(), c.fewest);
    EXPECT_LT(texts.size(), 41u);
    for (std::size_t i = 0; i < texts.size(); ++i)
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const float half = 0.5f * (drawn_width(texts[i]) + drawn_width(texts[j]));
        const float cell = texts[i].attributes.text_height;
        const bool apart_x = std::fabs(texts[i].page_x[0] - texts[j].page_x[0]) >= half;
        const bool apart_y = std::fabs(texts[i].page_y[0] - texts[j].page_y[0]) >= cell;
        EXPECT_TRUE(apart_x || apart_y) << texts[i].text << " and " << texts[j].text << " overlap";
      }
  }
}

TEST_F(ThreeD, SurfaceOrderAndBands) {
  struct Case {
    float azimuth;
    float degrees;
  };
  for (const Case& c : {Case{0.0f, 0.0f}, Case{-PI / 2.0f, 90.0f}, Case{PI / 2.0f, 270.0f},
                        Case{-2.0f * PI - PI / 4.0f, 45.0f}, Case{4.0f * PI + PI / 2.0f, 270.0f}})
    EXPECT_NEAR(gs_surface_degrees(c.azimuth), c.degrees, 1e-2f) << c.azimuth;

  // A triangle rising from 0 to 2 cut to the band 0.5 to 1.5: five corners,
  // all within the band.
  const float x[3] = {0.0f, 1.0f, 0.0f};
  const float y[3] = {0.0f, 0.0f, 1.0f};
  const float z[3] = {0.0f, 1.0f, 2.0f};
  float ox[8], oy[8], oz[8];
  const int n = gs_clip_band(x, y, z, 0.5f, 1.5f, ox, oy, oz);
  ASSERT_EQ(n, 5);
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(oz[i], 0.5f - 1e-6f);
    EXPECT_LE(oz[i], 1.5f + 1e-6f);
  }
  EXPECT_EQ(gs_clip_band(x, y, z, 2.5f, 3.0f, ox, oy, oz), 0);
}

IMAGE_RECORD halves(int32_t nx, int32_t ny, float left, float right) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) image.data.push_back(i <= nx / 2 ? left : right);
  for (int32_t i = 0; i < nx; ++i) image.XAXIS.push_back(static_cast<float>(i) + 0.5f);
  for (int32_t j = 0; j < ny; ++j) image.YAXIS.push_back(static_cast<float>(j) + 0.5f);
  image.title = "Halves";
  return image;
}

// Seen from straight above, the low half shows the first image colour and
// the high half the last; outside the surface the page keeps its
// background.
TEST_F(ThreeD, SurfaceRendersInGhostscript) {
  const std::string name = "surface.ps";
  std::remove(name.c_str());
  GS_CAL_COLOURS(status);
  GS_SET_3DVIEW({-4.0f, -4.0f, 0.0f, 0.0f, PI / 2.0f, 10000.0f, -5.0f, -5.0f, 5.0f, 5.0f, 0.01f}, status);
  GS_SET_3DSTYLE(false, 5, 1.0f, true, true, 1, status);
  GS_SET_3DAXES(false, false, false, status);
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  GS_3DSURFACE(halves(8, 8, 0.0f, 100.0f), status);
  GS_REGION page{};
  GS_INQ_GPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(pg_table().raster_mode);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  // Projected x and y run from -5 to 5 over the graph page position.
  auto look = [&](float px, float py) {
    const float x = page.x_min + (px + 5.0f) / 10.0f * (page.x_max - page.x_min);
    const float y = page.y_min + (py + 5.0f) / 10.0f * (page.y_max - page.y_min);
    std::array<int, 3> c{};
    pages[0].at_point((180.0 + 7871.0 * x) / 10.0, (230.0 + 7871.0 * y) / 10.0, c[0], c[1], c[2]);
    return c[0] + c[1] + c[2];
  };
  const int low = look(-2.0f, 0.0f);
  const int high = look(2.0f, 0.0f);
  EXPECT_LT(low, 3 * 60);
  EXPECT_GT(high, 3 * 200);
  EXPECT_EQ(look(-2.0f, -1.0f), low);
  EXPECT_EQ(look(2.0f, 2.0f), high);
  // Beyond the surface (which ends at +-3.5) the background shows.
  EXPECT_NE(look(-4.5f, 0.0f), low);
}

// Seen from the front and a little above, a tall ridge along the front rows
// hides the floor behind it: the cells are drawn back to front, so at the
// place where a floor point behind the ridge projects, the ridge's slope
// shows in a colour of its height, not the floor's first colour.
TEST_F(ThreeD, SurfaceRidgeHidesTheFloorBehindIt) {
  const std::string name = "surface_ridge.ps";
  std::remove(name.c_str());
  GS_CAL_COLOURS(status);
  const std::array<float, 11> view{-4.0f, -4.0f, 0.0f, 0.0f, 0.2f, 10000.0f, -5.0f, -2.0f, 5.0f, 6.0f, 0.05f};
  GS_SET_3DVIEW(view, status);
  GS_SET_3DSTYLE(false, 5, 1.0f, true, true, 1, status);
  GS_SET_3DAXES(false, false, false, status);
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  IMAGE_RECORD image = halves(8, 8, 0.0f, 0.0f);
  for (int32_t x = 1; x <= 8; ++x)
    for (int32_t y = 1; y <= 2; ++y) image.data[image.index(x, y)] = 100.0f;
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  GS_3DSURFACE(image, status);
  GS_REGION page{};
  GS_INQ_GPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  auto look = [&](float x, float y, float z) {
    float wx = 0.0f;
    float wy = 0.0f;
    EXPECT_TRUE(gs_project_3d(x, y, z, wx, wy));
    const float px = page.x_min + (wx + 5.0f) / 10.0f * (page.x_max - page.x_min);
    const float py = page.y_min + (wy + 2.0f) / 8.0f * (page.y_max - page.y_min);
    std::array<int, 3> c{};
    pages[0].at_point((180.0 + 7871.0 * px) / 10.0, (230.0 + 7871.0 * py) / 10.0, c[0], c[1], c[2]);
    return c;
  };
  // A floor point well behind the ridge, and the flat top of the ridge.
  const std::array<int, 3> behind = look(4.0f, 7.0f, 0.0f);
  EXPECT_GT(behind[0] + behind[1] + behind[2], 120) << behind[0] << " " << behind[1] << " " << behind[2];
  const std::array<int, 3> top = look(4.0f, 1.0f, 5.0f);
  EXPECT_GT(top[0] + top[1] + top[2], 3 * 200) << top[0] << " " << top[1] << " " << top[2];
}

TEST_F(ThreeD, FailedSurfaceLeavesRasterModeOff) {
  PG_SET_LOGZSCALING(true, status);
  ConsoleCapture out;
  GS_3DSURFACE(halves(6, 6, -2.0f, -1.0f), status);
  EXPECT_EQ(status, 141004);
  EXPECT_NE(out.text().find("WARNING: Logarithmic scaling demanded of data which is all below zero !"),
            std::string::npos);
  EXPECT_FALSE(pg_table().raster_mode);
  // A region of one column draws no cell and succeeds.
  IO_STATUS_RESET(status);
  PG_SET_LOGZSCALING(false, status);
  IMAGE_RECORD narrow = halves(6, 6, 1.0f, 2.0f);
  narrow.roi = {3, 1, 3, 6};
  GS_3DSURFACE(narrow, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(pg_table().raster_mode);
}

// Flat data have no height range; the walls' grid and the height axis are
// given one round the value, so the surface is still drawn.
TEST_F(ThreeD, FlatSurfaceWithWalls) {
  GS_SET_3DVIEW({-3.0f, -3.0f, 0.0f, -0.3f, 0.5f, 10000.0f, -5.0f, -5.0f, 5.0f, 5.0f, 1.0f}, status);
  GS_SET_3DAXES(true, true, true, status);
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  GS_3DSURFACE(halves(6, 6, 3.0f, 3.0f), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(pg_table().raster_mode);
  // The front edges and the axes come after the picture, on the window.
  EXPECT_FALSE(primitives_of("PL").empty());
  EXPECT_FALSE(texts_written().empty());
}

// A sloping surface whose values span more than the largest value is drawn
// as the same surface of ordinary values: each facet and wall in the same
// place and colour, its heights over the whole range (none cut flat at half
// the largest value).
TEST_F(ThreeD, ASurfaceWiderThanTheLargestValueIsDrawnAsAnOrdinaryOne) {
  constexpr double kLargest = 3.4028234663852886e38;
  auto facets = [&](double low, double high) {
    IMAGE_RECORD image = halves(12, 12, 0.0f, 0.0f);
    for (int32_t y = 1; y <= 12; ++y)
      for (int32_t x = 1; x <= 12; ++x)
        image.data[image.index(x, y)] = static_cast<float>(low + (high - low) * (x + y - 2) / 22.0);
    const float scale = gs_surface_base_scale(false, 5.0f, static_cast<float>(low), static_cast<float>(high));
    GS_SET_3DVIEW({-3.0f, -3.0f, 0.0f, -0.3f, 0.5f, 10000.0f, -5.0f, -5.0f, 5.0f, 5.0f, scale}, status);
    GS_SET_3DAXES(true, true, true, status);
    GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
    fake_x11().primitives.clear();
    GS_3DSURFACE(image, status);
    EXPECT_EQ(status, STATUS_GOOD);
    std::vector<FakePrimitive> out;
    for (const FakePrimitive& p : fake_x11().primitives) {
      if (p.kind == "FA") out.push_back(p);
      // The walls' grid, the edges and the axes lie on the page too.
      for (std::size_t k = 0; k < p.page_x.size(); ++k)
        EXPECT_TRUE(p.page_x[k] > -0.5f && p.page_x[k] < 1.5f && p.page_y[k] > -0.5f && p.page_y[k] < 1.5f)
            << p.kind << " " << p.text << " at " << p.page_x[k] << "," << p.page_y[k];
    }
    return out;
  };
  const std::vector<FakePrimitive> plain = facets(-3.0, 3.0);
  for (const double high : {3.0e38, kLargest}) {
    SCOPED_TRACE(high);
    const std::vector<FakePrimitive> wide = facets(-high, high);
    ASSERT_EQ(wide.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(wide[i].kind, plain[i].kind) << i;
      EXPECT_EQ(wide[i].attributes.fill_colour, plain[i].attributes.fill_colour) << i;
      ASSERT_EQ(wide[i].page_y.size(), plain[i].page_y.size()) << i;
      for (std::size_t k = 0; k < plain[i].page_y.size(); ++k) {
        EXPECT_NEAR(wide[i].page_x[k], plain[i].page_x[k], 1e-4f) << i << " " << k;
        EXPECT_NEAR(wide[i].page_y[k], plain[i].page_y[k], 1e-4f) << i << " " << k;
      }
    }
  }
}

TEST_F(ThreeD, HorizonOfARowBehindARidge) {
  // A horizon with a ridge from x = 3 to 5; a flat row at height 2 behind
  // it is seen only on either side of the ridge.
  const std::vector<GS_PROFILE_POINT> horizon{{0, 0}, {3, 0}, {3.5f, 4}, {4.5f, 4}, {5, 0}, {8, 0}};
  const std::vector<GS_PROFILE_POINT> row{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}};
  std::vector<GS_PROFILE_POINT> pieces;
  std::vector<GS_PROFILE_POINT> next;
  gs_hide_row(row, horizon, -10.0f, 2.0f, pieces, next);
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) {
    const float a = pieces[i].x;
    const float b = pieces[i + 1].x;
    EXPECT_TRUE(b <= 3.25f + 1e-4f || a >= 4.75f - 1e-4f) << a << " " << b;
  }
  float seen = 0.0f;
  for (std::size_t i = 0; i + 1 < pieces.size(); i += 2) seen += pieces[i + 1].x - pieces[i].x;
  EXPECT_NEAR(seen, 6.0f - 1.5f, 1e-4f);
  // The new horizon starts where the row starts (no row further back
  // reaches further left), keeps the ridge and ends in two points far below.
  EXPECT_EQ(next.front().x, 1.0f);
  EXPECT_EQ(next.front().y, 2.0f);
  EXPECT_EQ(next.back().x, 9.0f);
  EXPECT_EQ(next.back().y, -10.0f);
  EXPECT_TRUE(std::any_of(next.begin(), next.end(), [](const GS_PROFILE_POINT& p) { return p.y == 4.0f; }));
}

// A tall ridge in the front row hides the row behind it; beside the ridge
// the row behind is drawn. Pixels are picked from a Ghostscript rendering.
TEST_F(ThreeD, HiddenLinesAreHiddenBehindARidge) {
  const std::string name = "hidden_lines.ps";
  std::remove(name.c_str());
  GS_CAL_COLOURS(status);
  IMAGE_RECORD image = halves(20, 2, 0.0f, 0.0f);
  for (int32_t x = 8; x <= 12; ++x) image.data[image.index(x, 1)] = 10.0f;
  for (int32_t x = 1; x <= 20; ++x) image.data[image.index(x, 2)] = 4.0f;
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  {
    ConsoleCapture out;
    GS_3DLINES(true, image, status);
    EXPECT_NE(out.text().find("WARNING: The hidden line removal algorithm is not perfect, (probably"),
              std::string::npos);
  }
  GS_REGION page{};
  GS_INQ_GPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  // The plot's data window: x from 0 to 21, heights from 0 to 15. The row
  // behind runs at height 4 + 1.5 * 2.5 = 7.75; the ridge in front rises to
  // 11.25 between x = 7.4 and 12.1.
  auto darkest = [&](float x, float y) {
    const float px = page.x_min + x / 21.0f * (page.x_max - page.x_min);
    int best = 3 * 255;
    for (float dy = -0.25f; dy <= 0.25f; dy += 0.05f) {
      const float py = page.y_min + (y + dy) / 15.0f * (page.y_max - page.y_min);
      int r = 0, g = 0, b = 0;
      pages[0].at_point((180.0 + 7871.0 * px) / 10.0, (230.0 + 7871.0 * py) / 10.0, r, g, b);
      best = std::min(best, r + g + b);
    }
    return best;
  };
  const int empty = darkest(10.0f, 5.5f);
  EXPECT_LT(darkest(3.0f, 7.75f), empty - 100);   // the row behind, beside the ridge
  EXPECT_LT(darkest(16.0f, 7.75f), empty - 100);
  EXPECT_EQ(darkest(10.0f, 7.75f), empty);        // behind the ridge: nothing
  EXPECT_LT(darkest(10.0f, 11.25f), empty - 100);  // the ridge itself
}

TEST_F(ThreeD, HiddenLinesRefuseMoreColumnsThanTheHorizonHolds) {
  IMAGE_RECORD wide = halves(10001, 2, 0.0f, 1.0f);
  ConsoleCapture out;
  GS_3DLINES(true, wide, status);
  EXPECT_EQ(status, 140009);
}

TEST_F(ThreeD, StrokeCharactersAdvanceAndWarn) {
  GS_SET_CHAR_SCALING(2.0f, 3.0f, status);
  float x = 1.0f;
  for (const char c : std::string("talvo")) GS_DRAW_CHARACTER(std::string(1, c), x, 0.5f, status);
  EXPECT_NEAR(x, 1.0f + 2.0f * (0.4f + 0.45f + 0.3f + 0.4f + 0.4f), 1e-5f);
  ASSERT_EQ(status, STATUS_GOOD);

  // The table: polygons and their corners, and the advance of each glyph.
  struct Case {
    const char* text;
    std::vector<std::size_t> corners;
    float advance;
  };
  const Case cases[] = {
      {"A", {4, 3}, 0.55f}, {"a", {4, 4}, 0.45f}, {"B", {6, 4}, 0.55f}, {"g", {4, 6}, 0.6f}, {"l", {4}, 0.3f},
      {"x", {3, 3}, 0.3f},  {"2", {8}, 0.6f},     {"chi", {8, 4}, 0.6f}, {"s  ", {6}, 0.5f}, {"  ", {}, 0.45f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fake_x11().primitives.clear();
    x = 0.0f;
    GS_DRAW_CHARACTER(c.text, x, 0.0f, status);
    const std::vector<FakePrimitive> fills = primitives_of("FA");
    ASSERT_EQ(fills.size(), c.corners.size());
    for (std::size_t i = 0; i < fills.size(); ++i) EXPECT_EQ(fills[i].x.size(), c.corners[i]);
    EXPECT_NEAR(x, 2.0f * c.advance, 1e-5f);
  }
  // The telling row of "A": its apex at (0.35, 1.2) of the scales.
  fake_x11().primitives.clear();
  x = 0.0f;
  GS_DRAW_CHARACTER("A", x, 0.0f, status);
  EXPECT_NEAR(primitives_of("FA")[0].x[1], 0.7f, 1e-5f);
  EXPECT_NEAR(primitives_of("FA")[0].y[1], 3.6f, 1e-5f);

  struct Missing {
    const char* text;
    const char* message;
  };
  for (const Missing& m : {Missing{"j", "WARNING: Letter not available"}, Missing{"m", "WARNING: Letter m not available"},
                           Missing{"q", "WARNING: Letter q not available"}, Missing{"w", "WARNING: w Letter not available"},
                           Missing{"z", "WARNING: Letter z not available"},
                           Missing{"C", "WARNING: Letter or character not available"}}) {
    fake_x11().primitives.clear();
    x = 5.0f;
    ConsoleCapture out;
    GS_DRAW_CHARACTER(m.text, x, 0.0f, status);
    EXPECT_EQ(out.text(), std::string(m.message) + "\n");
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(primitives_of("FA").empty());
  }
}

}  // namespace
}  // namespace talvo::test::three_d_test
