// Images whose values span a narrow or zero range, shown in every display
// kind (the image with its colour scale bar, 3-D lines, the 3-D surface and
// contours), linear and logarithmic: printed, every coordinate of the page
// lies on the sheet, no number is written as asterisks and Ghostscript
// renders the file; in the window every point drawn lies on the page. A
// line drawn with clipping on (a graph's data beyond its region) shows only
// inside the clipping rectangle: its points lie within a few pages of the
// page, where the devices place them. The
// rows of a 3-D line plot of a narrow range stand one step apart, and the
// contours of a narrow range cross its cells instead of outlining them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/three_d/view_3d.h"
#include "gs_drawing_fixture.h"
#include "support/file_text.h"

namespace talvo::test::narrow_range_displays_test {
namespace {

constexpr int32_t NX = 64;
constexpr int32_t NY = 48;

// A peak in the middle of the image, 0 at its edges and 1 at its top.
float peak(int32_t x, int32_t y) {
  const double dx = (x - 32.5) / 12.0;
  const double dy = (y - 24.5) / 9.0;
  return static_cast<float>(std::exp(-0.5 * (dx * dx + dy * dy)));
}

constexpr float GREATEST = std::numeric_limits<float>::max();
constexpr float TINIEST = std::numeric_limits<float>::denorm_min();

struct Values {
  const char* name;
  std::function<float(int32_t, int32_t)> at;
  bool positive = true;  // some value above zero
  bool contrast = false;  // a ramp whose values are shown apart on a linear scale
  bool log_contrast = false;  // and on a logarithmic one
};

const Values kValues[] = {
    {"1000 +- 1E-4",
     [](int32_t x, int32_t y) { return static_cast<float>(1000.0 + 1.0e-4 * (2.0 * peak(x, y) - 1.0)); }, true,
     true, false},
    {"all 1000", [](int32_t, int32_t) { return 1000.0f; }},
    {"all 0", [](int32_t, int32_t) { return 0.0f; }, false},
    {"all 1E-40", [](int32_t, int32_t) { return 1.0e-40f; }},
    {"1E-30 to 2E-30", [](int32_t x, int32_t y) { return 1.0e-30f * (1.0f + peak(x, y)); }, true, true, true},
    {"0 to 1000", [](int32_t x, int32_t y) { return 1000.0f * peak(x, y); }, true, true, true},
    // The extremes of single precision: equal logarithms near the largest
    // value, a flat image there, data spanning more than it, a flat
    // denormal image, the smallest denormal, tiny ramps of either sign and
    // a negative flat image.
    {"2E38 to 2.0000002E38", [](int32_t x, int32_t y) { return peak(x, y) > 0.5f ? 2.0000002e38f : 2.0e38f; }},
    {"all 3E38", [](int32_t, int32_t) { return 3.0e38f; }},
    {"-3E38 to 3E38", [](int32_t x, int32_t y) { return 3.0e38f * (2.0f * peak(x, y) - 1.0f); }},
    {"all 1E-44", [](int32_t, int32_t) { return 1.0e-44f; }},
    {"0 to 1.4E-45", [](int32_t x, int32_t y) { return peak(x, y) > 0.5f ? TINIEST : 0.0f; }},
    {"1E-35 to 2E-35", [](int32_t x, int32_t y) { return 1.0e-35f * (1.0f + peak(x, y)); }, true, true, true},
    {"-2E-35 to -1E-35", [](int32_t x, int32_t y) { return -1.0e-35f * (1.0f + peak(x, y)); }, false, true},
    {"all -5", [](int32_t, int32_t) { return -5.0f; }, false},
};

// User ranges (scaling mode 1) at the extremes, shown on a flat image of 1.
struct UserRange {
  const char* name;
  float minimum, maximum;
};

const UserRange kUserRanges[] = {
    {"user 2E38 to 2.0000002E38", 2.0e38f, 2.0000002e38f},
    {"user 3.4E38 to 3.4E38", GREATEST, GREATEST},
    {"user 0 to 1.4E-45", 0.0f, TINIEST},
    {"user 1E-44 to 1E-44", 1.0e-44f, 1.0e-44f},
    {"user -3.4E38 to 3.4E38", -GREATEST, GREATEST},
};

// Most primitives a display may draw: every axis has a bounded number of
// ticks and numbers.
constexpr std::size_t MOST_PRIMITIVES = 20000;

// How far from the sheet's origin, in printed units, the points of a
// clipped line may lie: some ten pages.
constexpr long WITHIN_REACH = 90000;

// The values at pixel centres 0.5, 1.5, ... along both axes.
IMAGE_RECORD image_of(const Values& values) {
  const auto centres = [](int32_t n) {
    std::vector<float> axis(static_cast<std::size_t>(n));
    for (int32_t i = 0; i < n; ++i) axis[static_cast<std::size_t>(i)] = static_cast<float>(i) + 0.5f;
    return axis;
  };
  IMAGE_RECORD image;
  image.title = values.name;
  image.x_axis_label = "Columns";
  image.y_axis_label = "Rows";
  image.z_axis_label = "Intensity";
  image.defined = true;
  image.dim = image.size = {NX, NY};
  image.roi = {1, 1, NX, NY};
  image.XAXIS = centres(NX);
  image.YAXIS = centres(NY);
  for (int32_t y = 1; y <= NY; ++y)
    for (int32_t x = 1; x <= NX; ++x) image.data.push_back(values.at(x, y));
  return image;
}

struct Kind {
  const char* name;
  std::function<void(const IMAGE_RECORD&, int32_t&)> draw;
};

// The surface seen as its viewer first shows it: from the image's centre,
// 40 units across, the range of its scaling mode half as high.
void surface(const IMAGE_RECORD& image, int32_t& status) {
  bool log_z = false;
  PG_INQ_LOGZSCALING(log_z, status);
  int32_t mode = 0;
  float low = 0.0f;
  float high = 0.0f;
  GS_INQ_IMAGESCALE(mode, low, high, status);
  GS_CAL_ZRANGE(image, 1, mode, low, high, status);
  const float half_width = 40.0f;
  GS_SET_3DVIEW({-0.5f * NX, -0.5f * NY, 0.0f, 0.5f, 0.5f, 30.0f * half_width, -half_width, -half_width, half_width,
                 half_width, gs_surface_base_scale(log_z, 0.5f * half_width, low, high)},
                status);
  GS_3DSURFACE(image, status);
}

// The middle row of the image drawn as PLOT DATA draws a single row: a
// graph of intensity along x.
void row_graph(const IMAGE_RECORD& image, int32_t& status) {
  IMAGE_RECORD row = image;
  row.roi = {1, NY / 2, NX, NY / 2};
  GS_MPLOT(row, status);
}

const Kind kKinds[] = {
    {"image", [](const IMAGE_RECORD& image, int32_t& status) { GS_2DMIMAGE(image, status); }},
    {"graph", row_graph},
    {"3-D lines", [](const IMAGE_RECORD& image, int32_t& status) { GS_3DLINES(true, image, status); }},
    {"3-D surface", surface},
    {"contours", [](const IMAGE_RECORD& image, int32_t& status) { GS_2DCONTOUR(image, status); }},
};

std::string what(const Values& v, const Kind& k, bool log_z) {
  return std::string(k.name) + " of " + v.name + (log_z ? ", logarithmic" : ", linear");
}

// The status a display ends with: a 3-D surface refuses to take the
// logarithm of values none of which is above zero, after a warning.
int32_t expected_status(const Values& v, const Kind& k, bool log_z) {
  return log_z && !v.positive && k.name == std::string("3-D surface") ? GS_BASE + 1004 : STATUS_GOOD;
}

// One display case: an image with the scaling mode and range it is shown
// with.
struct Case {
  std::string name;
  IMAGE_RECORD image;
  int32_t mode = 0;
  float minimum = 0.0f, maximum = 1.0f;
  Values values;
};

std::vector<Case> every_case() {
  std::vector<Case> cases;
  for (const Values& v : kValues) cases.push_back({v.name, image_of(v), 0, 0.0f, 1.0f, v});
  for (const UserRange& u : kUserRanges) {
    const Values flat{u.name, [](int32_t, int32_t) { return 1.0f; }};
    cases.push_back({u.name, image_of(flat), 1, u.minimum, u.maximum, flat});
  }
  return cases;
}

// Draws the case in the display kind, quietly, and puts the scaling mode
// back.
void draw(const Case& c, const Kind& k, bool log_z, int32_t& status) {
  PG_SET_LOGZSCALING(log_z, status);
  GS_SET_IMAGESCALE(c.mode, c.minimum, c.maximum, status);
  // A user range is the intensity range of a graph too, as the scaling
  // command sets it, and on a logarithmic axis where images are so scaled.
  GS_SET_AUTODDR(true, c.mode != 1, true, c.mode != 1, status);
  if (c.mode == 1) GS_SET_DDR(0.0f, c.minimum, 1.0f, c.maximum, status);
  GS_SET_DATALOGLIN(true, !log_z, status);
  {
    ConsoleCapture quiet;
    k.draw(c.image, status);
  }
  int32_t own = STATUS_GOOD;
  GS_SET_IMAGESCALE(0, 0.0f, 1.0f, own);
  GS_SET_AUTODDR(true, true, true, true, own);
  GS_SET_DATALOGLIN(true, true, own);
}

bool shows_contrast(const Case& c, bool log_z) { return log_z ? c.values.log_contrast : c.values.contrast; }

// The share of the scaling range that the image's values span (in decades
// on a logarithmic scale).
double share_of_range(const IMAGE_RECORD& image, bool log_z, float low, float high) {
  const auto [lowest, highest] = std::minmax_element(image.data.begin(), image.data.end());
  const auto at = [log_z](double v) { return log_z ? std::log10(v) : v; };
  return (at(*highest) - at(*lowest)) / (at(high) - at(low));
}

// Segments of lines in the window that run neither across nor up the page:
// the slopes of 3-D lines and the contours across a ramp.
int slanted_segments() {
  int slanted = 0;
  for (const FakePrimitive& p : fake_x11().primitives)
    if (p.kind == "PL")
      for (std::size_t i = 0; i + 1 < p.page_x.size(); ++i)
        if (p.page_x[i] != p.page_x[i + 1] && p.page_y[i] != p.page_y[i + 1]) ++slanted;
  return slanted;
}

using NarrowRanges = GsDrawingTest;

TEST_F(NarrowRanges, EveryPrintedDisplayStaysOnTheSheetAndRenders) {
  const std::string name = "narrow_ranges.ps";
  std::remove(name.c_str());
  GS_CAL_COLOURS(status);
  GS_OPEN_PS(name, status);
  ASSERT_EQ(status, STATUS_GOOD);
  struct Page {
    std::string what;  // empty where nothing was drawn
    bool contrast = false;  // an image whose cells must take several colours
  };
  std::vector<Page> pages;
  for (const bool log_z : {false, true})
    for (const Case& c : every_case())
      for (const Kind& k : kKinds) {
        SCOPED_TRACE(what(c.values, k, log_z));
        bool open = false;
        GS_ON_PRINT(true, open, status);
        ASSERT_TRUE(open);
        draw(c, k, log_z, status);
        EXPECT_EQ(status, expected_status(c.values, k, log_z));
        const bool drawn = status == STATUS_GOOD;
        status = STATUS_GOOD;
        GS_OFF_PRINT(status);
        pages.push_back({drawn ? what(c.values, k, log_z) : "",
                         drawn && k.name == std::string("image") && shows_contrast(c, log_z)});
      }
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  // The file's pages follow its prologue, each ended by "showpage".
  std::istringstream file(read_file(name));
  std::size_t page = 0;
  bool in_pages = false;
  int drawing = 0;
  std::size_t lines = 0;
  bool in_image = false;
  bool clipping = false;
  std::set<std::string> cells;  // the colours of the image's cells
  SheetCheck sheet;
  for (std::string line; std::getline(file, line);) {
    if (line == "% End of prologue") in_pages = true;
    if (!in_pages) continue;
    if (line.ends_with(" cp")) clipping = true;
    if (line == "initclip") clipping = false;
    if (line == "showpage") {
      clipping = false;
      ASSERT_LT(page, pages.size());
      if (!pages[page].what.empty()) {
        EXPECT_GT(drawing, 20) << pages[page].what << ": next to nothing drawn";
        EXPECT_LT(lines, MOST_PRIMITIVES) << pages[page].what << ": unbounded ticks or numbers";
      }
      if (pages[page].contrast) EXPECT_GT(cells.size(), 2u) << pages[page].what << ": drawn in one colour";
      ++page;
      drawing = 0;
      lines = 0;
      cells.clear();
      continue;
    }
    ++lines;
    // The hexadecimal cells that follow the image's placement.
    if (in_image && !line.empty() && line.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos) {
      for (std::size_t i = 0; i + 1 < line.size(); i += 2) cells.insert(line.substr(i, 2));
      continue;
    }
    in_image = false;
    // Lines and images (an image's placement line counts as much as the
    // lines of a plot).
    if (line.ends_with(" pl") || line.ends_with(" hl") || line.ends_with(" vl") || line.ends_with(" lp")) ++drawing;
    if (line.ends_with(" ca")) {
      std::istringstream words(line);
      std::vector<std::string> word;
      for (std::string w; words >> w;) word.push_back(w);
      if (word.size() == 7) drawing += 100;  // six numbers: an image, not the page's clearing
      in_image = word.size() == 7 && word[4] == std::to_string(NX) && word[5] == std::to_string(NY);
    }
    std::vector<std::string> off = sheet.words_off(line);
    if (clipping && !line.ends_with(" tx"))
      std::erase_if(off, [](const std::string& word) {
        return std::labs(std::strtol(word.c_str(), nullptr, 10)) < WITHIN_REACH;
      });
    EXPECT_TRUE(off.empty()) << (page < pages.size() ? pages[page].what : "after the last page") << ": " << line;
  }
  EXPECT_EQ(page, pages.size());
  std::string errors;
  EXPECT_TRUE(ghostscript_runs(name, errors)) << errors;
}

TEST_F(NarrowRanges, EveryDisplayInTheWindowStaysOnThePage) {
  GS_CAL_COLOURS(status);
  for (const bool log_z : {false, true})
    for (const Case& c : every_case())
      for (const Kind& k : kKinds) {
        SCOPED_TRACE(what(c.values, k, log_z));
        fake_x11().primitives.clear();
        fake_x11().calls.clear();
        fake_x11().last_bytes.clear();
        draw(c, k, log_z, status);
        EXPECT_EQ(status, expected_status(c.values, k, log_z));
        if (status != STATUS_GOOD) {
          status = STATUS_GOOD;
          continue;
        }
        EXPECT_LT(fake_x11().primitives.size(), MOST_PRIMITIVES) << "unbounded ticks or numbers";
        const bool image_drawn = std::any_of(fake_x11().calls.begin(), fake_x11().calls.end(),
                                             [](const std::string& call) { return call.starts_with("RMCA "); });
        if (image_drawn) {
          // The image's scaling range: finite, ordered, positive on a
          // logarithmic scale, and a ramp takes a good share of it.
          const float low = fake_x11().last_image_range[0];
          const float high = fake_x11().last_image_range[1];
          EXPECT_TRUE(std::isfinite(low) && std::isfinite(high) && low < high) << low << " to " << high;
          if (log_z) EXPECT_GT(low, 0.0f);
          if (shows_contrast(c, log_z))
            EXPECT_GT(share_of_range(c.image, log_z, low, high), 0.05) << low << " to " << high;
        }
        // Lines and images (an image counts as much as the lines of a plot;
        // the raster of a surface when it holds more than its background).
        int lines = 0;
        for (const std::string& call : fake_x11().calls)
          if (call.starts_with("CA ") || call.starts_with("RMCA ")) lines += 100;
        const std::set<uint8_t> raster(fake_x11().last_bytes.begin(), fake_x11().last_bytes.end());
        if (raster.size() > 1) lines += 100;
        for (const FakePrimitive& p : fake_x11().primitives) {
          if (p.kind == "PL") ++lines;
          for (std::size_t i = 0; i < p.page_x.size(); ++i) {
            const bool on_page = p.clipped ? std::fabs(p.page_x[i]) < 10.0f && std::fabs(p.page_y[i]) < 10.0f
                                           : p.page_x[i] >= -0.01f && p.page_x[i] <= 0.72f &&
                                                 p.page_y[i] >= -0.01f && p.page_y[i] <= 1.01f;
            EXPECT_TRUE(on_page) << p.kind << " " << p.text << " at " << p.page_x[i] << ", " << p.page_y[i];
            if (!on_page) break;
          }
        }
        EXPECT_GT(lines, 20) << "next to nothing drawn";
        const std::string kind = k.name;
        if ((kind == "3-D lines" || kind == "contours") && shows_contrast(c, log_z))
          EXPECT_GT(slanted_segments(), 200) << "drawn flat";
        if (kind == "graph" && shows_contrast(c, log_z)) EXPECT_GT(slanted_segments(), 4) << "drawn flat";
      }
}

// A flat image of 1000 with one element a single-precision step higher:
// seen as 3-D lines every row stands a little above the one in front of it,
// evenly, as they do for an image of 0 with one element at 1. In single
// precision 1000 cannot be raised by such steps.
TEST_F(NarrowRanges, RowsOfA3DLinePlotStandOneStepApart) {
  for (const bool hide : {true, false})
    for (const float base : {1000.0f, 0.0f}) {
      SCOPED_TRACE(std::string(hide ? "hidden lines, " : "all lines, ") + (base == 0.0f ? "0 and 1" : "narrow"));
      fake_x11().primitives.clear();
      IMAGE_RECORD image = image_of(kValues[1]);
      for (float& value : image.data) value = base;
      image.data[image.index(NX, NY)] = base == 0.0f ? 1.0f : std::nextafter(base, 2.0f * base);
      {
        ConsoleCapture quiet;
        GS_3DLINES(hide, image, status);
      }
      ASSERT_EQ(status, STATUS_GOOD);
      GS_REGION view;
      GS_INQ_DGPP(view.x_min, view.y_min, view.x_max, view.y_max, status);
      // The flat pieces of the rows, each a column or less long, right of
      // the intensity axis and its ticks: their heights, lowest first.
      const float column = (view.x_max - view.x_min) / (NX + 0.5f * NY);
      std::set<float> heights;
      for (const FakePrimitive& p : primitives_of("PL"))
        for (std::size_t i = 0; i + 1 < p.page_x.size(); ++i)
          if (p.page_y[i] == p.page_y[i + 1] && std::fabs(p.page_x[i + 1] - p.page_x[i]) < 1.5f * column &&
              p.page_x[i] > view.x_min + 0.03f)
            heights.insert(p.page_y[i]);
      ASSERT_EQ(heights.size(), static_cast<std::size_t>(NY)) << "rows drawn at the same height";
      const std::vector<float> rows(heights.begin(), heights.end());
      const float step = (rows[NY - 1] - rows[0]) / static_cast<float>(NY - 1);
      EXPECT_GT(step, 0.0005f);
      EXPECT_LT(rows[0] - view.y_min, step);
      for (int32_t k = 0; k < NY; ++k) EXPECT_NEAR(rows[static_cast<std::size_t>(k)], rows[0] + k * step, 0.05f * step);
    }
}

// The contours of a narrow range, an image of 1000 and the two
// single-precision values above it, cross its cells between pixel centres;
// with levels on those three values they would outline every cell of the
// image. A flat image has no contour; an ordinary range crosses its cells.
TEST_F(NarrowRanges, ContoursOfANarrowRangeCrossTheCellsAndAFlatImageHasNone) {
  const float step = std::nextafter(1000.0f, 2000.0f) - 1000.0f;
  const Values narrow{"1000 to 1000 + 2 steps",
                      [step](int32_t x, int32_t y) { return 1000.0f + step * std::round(2.0f * peak(x, y)); }};
  for (const Values* v : {&narrow, &kValues[1], &kValues[5]}) {
    SCOPED_TRACE(v->name);
    fake_x11().primitives.clear();
    const IMAGE_RECORD image = image_of(*v);
    GS_2DCONTOUR(image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    int contours = 0;
    int cell_sides = 0;
    for (const FakePrimitive& p : primitives_of("PL")) {
      if (p.x.size() != 2 || p.attributes.line_type != 1 || p.attributes.line_colour != 101) continue;
      // Within the pixel centres: neither the frame nor its ticks.
      const auto inside = [](float c, int32_t n) { return c >= 0.5f && c <= static_cast<float>(n) - 0.5f; };
      if (!inside(p.x[0], NX) || !inside(p.x[1], NX) || !inside(p.y[0], NY) || !inside(p.y[1], NY)) continue;
      ++contours;
      const auto centre = [](float c) { return std::fabs(c - 0.5f - std::round(c - 0.5f)) < 1.0e-4f; };
      if (centre(p.x[0]) && centre(p.y[0]) && centre(p.x[1]) && centre(p.y[1])) ++cell_sides;
    }
    if (v == &kValues[1]) {
      EXPECT_EQ(contours, 0);
    } else {
      EXPECT_GT(contours, 100);
      EXPECT_LT(cell_sides, contours / 10);
    }
  }
}

}  // namespace
}  // namespace talvo::test::narrow_range_displays_test
