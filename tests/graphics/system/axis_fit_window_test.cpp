// Graphs of values close together drawn in the real graphics window on the
// virtual display, at three window sizes, drawn there afresh and drawn at
// the default size and then again after a resize: no
// number or axis label is cut at the window's edge, the labels stand clear
// of the numbers, and the numbers of the x axis stand apart.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "graphics/lowlevel/attributes.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::axis_fit_window_test {
namespace {

using AxisFitWindow = GsTest;

using Shot = WindowPicture;

// The picture as a binary PPM file in the working folder, to look at when a
// check fails.
void save(const Shot& s, const std::string& name) {
  std::ofstream out(name, std::ios::binary);
  out << "P6\n" << s.width << " " << s.height << "\n255\n";
  for (const uint32_t c : s.colours) {
    const char rgb[3] = {static_cast<char>((c >> 16) & 0xFFu), static_cast<char>((c >> 8) & 0xFFu),
                         static_cast<char>(c & 0xFFu)};
    out.write(rgb, 3);
  }
}

struct Range {
  const char* what;
  const char* file;  // the picture's name when a check fails
  std::vector<float> x;
  std::vector<float> y;
};

std::vector<float> steps(float first, float step) {
  std::vector<float> v;
  for (int i = 0; i < 9; ++i) v.push_back(first + static_cast<float>(i) * step);
  return v;
}

const std::vector<Range>& ranges() {
  static const std::vector<Range> table = {
      {"y -0.3249971 to -0.3249935", "negative", steps(1.0f, 1.0f), steps(-0.3249971f, 0.00000045f)},
      {"x 1.234561 to 1.234569", "seven_digits", steps(1.234561f, 0.000001f), steps(1.0f, 1.0f)},
      {"x 0.4990 to 0.5006", "four_digits", steps(0.4990f, 0.0002f), steps(1.0f, 1.0f)},
      {"x 2.0E-6 to 2.8E-6, y -9999.9 to -9999.1", "factors", steps(2.0e-6f, 0.1e-6f), steps(-9999.9f, 0.1f)},
  };
  return table;
}

// Draws the range as a graph with axis labels.
void draw(const Range& r, int32_t& status) {
  GS_SET_AUTODDR(true, true, true, true, status);
  GS_SET_XLTICKS(true, 0.0f, 1.0f, 0, status);
  GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
  GS_XYSGRAPH(9, 1, 9, r.x.data(), r.y.data(), "", "Position", "Intensity", status);
  GS_UPDATE(status);
}

Shot read(int32_t& status) {
  Shot s;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(x11_read_colours(false, s.colours, s.width, s.height));
  return s;
}

// The frame of the graph drawn last in window pixels.
struct Frame {
  int left = 0, right = 0, top = 0, bottom = 0;
};

Frame frame(const Shot& s, int32_t& status) {
  GS_REGION p{};
  GS_INQ_DGPP(p.x_min, p.y_min, p.x_max, p.y_max, status);
  const float scale = static_cast<float>(std::max(s.width, s.height));
  return {static_cast<int>(p.x_min * scale), static_cast<int>(p.x_max * scale),
          s.height - static_cast<int>(p.y_max * scale), s.height - static_cast<int>(p.y_min * scale)};
}

// The widest x-axis number of the graph drawn last as the window's font of
// this size draws it, and the font's cell, in pixels.
struct NumberSize {
  int widest = 0;
  int cell = 0;
};

NumberSize x_number_size(const Shot& s, int32_t& status) {
  bool automatic = true;
  float start = 0.0f, interval = 1.0f;
  int32_t number = 0;
  GS_INQ_XLTICKS(automatic, start, interval, number, status);
  GS_LINEAR_NUMBERS numbers;
  gs_linear_numbers(true, start, interval, number, numbers, status);
  // The driver's font for the numbers' height at this size.
  int32_t code = 0;
  PG_X11_TEXTHEIGHT(0.0166667f, code);
  PG_X11_TEXTANGLE(0.0f, code);
  NumberSize size;
  for (const std::string& t : numbers.texts) {
    float width = 0.0f;
    PG_X11_INQ_TEXTWIDTH(static_cast<int32_t>(t.size()), width, t);
    int w = 0, h = 0;
    x11_text_extent(t, w, h);
    size.widest = std::max(size.widest, static_cast<int>(width * static_cast<float>(std::max(s.width, s.height)) + 0.5f));
    size.cell = std::max(size.cell, h);
  }
  return size;
}

// Groups of inked lines (columns or rows) among those given, more than
// `apart` blank lines between groups: the first and last line of each.
std::vector<std::pair<int, int>> groups(const std::vector<bool>& inked, int apart = 1) {
  std::vector<std::pair<int, int>> found;
  int first = -1, last = -1;
  for (int i = 0; i < static_cast<int>(inked.size()); ++i) {
    if (!inked[static_cast<std::size_t>(i)]) continue;
    if (first >= 0 && i - last > apart + 1) {
      found.emplace_back(first, last);
      first = -1;
    }
    if (first < 0) first = i;
    last = i;
  }
  if (first >= 0) found.emplace_back(first, last);
  return found;
}

// Everything the picture must show: nothing drawn in the two outer rows and
// columns of the window; left of the frame the y label apart from the y
// numbers, under it the x numbers apart from the x label; the x numbers
// apart, each group of ink in their band no wider than one number.
void expect_fitted(const Shot& s, const Frame& f, const NumberSize& n) {
  int edge_ink = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if ((x < 2 || x >= s.width - 2 || y < 2 || y >= s.height - 2) && s.ink(x, y)) ++edge_ink;
  EXPECT_EQ(edge_ink, 0) << "pixels drawn at the window's edge";

  std::vector<bool> columns(static_cast<std::size_t>(std::max(f.left - 2, 0)), false);
  for (int x = 0; x < f.left - 2; ++x)
    for (int y = f.top; y <= f.bottom && !columns[static_cast<std::size_t>(x)]; ++y) columns[static_cast<std::size_t>(x)] = s.ink(x, y);
  // The label is the left-most group, one run of rows written upwards; the
  // numbers follow.
  const auto left = groups(columns);
  ASSERT_GE(left.size(), 2u) << "left of the frame the y label and the y numbers are not apart";
  std::vector<bool> label_rows(static_cast<std::size_t>(f.bottom - f.top + 1), false);
  for (int y = f.top; y <= f.bottom; ++y)
    for (int x = left[0].first; x <= left[0].second && !label_rows[static_cast<std::size_t>(y - f.top)]; ++x)
      label_rows[static_cast<std::size_t>(y - f.top)] = s.ink(x, y);
  EXPECT_EQ(groups(label_rows, n.cell / 2).size(), 1u) << "the left-most ink is not the y label alone";
  std::vector<bool> rows(static_cast<std::size_t>(std::max(s.height - f.bottom - 2, 0)), false);
  for (int y = f.bottom + 2; y < s.height; ++y)
    for (int x = f.left; x <= f.right && !rows[static_cast<std::size_t>(y - f.bottom - 2)]; ++x)
      rows[static_cast<std::size_t>(y - f.bottom - 2)] = s.ink(x, y);
  const auto below = groups(rows);
  EXPECT_EQ(below.size(), 2u) << "under the frame the x numbers and the x label are not two groups apart";

  // Groups of inked columns in the band of the x numbers, two blank
  // columns or more between groups.
  const int scale = std::max(s.width, s.height);
  const int band_top = f.bottom + static_cast<int>(0.013f * static_cast<float>(scale)) - 1;
  const int band_bottom = std::min(s.height - 1, band_top + n.cell);
  std::vector<bool> band(static_cast<std::size_t>(std::min(s.width, f.right + n.widest / 2 + 2)), false);
  for (int x = 0; x < static_cast<int>(band.size()); ++x)
    for (int y = band_top; y <= band_bottom && !band[static_cast<std::size_t>(x)]; ++y) band[static_cast<std::size_t>(x)] = s.ink(x, y);
  const auto numbers = groups(band);
  EXPECT_GE(numbers.size(), 2u) << "fewer than two x numbers";
  for (const auto& [first, last] : numbers)
    EXPECT_LE(last - first + 1, n.widest + 1) << "x numbers run together from column " << first << " to " << last;
}

struct Size {
  int width, height;
};

// Drawn afresh in a window of each size.
TEST_F(AxisFitWindow, NumbersAndLabelsFitTheWindowAtEverySize) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  for (const Size size : {Size{283, 400}, Size{500, 707}, Size{1200, 1000}}) {
    PG_X11_RESIZE(size.width, size.height);
    for (const Range& r : ranges()) {
      SCOPED_TRACE(std::string(r.what) + " at " + std::to_string(size.width) + " x " + std::to_string(size.height));
      draw(r, status);
      const Shot shot = read(status);
      expect_fitted(shot, frame(shot, status), x_number_size(shot, status));
      if (HasFailure()) save(shot, std::string(r.file) + "_" + std::to_string(size.width) + ".ppm");
    }
  }
}

// Drawn at the default size, then again after the window is resized while
// the program waits: the page record shows it at the new size from the
// layout of the old, and the drawing made then lays it out for the new
// size, with nothing kept from the measures of the old.
TEST_F(AxisFitWindow, NumbersAndLabelsFitAPageDrawnAgainAtAnotherSize) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  for (const Size size : {Size{283, 400}, Size{1200, 1000}}) {
    for (const Range& r : ranges()) {
      SCOPED_TRACE(std::string(r.what) + " drawn again at " + std::to_string(size.width) + " x " +
                   std::to_string(size.height));
      PG_X11_RESIZE(500, 707);
      draw(r, status);
      x11_resized_while_waiting(size.width, size.height);
      draw(r, status);
      const Shot shot = read(status);
      expect_fitted(shot, frame(shot, status), x_number_size(shot, status));
      if (HasFailure()) save(shot, std::string(r.file) + "_" + std::to_string(size.width) + ".ppm");
    }
  }
}

}  // namespace
}  // namespace talvo::test::axis_fit_window_test
