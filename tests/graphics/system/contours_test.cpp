// Contour plots through the recording window driver: lines of an analytic
// surface lie on its level sets, a ramp gives straight lines at the bin
// centres, a flat region outlines its cells, and bad arguments draw nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::contours_test {
namespace {

// An image of nx by ny pixels whose centres lie at 1, 2, ..., with the value
// f(x, y) at each centre and the whole array as the region.
IMAGE_RECORD surface(int32_t nx, int32_t ny, const std::function<float(float, float)>& f) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {nx, ny};
  image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  for (int32_t x = 1; x <= nx; ++x) image.XAXIS.push_back(static_cast<float>(x));
  for (int32_t y = 1; y <= ny; ++y) image.YAXIS.push_back(static_cast<float>(y));
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (int32_t y = 1; y <= ny; ++y)
    for (int32_t x = 1; x <= nx; ++x) image.data[image.index(x, y)] = f(static_cast<float>(x), static_cast<float>(y));
  image.title = "Contours";
  return image;
}

class Contours : public GsDrawingTest {
 protected:
  // The data window is the pixel-centre square, so world units are pixels.
  void window_on(const IMAGE_RECORD& image) {
    PG_DATAWINDOW(1.0f, 1.0f, static_cast<float>(image.dim.x), static_cast<float>(image.dim.y), status);
    PG_VIEWPORT(0.1f, 0.1f, 0.6f, 0.6f, status);
    fake_x11().primitives.clear();
  }
  // Two-point lines drawn at the contour style (solid, width 1, black).
  static std::vector<FakePrimitive> segments() {
    std::vector<FakePrimitive> out;
    for (const FakePrimitive& p : primitives_of("PL")) {
      if (p.x.size() == 2 && p.attributes.line_type == 1 && p.attributes.line_colour == 101) out.push_back(p);
    }
    return out;
  }
};

TEST_F(Contours, LinesOfACentredParaboloidLieOnItsCirclesWithinHalfAPixel) {
  // f = (x - 16)^2 + (y - 16)^2 on 31 by 31 pixels; the level L is the circle
  // of radius sqrt(L) about (16, 16). Level 25 goes through pixel centres
  // (corner cases), the others cross the cells between them.
  const IMAGE_RECORD image =
      surface(31, 31, [](float x, float y) { return (x - 16.0f) * (x - 16.0f) + (y - 16.0f) * (y - 16.0f); });
  window_on(image);
  const float levels[] = {4.5f, 25.0f, 60.0f, 140.0f};
  for (float level : levels) {
    fake_x11().primitives.clear();
    GS_2DCONTLINES(image, 1, &level, 1, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive> lines = segments();
    ASSERT_FALSE(lines.empty()) << level;
    const float radius = std::sqrt(level);
    bool quadrant[4] = {false, false, false, false};
    for (const FakePrimitive& p : lines) {
      for (std::size_t k = 0; k < 2; ++k) {
        const float dx = p.x[k] - 16.0f;
        const float dy = p.y[k] - 16.0f;
        EXPECT_NEAR(std::hypot(dx, dy), radius, 0.5f) << "level " << level << " at " << p.x[k] << "," << p.y[k];
        quadrant[(dx >= 0.0f ? 0 : 1) + (dy >= 0.0f ? 0 : 2)] = true;
      }
    }
    for (bool q : quadrant) EXPECT_TRUE(q) << "the circle of level " << level << " is closed all round";
  }
}

TEST_F(Contours, ALevelOnAPixelCentrePassesThroughIt) {
  // f = x + y: level 10 meets the centres (2, 8), (3, 7), ... exactly.
  const IMAGE_RECORD image = surface(9, 9, [](float x, float y) { return x + y; });
  window_on(image);
  const float level = 10.0f;
  GS_2DCONTLINES(image, 1, &level, 1, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::set<std::pair<int, int>> through;
  for (const FakePrimitive& p : segments()) {
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_NEAR(p.x[k] + p.y[k], 10.0f, 1e-4f);
      const float rx = std::round(p.x[k]);
      const float ry = std::round(p.y[k]);
      if (std::fabs(p.x[k] - rx) < 1e-5f && std::fabs(p.y[k] - ry) < 1e-5f)
        through.insert({static_cast<int>(rx), static_cast<int>(ry)});
    }
  }
  for (int x = 1; x <= 9; ++x) EXPECT_TRUE(through.count({x, 10 - x})) << "centre " << x << "," << 10 - x;
}

TEST_F(Contours, AFlatRegionOutlinesEveryCell) {
  const IMAGE_RECORD image = surface(3, 3, [](float, float) { return 7.0f; });
  window_on(image);
  const float level = 7.0f;
  GS_2DCONTLINES(image, 1, &level, 1, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Each side of each of the four cells, as an unordered pair of corners.
  std::set<std::tuple<int, int, int, int>> drawn;
  for (const FakePrimitive& p : segments()) {
    int a[2] = {static_cast<int>(p.x[0]) * 10 + static_cast<int>(p.y[0]),
                static_cast<int>(p.x[1]) * 10 + static_cast<int>(p.y[1])};
    if (a[0] > a[1]) std::swap(a[0], a[1]);
    drawn.insert({a[0] / 10, a[0] % 10, a[1] / 10, a[1] % 10});
  }
  std::set<std::tuple<int, int, int, int>> want;
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 2; ++j) {
      want.insert({i, j, i + 1, j});
      want.insert({i + 1, j, i + 1, j + 1});
      want.insert({i, j + 1, i + 1, j + 1});
      want.insert({i, j, i, j + 1});
    }
  }
  EXPECT_EQ(drawn, want);
  EXPECT_EQ(segments().size(), 16u);
}

