// Contour plots through the recording window driver: lines of an analytic
// surface lie on its level sets, a ramp gives straight lines at the bin
// centres of its finite values' range up to the largest values, a flat
// region outlines its cells, and bad arguments draw nothing.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/postscript/ps_state.h"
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
  // The lines of the region's cells at the levels, each cell drawn alone as
  // an image of its four corners, level after level, row after row. Each
  // line lies in its cell, within the rounding of single precision (an end
  // that is not a number fails).
  std::vector<FakePrimitive> cell_by_cell(const IMAGE_RECORD& image, const std::vector<float>& levels) {
    std::vector<FakePrimitive> out;
    for (const float level : levels) {
      for (int32_t j = image.roi.y_start; j < image.roi.y_end; ++j) {
        for (int32_t i = image.roi.x_start; i < image.roi.x_end; ++i) {
          IMAGE_RECORD cell = surface(2, 2, [&](float x, float y) {
            return image.data[image.index(i + static_cast<int32_t>(x) - 1, j + static_cast<int32_t>(y) - 1)];
          });
          cell.XAXIS = {image.XAXIS[static_cast<std::size_t>(i - 1)], image.XAXIS[static_cast<std::size_t>(i)]};
          cell.YAXIS = {image.YAXIS[static_cast<std::size_t>(j - 1)], image.YAXIS[static_cast<std::size_t>(j)]};
          fake_x11().primitives.clear();
          GS_2DCONTLINES(cell, 1, &level, 1, status);
          EXPECT_EQ(status, STATUS_GOOD);
          for (const FakePrimitive& p : segments()) {
            const auto within = [](float v, float low, float high) {
              const float rounding = 1e-6f * std::max({1.0f, std::fabs(low), std::fabs(high)});
              return v >= low - rounding && v <= high + rounding;
            };
            for (std::size_t k = 0; k < 2; ++k) {
              EXPECT_TRUE(within(p.x[k], cell.XAXIS[0], cell.XAXIS[1]) && within(p.y[k], cell.YAXIS[0], cell.YAXIS[1]))
                  << "level " << level << " cell " << i << "," << j << " point " << p.x[k] << "," << p.y[k];
            }
            out.push_back(p);
          }
        }
      }
    }
    return out;
  }
  // The lines of the region at levels measured from the origin, its cells
  // met by the walk given.
  std::vector<FakePrimitive> walked(const IMAGE_RECORD& image, float origin, const std::vector<float>& levels,
                                    GsCellWalk walk) {
    fake_x11().primitives.clear();
    gs_contour_lines(image, origin, levels.data(), static_cast<int32_t>(levels.size()), walk, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return segments();
  }
};

// Whether two lists of lines hold the same points in the same order (points
// that are not numbers taken for one point); else where they part first.
::testing::AssertionResult same_lines(const std::vector<FakePrimitive>& a, const std::vector<FakePrimitive>& b) {
  const auto same = [](const std::vector<float>& u, const std::vector<float>& v) {
    return std::equal(u.begin(), u.end(), v.begin(), v.end(),
                      [](float p, float q) { return p == q || (std::isnan(p) && std::isnan(q)); });
  };
  for (std::size_t n = 0; n < std::min(a.size(), b.size()); ++n) {
    if (!same(a[n].x, b[n].x) || !same(a[n].y, b[n].y)) {
      return ::testing::AssertionFailure() << "line " << n << ": " << a[n].x[0] << "," << a[n].y[0] << " - "
                                           << a[n].x[1] << "," << a[n].y[1] << " against " << b[n].x[0] << ","
                                           << b[n].y[0] << " - " << b[n].x[1] << "," << b[n].y[1];
    }
  }
  if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " lines against " << b.size();
  return ::testing::AssertionSuccess();
}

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
  const std::vector<FakePrimitive> alone = cell_by_cell(image, std::vector<float>(std::begin(levels), std::end(levels)));
  // The cells with the value that is not a number draw the level 40.
  EXPECT_FALSE(cell_by_cell(image, {40.0f}).empty());
  EXPECT_TRUE(same_lines(drawn, alone));
}

// The ends of the values a cell may hold besides ordinary numbers.
const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kLargest = std::numeric_limits<float>::max();

