// The page regions while the user drags the window through several sizes
// in quick succession: a page drawn while the window is on its way is laid
// out for the size it is drawn at, so that a window that ends at that size
// again, whose repaints then find nothing to change, shows its menu inside
// it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/lowlevel/input_services.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/menus.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::resize_storm_window_test {
namespace {

using ResizeStormInTheWindow = GsTest;

// Yellow button faces in the picture's columns from x1 to x2.
int yellow_in(const std::vector<uint32_t>& colours, int width, int x1, int x2) {
  int n = 0;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const int x = static_cast<int>(i % static_cast<std::size_t>(width));
    const uint32_t c = colours[i];
    n += x >= x1 && x <= x2 && (c & 0xFFu) > 200 && ((c >> 8) & 0xFFu) > 200 && ((c >> 16) & 0xFFu) < 80;
  }
  return n;
}

// The window is made smaller while the program waits for a typed line (the
// page is drawn again from its record); then the user drags it wide and
// back while the program draws its menu: the server has the wide size when
// the menu is laid out, the size before when its repaints are read.
TEST_F(ResizeStormInTheWindow, AMenuDrawnWhileTheWindowPassesThroughAnotherShapeIsLaidOutForItsOwnSize) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  const std::vector<std::string> titles = {"DISPLAY MENU"};
  const std::vector<std::string> items = {"EXIT", "?", "HELP", "PRINT", "3-D LINES"};
  const auto menu = [&] {
    PG_CLEAR(status);
    x11_fill_surface_white();
    GS_FMENU(1, 1, titles, 5, 5, items, status);
    GS_UPDATE(status);
  };
  menu();
  X11Surface& s = x11_surface();
  const auto resize = [&](int width, int height, bool served) {
    XResizeWindow(s.display, s.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(s.display, False);
    if (served) x11_serve_exposes();
  };
  resize(283, 400, true);
  resize(900, 500, false);
  menu();
  resize(283, 400, true);
  ASSERT_EQ(status, STATUS_GOOD);
  WindowPicture p;
  ASSERT_TRUE(x11_read_colours(true, p.colours, p.width, p.height));
  ASSERT_EQ(p.width, 283);
  float x_min = 0.0f, y_min = 0.0f, x_max = 0.0f, y_max = 0.0f;
  GS_INQ_MENUREGION(x_min, y_min, x_max, y_max, status);
  EXPECT_LE(x_max, 283.0f / 400.0f + 0.001f) << "the menu laid out beyond the window's page";
  EXPECT_GT(yellow_in(p.colours, p.width, 0, p.width - 1), 283 * 400 / 40) << "no menu in the window";
  if (HasFailure()) save_window_picture("storm_menu.ppm", p.colours, p.width, p.height);
}

}  // namespace
}  // namespace talvo::test::resize_storm_window_test