TEST_F(Contours, EachCellIsDrawnAsItsOwnFourCornersDrawItAlone) {
  // A region wider than many cells, off the array's first row and column
  // and not a whole number of sixteen cells wide, with a value that is not
  // a number: the lines of every cell, level after level, row after row,
  // are those of an image of its four corners alone, whatever the values
  // of the cells beside it. The level 40 lies beyond every value but the
  // one that is not a number.
  IMAGE_RECORD image = surface(45, 6, [](float x, float y) {
    return 10.0f + 5.0f * std::sin(0.7f * x) * std::cos(0.9f * y) + 0.3f * x;
  });
  image.roi = {3, 2, 41, 6};
  image.data[image.index(37, 4)] = std::nanf("");
  const float levels[] = {8.0f, 12.5f, image.data[image.index(19, 3)], 17.0f, 40.0f};
  window_on(image);
  GS_2DCONTLINES(image, 5, levels, 5, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> drawn = segments();

  std::vector<FakePrimitive> cell_by_cell;
  bool beyond = false;  // whether the cell with the value that is not a number draws the level 40
  for (const float level : levels) {
    for (int32_t j = image.roi.y_start; j < image.roi.y_end; ++j) {
      for (int32_t i = image.roi.x_start; i < image.roi.x_end; ++i) {
        IMAGE_RECORD cell = surface(2, 2, [&](float x, float y) {
          return image.data[image.index(i + static_cast<int32_t>(x) - 1, j + static_cast<int32_t>(y) - 1)];
        });
        cell.XAXIS = {static_cast<float>(i), static_cast<float>(i + 1)};
        cell.YAXIS = {static_cast<float>(j), static_cast<float>(j + 1)};
        fake_x11().primitives.clear();
        GS_2DCONTLINES(cell, 1, &level, 1, status);
        ASSERT_EQ(status, STATUS_GOOD);
        const std::vector<FakePrimitive> lines = segments();
        if (level == 40.0f && !lines.empty()) beyond = true;
        cell_by_cell.insert(cell_by_cell.end(), lines.begin(), lines.end());
      }
    }
  }
  EXPECT_TRUE(beyond);
  // Points that are not numbers are the same point.
  const auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](float u, float v) { return u == v || (std::isnan(u) && std::isnan(v)); });
  };
  ASSERT_EQ(drawn.size(), cell_by_cell.size());
  for (std::size_t n = 0; n < drawn.size(); ++n)
    EXPECT_TRUE(same(drawn[n].x, cell_by_cell[n].x) && same(drawn[n].y, cell_by_cell[n].y)) << "segment " << n;
}