TEST_F(Contours, TheBlocksDrawWhatThePlainWalkAndEachCellAloneDraw) {
  // Images with values that are not numbers, infinities, values near the
  // largest, masked pixels, flat blocks and values equal to a level: the
  // lines the blocks draw are those of the walk that tests every cell, and
  // those of each cell drawn alone as an image of its four corners, in the
  // same order; every line lies in its cell.
  const auto wave = [](float x, float y) { return 10.0f + 5.0f * std::sin(0.7f * x) * std::cos(0.9f * y); };
  struct Case {
    const char* what;
    int32_t nx, ny;
    REGION_RECORD roi;
    std::function<float(float, float)> value;
    std::vector<std::tuple<int32_t, int32_t, float>> marked;  // pixels (x, y) given a value of their own
    std::vector<float> levels;
  };
  const std::vector<Case> cases = {
      {"not a number", 40, 5, {1, 1, 40, 5}, wave, {{20, 3, kNaN}}, {8.0f, 12.5f, 40.0f}},
      {"plus infinity", 40, 5, {1, 1, 40, 5}, wave, {{20, 3, kInf}}, {8.0f, 12.5f, 40.0f, 1e30f}},
      {"minus infinity", 40, 5, {2, 1, 39, 5}, wave, {{17, 2, -kInf}, {33, 5, -kInf}}, {8.0f, 12.5f, -40.0f}},
      {"both infinities in one cell", 20, 4, {1, 1, 20, 4}, wave, {{5, 2, kInf}, {6, 2, -kInf}}, {8.0f, 12.5f}},
      {"values near the largest", 36, 4, {1, 1, 36, 4}, wave, {{9, 2, 0.9f * kLargest}, {25, 3, -kLargest}},
       {8.0f, 12.5f, 0.5f * kLargest}},
      {"a flat block", 40, 5, {1, 1, 40, 5}, [](float x, float y) { return x > 8 && x < 30 && y > 1 ? 5.0f : x; },
       {}, {5.0f, 7.5f, 30.0f}},
      {"values on the levels", 35, 4, {1, 1, 35, 4}, [](float x, float y) { return std::floor(x / 3.0f) + y; }, {},
       {2.0f, 5.0f, 9.0f, 13.0f}},
      {"sixteen cells", 17, 3, {1, 1, 17, 3}, wave, {{16, 2, kInf}}, {8.0f, 12.5f}},
      {"seventeen cells", 19, 3, {2, 1, 19, 3}, wave, {{3, 3, kNaN}}, {8.0f, 12.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IMAGE_RECORD image = surface(c.nx, c.ny, c.value);
    image.roi = c.roi;
    for (const auto& [x, y, v] : c.marked) image.data[image.index(x, y)] = v;
    const std::vector<FakePrimitive> blocks = walked(image, 0.0f, c.levels, GsCellWalk::blocks);
    EXPECT_FALSE(blocks.empty());
    EXPECT_TRUE(same_lines(blocks, walked(image, 0.0f, c.levels, GsCellWalk::every_cell)));
    EXPECT_TRUE(same_lines(blocks, cell_by_cell(image, c.levels)));
    // Masked pixels are drawn as they are.
    image.mask_defined = true;
    image.mask.assign(image.data.size(), 0);
    for (std::size_t n = 0; n < image.mask.size(); n += 3) image.mask[n] = 1;
    EXPECT_TRUE(same_lines(walked(image, 0.0f, c.levels, GsCellWalk::blocks), blocks));
  }
}

TEST_F(Contours, TheBlocksDrawWhatThePlainWalkAndEachCellAloneDrawOnRandomImages) {
  // Random regions of random images whose values are drawn from small
  // whole numbers (flat blocks, values on the levels), ordinary numbers,
  // values that are not numbers, infinities and values near the largest;
  // the levels from the same; and levels measured from an origin.
  std::mt19937 random(20261218);
  const auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
  const auto whole = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto value = [&]() {
    const float pick = uniform(0.0f, 1.0f);
    if (pick < 0.04f) return kNaN;
    if (pick < 0.08f) return kInf;
    if (pick < 0.12f) return -kInf;
    if (pick < 0.15f) return (pick < 0.135f ? 1.0f : -1.0f) * uniform(0.5f, 1.0f) * kLargest;
    if (pick < 0.55f) return static_cast<float>(whole(0, 3));
    return uniform(-5.0f, 5.0f);
  };
  for (int n = 0; n < 60; ++n) {
    SCOPED_TRACE("image " + std::to_string(n));
    const int32_t nx = whole(2, 40);
    const int32_t ny = whole(2, 4);
    IMAGE_RECORD image = surface(nx, ny, [&](float, float) { return value(); });
    const int32_t x_start = whole(1, nx - 1);
    const int32_t y_start = whole(1, ny - 1);
    image.roi = {x_start, y_start, whole(x_start + 1, nx), whole(y_start + 1, ny)};
    std::vector<float> levels;
    for (int k = whole(1, 3); k > 0; --k) {
      const float level = whole(0, 1) ? static_cast<float>(whole(0, 3)) : uniform(-5.0f, 5.0f);
      levels.push_back(whole(0, 5) ? level : value());
    }
    const std::vector<FakePrimitive> blocks = walked(image, 0.0f, levels, GsCellWalk::blocks);
    EXPECT_TRUE(same_lines(blocks, walked(image, 0.0f, levels, GsCellWalk::every_cell)));
    EXPECT_TRUE(same_lines(blocks, cell_by_cell(image, levels)));
    const float origin = uniform(-3.0f, 3.0f);
    EXPECT_TRUE(same_lines(walked(image, origin, levels, GsCellWalk::blocks),
                           walked(image, origin, levels, GsCellWalk::every_cell)));
  }
}

// A 64 x 48 image: a peak on a slope, plus infinity at (41, 31) and a
// block of 4 x 4 values that are not numbers.
IMAGE_RECORD peak_with_bad_pixels() {
  IMAGE_RECORD image = surface(64, 48, [](float x, float y) {
    return 100.0f * std::exp(-((x - 32.0f) * (x - 32.0f) + (y - 24.0f) * (y - 24.0f)) / 200.0f) + 0.5f * x;
  });
  image.data[image.index(41, 31)] = kInf;
  for (int32_t y = 10; y < 14; ++y)
    for (int32_t x = 20; x < 24; ++x) image.data[image.index(x, y)] = kNaN;
  return image;
}

// The lines of a PostScript file.
std::vector<std::string> ps_lines(const std::string& name) {
  std::ifstream in(name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(Contours, APlotThroughInfinitiesAndValuesThatAreNotNumbersIsThePlainWalksPlot) {
  // The contour plot of an image with an infinity and a block of values
  // that are not numbers: in the window every line lies between the
  // outermost pixel centres; on paper the page is the page of the walk that
  // tests every cell, and every line piece the contours add to the page of
  // the frame alone lies between those centres.
  const IMAGE_RECORD image = peak_with_bad_pixels();
  GS_SET_GPP(0.1f, 0.1f, 0.9f, 0.9f, status);
  GS_2DCONTOUR(image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  GS_REGION idr{}, page{};
  GS_INQ_IDR(idr.x_min, idr.y_min, idr.x_max, idr.y_max, status);
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  int inside = 0;
  // The frame and its ticks touch its edge or lie beyond it.
  const auto on_edge = [&](float x, float y) {
    return std::fabs(x - idr.x_min) < 1e-4f || std::fabs(x - idr.x_max) < 1e-4f ||
           std::fabs(y - idr.y_min) < 1e-4f || std::fabs(y - idr.y_max) < 1e-4f || x < idr.x_min ||
           x > idr.x_max || y < idr.y_min || y > idr.y_max;
  };
  for (const FakePrimitive& p : segments()) {
    if (on_edge(p.x[0], p.y[0]) || on_edge(p.x[1], p.y[1])) continue;
    ++inside;
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_TRUE(p.x[k] >= 1.0f && p.x[k] <= 64.0f && p.y[k] >= 1.0f && p.y[k] <= 48.0f)
          << p.x[k] << "," << p.y[k];
    }
  }
  EXPECT_GT(inside, 0);

  GS_CAL_COLOURS(status);
  // The pages of the plot with its blocks, with every cell tested, and of
  // the frame alone (a flat image has no line).
  IMAGE_RECORD flat = image;
  std::fill(flat.data.begin(), flat.data.end(), 7.0f);
  const struct Page {
    const char* name;
    const IMAGE_RECORD* image;
    GsCellWalk walk;
  } pages[] = {{"blocks.ps", &image, GsCellWalk::blocks},
               {"every_cell.ps", &image, GsCellWalk::every_cell},
               {"frame.ps", &flat, GsCellWalk::blocks}};
  for (const Page& p : pages) {
    std::remove(p.name);
    ps_state_reset_for_tests();  // each file starts from the same state
    fake_x11().events = {enter_line(p.name)};
    bool open = false;
    GS_ON_PRINT(true, open, status);
    ASSERT_TRUE(open);
    gs_contour_plot(*p.image, p.walk, status);
    // The page rectangle on paper, fitted to the sheet's shape.
    GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
    GS_OFF_PRINT(status);
    GS_CLOSE_PS(status);
    ASSERT_EQ(status, STATUS_GOOD) << p.name;
  }
  const std::vector<std::string> blocks = ps_lines("blocks.ps");
  EXPECT_EQ(blocks, ps_lines("every_cell.ps"));
  const std::vector<std::string> frame = ps_lines("frame.ps");
  std::size_t first = 0;
  while (first < frame.size() && first < blocks.size() && frame[first] == blocks[first]) ++first;
  std::size_t tail = 0;
  while (first + tail < std::min(frame.size(), blocks.size()) &&
         blocks[blocks.size() - 1 - tail] == frame[frame.size() - 1 - tail])
    ++tail;
  const std::size_t last = blocks.size() - tail;
  ASSERT_GT(last, first) << "no contour line on the page";
  // The outermost pixel centres in device units of the page (a tenth of a
  // point), with two units for rounding.
  const auto on_page = [](double v, double v0, double v1, double p0, double p1) {
    return p0 + (v - v0) / (v1 - v0) * (p1 - p0);
  };
  const double x_low = 180.0 + 7871.0 * on_page(1.0, idr.x_min, idr.x_max, page.x_min, page.x_max) - 2.0;
  const double x_high = 180.0 + 7871.0 * on_page(64.0, idr.x_min, idr.x_max, page.x_min, page.x_max) + 2.0;
  const double y_low = 230.0 + 7871.0 * on_page(1.0, idr.y_min, idr.y_max, page.y_min, page.y_max) - 2.0;
  const double y_high = 230.0 + 7871.0 * on_page(48.0, idr.y_min, idr.y_max, page.y_min, page.y_max) + 2.0;
  for (std::size_t n = first; n < last; ++n) {
    std::istringstream words(blocks[n]);
    std::vector<double> v;
    for (double d = 0; words >> d;) v.push_back(d);
    std::string op;
    std::istringstream(blocks[n].substr(blocks[n].rfind(' ') + 1)) >> op;
    std::vector<std::pair<double, double>> points;
    if (op == "hl" && v.size() == 3) points = {{v[1], v[2]}, {v[1] + v[0], v[2]}};
    else if (op == "vl" && v.size() == 3) points = {{v[1], v[2]}, {v[1], v[2] + v[0]}};
    else if (op == "pl" && v.size() == 5) points = {{v[0], v[1]}, {v[2], v[3]}};
    else ADD_FAILURE() << "not a line piece: " << blocks[n];
    for (const auto& [x, y] : points)
      EXPECT_TRUE(x >= x_low && x <= x_high && y >= y_low && y <= y_high) << blocks[n];
  }
  for (const Page& p : pages) std::remove(p.name);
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

TEST_F(Contours, TheLevelsDivideTheFiniteRangeUpToTheLargestValues) {
  // Ramps rising with x over 31 x 5 pixels across ranges whose multiples
  // pass the largest single-precision value, with an infinity or a value
  // that is not a number at (16, 5): the levels divide the range that the
  // image display shows for the finite pixels, and each is a vertical line
  // from the first to the fourth row of pixel centres (the fifth row's
  // cells hold the bad pixel), where it crosses the ramp. A range wider
  // than the largest value is divided whole.
  constexpr int32_t NX = 31;
  const struct Range {
    const char* what;
    double low, high;
  } ranges[] = {
      {"ordinary", 0.0, 10.0},
      {"multiples beyond the largest", 0.0, 1.5e38},
      {"wider than single precision", -3e38, 3e38},
      {"the largest either way", -kLargest, kLargest},
      {"narrow near the largest", 3e38 - 1e32, 3e38 + 1e32},
  };
  const struct Bad {
    const char* what;
    bool set;
    float value;
  } bad_pixels[] = {{"none", false, 0.0f}, {"plus infinity", true, kInf}, {"minus infinity", true, -kInf},
                    {"not a number", true, kNaN}};
  GS_SET_IASPECT(false, status);
  GS_SET_GPP(0.1f, 0.1f, 0.6f, 0.6f, status);
  for (const Range& r : ranges) {
    std::vector<double> ramp;  // the values along x, as single precision holds them
    for (int32_t x = 1; x <= NX; ++x)
      ramp.push_back(static_cast<float>(r.low + (r.high - r.low) * (x - 1) / (NX - 1)));
    float low = 0.0f;
    float high = 0.0f;
    pg_adjust_display_range(false, static_cast<float>(ramp.front()), static_cast<float>(ramp.back()), low, high);
    // Where each level crosses the ramp: the levels span the whole range,
    // also one wider than the largest value.
    std::vector<double> crossings;
    for (int k = 1; k <= 10; ++k) {
      const double level = low + (k - 0.5) * ((static_cast<double>(high) - low) / 10.0);
      for (std::size_t i = 0; i + 1 < ramp.size(); ++i) {
        if (ramp[i] <= level && level < ramp[i + 1]) {
          crossings.push_back(static_cast<double>(i + 1) + (level - ramp[i]) / (ramp[i + 1] - ramp[i]));
          break;
        }
      }
    }
    ASSERT_EQ(crossings.size(), 10u) << r.what;
    for (const Bad& bad : bad_pixels) {
      SCOPED_TRACE(std::string(r.what) + ", bad pixel: " + bad.what);
      IMAGE_RECORD image =
          surface(NX, 5, [&](float x, float) { return static_cast<float>(ramp[static_cast<std::size_t>(x) - 1]); });
      if (bad.set) image.data[image.index(16, 5)] = bad.value;
      status = STATUS_GOOD;
      fake_x11().primitives.clear();
      GS_2DCONTOUR(image, status);
      ASSERT_EQ(status, STATUS_GOOD);
      std::vector<float> top(crossings.size(), 0.0f);
      std::vector<float> bottom(crossings.size(), 5.0f);
      for (const FakePrimitive& p : segments()) {
        // The frame and its ticks, the fifth row's cells, and a line along
        // the top of the fourth row drawn by the bad pixel's cells.
        const auto off = [](float x, float y) {
          return x < 0.75f || x > NX + 0.25f || y < 0.75f || y > 4.0f + 1e-4f;
        };
        const auto by_bad = [](float x, float y) {
          return x > 15.0f - 1e-4f && x < 17.0f + 1e-4f && y > 4.0f - 1e-4f;
        };
        if (off(p.x[0], p.y[0]) || off(p.x[1], p.y[1]) || (by_bad(p.x[0], p.y[0]) && by_bad(p.x[1], p.y[1])))
          continue;
        const auto on = [&](double x) { return std::fabs(p.x[0] - x) < 1e-3 && std::fabs(p.x[1] - x) < 1e-3; };
        const std::size_t k = static_cast<std::size_t>(std::find_if(crossings.begin(), crossings.end(), on) -
                                                       crossings.begin());
        if (k == crossings.size()) {
          ADD_FAILURE() << "a line off the levels: " << p.x[0] << "," << p.y[0] << " - " << p.x[1] << "," << p.y[1];
          continue;
        }
        top[k] = std::max({top[k], p.y[0], p.y[1]});
        bottom[k] = std::min({bottom[k], p.y[0], p.y[1]});
      }
      for (std::size_t k = 0; k < crossings.size(); ++k) {
        EXPECT_FLOAT_EQ(bottom[k], 1.0f) << "level " << k + 1 << " at x " << crossings[k];
        EXPECT_FLOAT_EQ(top[k], 4.0f) << "level " << k + 1 << " at x " << crossings[k];
      }
    }
  }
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
