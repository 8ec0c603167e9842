// A graph drawn in the real graphics window on the virtual display: the y
// label written upwards stands clear of the widest number of its axis, as
// the window's font draws them, for numbers of up to 7 characters and
// numbers with a common power of ten.
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/data_region.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_fixture.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::axis_label_window_test {
namespace {

using AxisLabelWindow = GsTest;

constexpr float PX0 = 0.15f, PY0 = 0.4f, PX1 = 0.65f, PY1 = 0.9f;

struct Pixels {
  std::vector<uint32_t> colours;
  int width = 0;
  int height = 0;
  bool dark(int x, int y) const {
    const uint32_t c = colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return (c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu) < 300;
  }
};

// Left of column right_of_all, within the rows: the left-most dark column
// of the page, or the right-most column dark in it and not in unlike; -1
// when there is none.
int dark_column(const Pixels& page, const Pixels* unlike, int right_of_all, int row_top, int row_bottom, bool leftmost) {
  int found = -1;
  for (int x = 0; x < right_of_all; ++x) {
    bool here = false;
    for (int y = row_top; y <= row_bottom && !here; ++y)
      here = page.dark(x, y) && (unlike == nullptr || !unlike->dark(x, y));
    if (!here) continue;
    found = x;
    if (leftmost) return found;
  }
  return found;
}

TEST_F(AxisLabelWindow, TheYLabelStandsClearOfTheAxisNumbers) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pixels pages[2];
    for (int with_label = 0; with_label < 2; ++with_label) {
      GS_SET_GPP(PX0, PY0, PX1, PY1, status);
      GS_SET_AUTODDR(false, false, false, false, status);
      GS_SET_DDR(0.0f, c.y_min, 4.0f, c.y_max, status);
      GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
      const float x[2] = {1.0f, 3.0f};
      const float y[2] = {c.y_min, c.y_max};
      GS_XYSGRAPH(2, 1, 2, x, y, "", "", with_label ? "Intensity" : "", status);
      GS_UPDATE(status);
      ASSERT_EQ(status, STATUS_GOOD);
      Pixels& p = pages[with_label];
      ASSERT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
    }
    const int axis = static_cast<int>(PX0 * 707.0f) - 3;
    const int top = static_cast<int>((1.0f - PY1) * 707.0f);
    const int bottom = static_cast<int>((1.0f - PY0) * 707.0f);
    const int numbers_left = dark_column(pages[0], nullptr, axis, top, bottom, true);
    const int label_right = dark_column(pages[1], &pages[0], axis, top, bottom, false);
    ASSERT_GE(numbers_left, 0) << "no axis numbers";
    ASSERT_GE(label_right, 0) << "no label";
    EXPECT_LT(label_right, numbers_left) << "the label reaches column " << label_right << ", the numbers start at "
                                         << numbers_left;
  }
}

}  // namespace
}  // namespace talvo::test::axis_label_window_test
