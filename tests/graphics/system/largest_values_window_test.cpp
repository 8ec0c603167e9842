// The displays with an intensity axis, of values out to the ends of single
// precision, in the real graphics window on the virtual display and printed
// at the window's shape: the 3-D line plot (with hidden lines, and printed
// with all lines too) and the graph of a row as PLOT DATA draws one, of a
// flat image of 3E38, of 1 to 3E38, -3E38 to 3E38, the whole range and
// 3E38 +- 1E32, beside ordinary values. In windows of 200 x 141, 500 x 707
// and 1900 x 1000 the intensity axis spans the data, and the data (the
// plot's front row, the graph's curve) stand at their values as the axis
// numbers them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/records.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/support/axis_over_data.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "gs_fixture.h"
#include "lines_3d_images.h"
#include "support/capture.h"
#include "support/file_text.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "window_formats.h"

namespace talvo::test::largest_values_window_test {
namespace {

// What the window drew, in pixels: the numbers written right-aligned (the
// intensity axis), the power-of-ten label, and the lines drawn with
// clipping on, point to point, in order.
struct Seen {
  std::vector<AxisNumber> numbers;
  double factor = 1.0;
  std::vector<std::pair<AxisPlace, AxisPlace>> clipped;
  bool clipping = false;
};

Seen& seen() {
  static Seen s;
  return s;
}

PG_X11_DRIVER& window_driver() {
  static PG_X11_DRIVER kept;
  return kept;
}

void noting_text(float x, float y, std::string_view text, int32_t& status) {
  const std::string t(text.substr(0, text.find_last_not_of(' ') + 1));
  double value = 0.0;
  if (x11_state().text_horizontal == 3 && axis_number_of(t, value))
    seen().numbers.push_back({value, 1.0 * x11_text_py(y)});
  if (t.rfind("*10E", 0) == 0) seen().factor = axis_factor_of(t);
  window_driver().text(x, y, text, status);
}

void noting_clip(bool on, float x1, float y1, float x2, float y2, int32_t& code) {
  seen().clipping = on;
  window_driver().clip(on, x1, y1, x2, y2, code);
}

void noting_line(int32_t n, const float* x, const float* y, int32_t& code) {
  for (int32_t i = 0; seen().clipping && i + 1 < n; ++i)
    seen().clipped.push_back({{1.0 * x11_line_px(x[i]), 1.0 * x11_line_py(y[i])},
                              {1.0 * x11_line_px(x[i + 1]), 1.0 * x11_line_py(y[i + 1])}});
  window_driver().pl(n, x, y, code);
}

class LargestValuesWindow : public GsTest {
 protected:
  void SetUp() override {
    GsTest::SetUp();
    window_driver() = pg_x11();
    pg_x11().text = noting_text;
    pg_x11().clip = noting_clip;
    pg_x11().pl = noting_line;
  }
  void TearDown() override {
    pg_x11() = window_driver();
    GsTest::TearDown();
  }
};

// A display of an image: its line of data drawn first with clipping on is
// the image's first row.
struct Display {
  const char* what;
  std::function<void(const IMAGE_RECORD&, int32_t&)> draw;
  bool printed_only = false;
};

void row_graph(const IMAGE_RECORD& image, int32_t& status) {
  IMAGE_RECORD row = image;
  row.roi.y_end = row.roi.y_start;
  GS_MPLOT(row, status);
}

const Display kDisplays[] = {
    {"3-D lines", [](const IMAGE_RECORD& image, int32_t& status) { GS_3DLINES(true, image, status); }},
    {"3-D lines, all lines", [](const IMAGE_RECORD& image, int32_t& status) { GS_3DLINES(false, image, status); },
     true},
    {"graph of a row", row_graph},
};

// The display drawn afresh in the window: the intensity axis and the line
// of the first row.
AxisAndLine drawn_in_window(const Display& display, const IMAGE_RECORD& image, int32_t& status) {
  seen() = Seen{};
  PG_CLEAR(status);
  {
    ConsoleCapture warnings;
    display.draw(image, status);
  }
  GS_UPDATE(status);
  AxisAndLine d;
  for (const AxisNumber& n : seen().numbers) d.numbers.push_back({n.value * seen().factor, n.across});
  const std::size_t segments = static_cast<std::size_t>(image.roi.x_end - image.roi.x_start);
  for (std::size_t i = 0; i < seen().clipped.size() && i < segments; ++i) d.segments.push_back(seen().clipped[i]);
  return d;
}

// The display printed at the window's shape.
AxisAndLine printed(const Display& display, const IMAGE_RECORD& image, int32_t& status) {
  const std::string file = "largest_values.ps";
  std::remove(file.c_str());
  GS_OPEN_PS(file, status);
  bool open = false;
  GS_ON_PRINT(true, open, status);
  EXPECT_TRUE(open);
  {
    ConsoleCapture warnings;
    display.draw(image, status);
  }
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  return read_printed_axis_and_line(read_file(file), static_cast<std::size_t>(image.roi.x_end - image.roi.x_start));
}

std::string listed(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "\n  " + p;
  return out;
}

TEST_F(LargestValuesWindow, TheIntensityAxisSpansTheDataAndTheDataStandOnIt) {
  constexpr double GREATEST = std::numeric_limits<float>::max();
  const struct {
    const char* what;
    IMAGE_RECORD image;
  } images[] = {
      {"all 3E38", lines_3d_image_between(64, 48, 3.0e38, 3.0e38)},
      {"1 to 3E38", lines_3d_image_between(64, 48, 1.0, 3.0e38)},
      {"-3E38 to 3E38", lines_3d_image_between(64, 48, -3.0e38, 3.0e38)},
      {"-3.4028235E38 to 3.4028235E38", lines_3d_image_between(64, 48, -GREATEST, GREATEST)},
      {"3E38 +- 1E32", lines_3d_image_between(64, 48, 2.999999e38, 3.000001e38)},
      {"100 to 1000", lines_3d_image_between(64, 48, 100.0, 1000.0)},
  };
  for (const WindowFormat& f : three_window_shapes()) {
    open_format_window(f, status);
    ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
    GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
    const WindowSize size = f.sizes.front();
    resize_as_user(size, status);
    for (const Display& display : kDisplays)
      for (const auto& [what, image] : images) {
        const std::string at = std::string(display.what) + " of " + what + " in a " + f.what + " window of " +
                               std::to_string(size.width) + "x" + std::to_string(size.height);
        // The first row: the plot's front row, the graph's curve.
        const std::vector<double> row(image.data.begin(), image.data.begin() + image.dim.x);
        const bool graph = std::string(display.what) == "graph of a row";
        const auto [lowest, highest] =
            std::minmax_element(image.data.begin(), graph ? image.data.begin() + image.dim.x : image.data.end());
        if (!display.printed_only) {
          // In the window texts and lines are placed on whole pixels each
          // its own way: up to two pixels apart.
          const AxisAndLine window = drawn_in_window(display, image, status);
          EXPECT_EQ(status, STATUS_GOOD) << at;
          const std::vector<std::string> problems = axis_over_data_problems(window, *lowest, *highest, row, 2.5);
          EXPECT_TRUE(problems.empty()) << at << listed(problems);
        }
        const AxisAndLine paper = printed(display, image, status);
        EXPECT_EQ(status, STATUS_GOOD) << at;
        const std::vector<std::string> problems = axis_over_data_problems(paper, *lowest, *highest, row, 1.0);
        EXPECT_TRUE(problems.empty()) << at << ", printed" << listed(problems);
        status = STATUS_GOOD;
      }
    GS_CLOSE_GRAPHICS(status);
  }
}

}  // namespace
}  // namespace talvo::test::largest_values_window_test