TEST_F(Contours, BadArgumentsDrawNothing) {
  const IMAGE_RECORD good = surface(4, 4, [](float x, float) { return x; });
  IMAGE_RECORD short_axis = good;
  short_axis.XAXIS.resize(2);
  const float levels[3] = {1.5f, 2.5f, 3.5f};
  struct Case {
    const char* what;
    const IMAGE_RECORD* image;
    int32_t max_levels;
    int32_t n_levels;
    int32_t want;
  };
  const Case cases[] = {
      {"no room for levels", &good, 0, 0, GS_BASE + 1},
      {"negative count", &good, 3, -1, GS_BASE + 5},
      {"more levels than room", &good, 2, 3, GS_BASE + 5},
      {"axis array too short", &short_axis, 3, 3, GS_BASE + 5},
      {"no levels", &good, 3, 0, STATUS_GOOD},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    fake_x11().primitives.clear();
    {
      ConsoleCapture quiet;
      GS_2DCONTLINES(*c.image, c.max_levels, levels, c.n_levels, status);
    }
    EXPECT_EQ(status, c.want) << c.what;
    EXPECT_TRUE(primitives_of("PL").empty()) << c.what;
  }
}

TEST_F(Contours, ARampGivesTenStraightLinesAtTheBinCentres) {
  // Values 1 to 10 rising with x: the levels 1.45, 2.35, ..., 9.55 are
  // vertical lines from the first to the last row of pixel centres.
  const IMAGE_RECORD image = surface(10, 6, [](float x, float) { return x; });
  GS_SET_IASPECT(false, status);
  GS_SET_GPP(0.1f, 0.1f, 0.6f, 0.6f, status);
  GS_2DCONTOUR(image, status);
  ASSERT_EQ(status, STATUS_GOOD);

  GS_REGION idr{};
  GS_INQ_IDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  EXPECT_FLOAT_EQ(idr.x_min, 0.5f);
  EXPECT_FLOAT_EQ(idr.x_max, 10.5f);
  EXPECT_FLOAT_EQ(idr.y_max, 6.5f);
  for (int k = 1; k <= 10; ++k) {
    const float level = 1.0f + (static_cast<float>(k) - 0.5f) * 0.9f;
    float low = 100.0f;
    float high = -100.0f;
    for (const FakePrimitive& p : segments()) {
      if (std::fabs(p.x[0] - level) < 1e-4f && std::fabs(p.x[1] - level) < 1e-4f) {
        low = std::min({low, p.y[0], p.y[1]});
        high = std::max({high, p.y[0], p.y[1]});
      }
    }
    EXPECT_FLOAT_EQ(low, 1.0f) << "level " << level;
    EXPECT_FLOAT_EQ(high, 6.0f) << "level " << level;
  }
  // Every line off the frame (frame and ticks touch its edge) stays between
  // the outermost pixel centres, off the half-pixel border.
  const auto on_edge = [&](float x, float y) {
    return std::fabs(x - idr.x_min) < 1e-4f || std::fabs(x - idr.x_max) < 1e-4f ||
           std::fabs(y - idr.y_min) < 1e-4f || std::fabs(y - idr.y_max) < 1e-4f || x < idr.x_min ||
           x > idr.x_max || y < idr.y_min || y > idr.y_max;
  };
  int inside = 0;
  for (const FakePrimitive& p : segments()) {
    if (on_edge(p.x[0], p.y[0]) || on_edge(p.x[1], p.y[1])) continue;
    ++inside;
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_GE(p.x[k], 1.0f);
      EXPECT_LE(p.x[k], 10.0f);
      EXPECT_GE(p.y[k], 1.0f);
      EXPECT_LE(p.y[k], 6.0f);
    }
  }
  EXPECT_GT(inside, 0);
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Contours"), texts.end());
}

