// Every kind of axis drawn in the real graphics window on the virtual
// display, at window sizes from the smallest to the largest and of odd
// shapes: graphs with linear and logarithmic axes, an image with its colour
// scale bar, a 3-D surface with numbered axes and a 3-D line plot. After
// each resize the page regions are made anew as the program makes them. No
// number or title is cut at the window's edge, and nothing reaches into the
// menu strip.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "axis_kinds.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window/x11_surface.h"
#include "window_formats.h"

namespace talvo::test::window_size_sweep_test {
namespace {

using WindowSizeSweep = GsTest;

WindowPicture read_picture() {
  WindowPicture p;
  EXPECT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
  return p;
}

// What the picture must show: nothing drawn in the outermost rows and
// columns of the window, where a text reaching beyond it is cut, nothing in
// the menu strip.
void expect_inside(const WindowPicture& p, const GS_REGION& menu) {
  int edge = 0;
  int strip = 0;
  const float scale = static_cast<float>(std::max(p.width, p.height));
  const int menu_left = static_cast<int>(menu.x_min * scale) + 1;
  const int menu_right = static_cast<int>(menu.x_max * scale) - 1;
  const int menu_top = p.height - static_cast<int>(menu.y_max * scale) + 1;
  const int menu_bottom = p.height - static_cast<int>(menu.y_min * scale) - 1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      if (!p.ink(x, y)) continue;
      if (x == 0 || x == p.width - 1 || y == 0 || y == p.height - 1) ++edge;
      if (x >= menu_left && x <= menu_right && y >= menu_top && y <= menu_bottom) ++strip;
    }
  EXPECT_EQ(edge, 0) << "pixels drawn at the window's edge";
  EXPECT_EQ(strip, 0) << "pixels drawn in the menu strip";
}

// A window of the format opened afresh, then resized to each size; the
// page regions are made anew after each resize as the program makes them.
using Size = WindowSize;
using Format = WindowFormat;

void sweep(const Format& f, const std::vector<AxisKind>& drawn, int32_t& status) {
  open_format_window(f, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  for (const Size size : f.sizes) {
    resize_as_user(size, status);
    GS_REGION menu{};
    GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
    for (const AxisKind& k : drawn) {
      // Drawn over what the window shows, as the program draws a new page:
      // the page drawn before, or its replay at the new size, must be
      // wholly covered.
      PG_CLEAR(status);
      GS_SET_AUTODDR(true, true, true, true, status);
      k.draw(status);
      GS_UPDATE(status);
      EXPECT_EQ(status, STATUS_GOOD);
      status = STATUS_GOOD;
      const WindowPicture p = read_picture();
      const std::string at = std::to_string(p.width) + "x" + std::to_string(p.height);
      SCOPED_TRACE(std::string(k.what) + " in a " + f.what + " window of " + at);
      expect_inside(p, menu);
      if (::testing::Test::HasFailure())
        save_window_picture(std::string(k.file) + "_" + f.what + "_" + at + ".ppm", p.colours, p.width, p.height);
    }
  }
  GS_CLOSE_GRAPHICS(status);
}

// Portrait and landscape windows keep the page's proportion; a window
// placed by its user takes any shape.
std::vector<Format> formats() {
  return {
      {"portrait", {"talvo"}, false, {{500, 707}, {106, 150}, {141, 200}, {200, 283}, {283, 400}, {707, 1000}}},
      {"landscape", {"talvo", "-land"}, false, {{707, 500}, {150, 106}, {200, 141}, {283, 200}, {400, 283}, {1000, 707}}},
      {"free", {"talvo"}, true, {{600, 600}, {200, 150}, {800, 200}, {200, 800}}},
  };
}

TEST_F(WindowSizeSweep, GraphsFitEveryWindowSize) {
  for (const Format& f : formats()) sweep(f, axis_kinds_of("graph"), status);
}

TEST_F(WindowSizeSweep, ImagesWithTheirBarsFitEveryWindowSize) {
  for (const Format& f : formats()) sweep(f, axis_kinds_of("image"), status);
}

TEST_F(WindowSizeSweep, SurfacesFitEveryWindowSize) {
  for (const Format& f : formats()) sweep(f, axis_kinds_of("surface"), status);
}

TEST_F(WindowSizeSweep, LinePlotsFitEveryWindowSize) {
  for (const Format& f : formats()) sweep(f, axis_kinds_of("lines"), status);
}

}  // namespace
}  // namespace talvo::test::window_size_sweep_test