TEST_F(Contours, ASingleRowOrColumnShowsTheFrameAlone) {
  // Such a region has no cells between pixel centres; its plot is the
  // frame with its texts.
  const REGION_RECORD regions[] = {{1, 5, 8, 5}, {8, 1, 8, 5}};
  for (const REGION_RECORD& roi : regions) {
    IMAGE_RECORD image = surface(8, 5, [](float x, float y) { return x * y; });
    image.roi = roi;
    status = STATUS_GOOD;
    window_on(image);
    const float levels[] = {6.0f, 12.5f};
    GS_2DCONTLINES(image, 2, levels, 2, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(primitives_of("PL").empty());
    GS_2DCONTOUR(image, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_FALSE(primitives_of("PL").empty());
    const std::vector<std::string> texts = texts_written();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Contours"), texts.end());
  }
}

TEST_F(Contours, APrintedPlotRendersItsCirclesInGhostscript) {
  // The paraboloid about (16, 16) on 31 by 31 pixels has the levels
  // 22.5 + 45 k (ten bins over 0..450), circles of radius sqrt(level).
  GS_CAL_COLOURS(status);
  const std::string name = "contours.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  // The right and top axes without numbers, which would take room from the
  // frame at the right of the sheet.
  GS_SET_AXESSTYLE(2, 2, status);
  GS_SET_GPP(0.1f, 0.2f, 0.7f, 0.8f, status);
  const IMAGE_RECORD image =
      surface(31, 31, [](float x, float y) { return (x - 16.0f) * (x - 16.0f) + (y - 16.0f) * (y - 16.0f); });
  GS_2DCONTOUR(image, status);
  GS_REGION idr{}, page{};
  GS_INQ_IDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  // PostScript points of a data position.
  const auto point = [&](double x, double y, double& px, double& py) {
    const double u = page.x_min + (x - idr.x_min) / (idr.x_max - idr.x_min) * (page.x_max - page.x_min);
    const double v = page.y_min + (y - idr.y_min) / (idr.y_max - idr.y_min) * (page.y_max - page.y_min);
    px = (180.0 + 7871.0 * u) / 10.0;
    py = (230.0 + 7871.0 * v) / 10.0;
  };
  const auto dark_between = [&](double angle, double r0, double r1) {
    for (double r = r0; r <= r1; r += 0.01) {
      double px = 0, py = 0;
      point(16.0 + r * std::cos(angle), 16.0 + r * std::sin(angle), px, py);
      int red = 0, green = 0, blue = 0;
      pages[0].at_point(px, py, red, green, blue);
      if (red + green + blue < 3 * 235) return true;
    }
    return false;
  };
  const double pi = std::acos(-1.0);
  for (int k = 0; k < 4; ++k) {
    const double radius = std::sqrt(22.5 + 45.0 * k);
    for (int a = 0; a < 24; ++a) {
      const double angle = (a + 0.3) * 2.0 * pi / 24.0;
      // The line lies within half a pixel of the circle ...
      EXPECT_TRUE(dark_between(angle, radius - 0.5, radius + 0.5)) << "radius " << radius << " angle " << a;
      // ... and nothing is drawn well between two circles.
      const double next = std::sqrt(22.5 + 45.0 * (k + 1));
      EXPECT_FALSE(dark_between(angle, radius + 0.8, next - 0.8)) << "after radius " << radius << " angle " << a;
    }
  }
}

}  // namespace
}  // namespace talvo::test::contours_test
