// A new page in the real graphics window on the virtual display covers the
// whole window: a contour plot, a graph or an image display drawn over the
// 3-D surface view with its menu, over an image display with its menu or
// over a graph is pixel for pixel the page drawn over a white window, at
// window sizes of every shape, opened at the size or resized to it as its
// user resizes it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "axis_kinds.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/menus.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window/x11_surface.h"
#include "window_formats.h"

namespace talvo::test::new_page_window_test {
namespace {

using NewPage = GsTest;

struct Page {
  const char* what;
  std::function<void(int32_t&)> draw;
};

// The menu strip at the foot of the page, as an interface's menu loop
// draws it: a title and the 19 boxes of the surface view's items.
void menu_strip(int32_t& status) {
  const std::vector<std::string> items = {"EXIT",  "?",     "+ROT.", "-ROT.", "+ELEV.",  "-ELEV.", "+ZOOM",
                                          "-ZOOM", "LEFT",  "RIGHT", "UP",    "DOWN",    "STEEPER", "FLATTER",
                                          "PRINT", "ANGLE", "DEFAULT", "STYLE", "360"};
  const auto n = static_cast<int32_t>(items.size());
  GS_FMENU(1, 1, {"3-D SURFACE"}, n, n, items, status);
}

void graph(int32_t& status) {
  const std::vector<float> x = kind_steps(1.0f, 1.0f);
  const std::vector<float> y = kind_steps(-0.3249971f, 0.00000045f);
  GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "curve", "Position", "Intensity", status);
}

const std::vector<Page>& pages_before() {
  static const std::vector<Page> table = {
      {"the 3-D surface view with its menu",
       [](int32_t& status) {
         GS_SET_3DVIEW({-15.0f, -12.0f, -12.5f, 0.7f, 0.45f, 30.0f * 27.5f, -27.5f, -27.5f, 27.5f, 27.5f,
                        25.0f / 60000.0f},
                       status);
         GS_3DSURFACE(labelled_image(30, 24, 60000.0f), status);
         menu_strip(status);
       }},
      {"an image display with its menu",
       [](int32_t& status) {
         GS_2DMIMAGE(labelled_image(120, 100, 60000.0f), status);
         menu_strip(status);
       }},
      {"a graph", graph},
  };
  return table;
}

const std::vector<Page>& new_pages() {
  static const std::vector<Page> table = {
      {"a contour plot", [](int32_t& status) { GS_2DCONTOUR(labelled_image(40, 30, 60000.0f), status); }},
      {"a graph", graph},
      {"an image display", [](int32_t& status) { GS_2DMIMAGE(labelled_image(100, 120, 5000.0f), status); }},
  };
  return table;
}

WindowPicture read_picture() {
  WindowPicture p;
  EXPECT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
  return p;
}

// The page drawn over what the window shows.
WindowPicture drawn(const Page& page, int32_t& status) {
  page.draw(status);
  GS_UPDATE(status);
  return read_picture();
}

using Format = WindowFormat;

void expect_new_pages_cover(const Format& f, int32_t& status) {
  open_format_window(f, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  // Opened at the first size, resized to the others.
  for (const WindowSize size : f.sizes) {
    resize_as_user(size, status);
    // Each new page as drawn over a white window, then over each page
    // before: the same pixels.
    std::vector<WindowPicture> white;
    for (const Page& page : new_pages()) {
      x11_fill_surface_white();
      white.push_back(drawn(page, status));
    }
    for (const Page& before : pages_before())
      for (std::size_t k = 0; k < new_pages().size(); ++k) {
        drawn(before, status);
        const WindowPicture over = drawn(new_pages()[k], status);
        ASSERT_EQ(status, STATUS_GOOD);
        const std::string at = std::to_string(over.width) + "x" + std::to_string(over.height);
        SCOPED_TRACE(std::string(new_pages()[k].what) + " after " + before.what + " in a " + f.what +
                     " window of " + at);
        ASSERT_EQ(over.colours.size(), white[k].colours.size());
        int left = 0;
        int bottom_row = 0;
        int right_column = 0;
        for (int y = 0; y < over.height; ++y)
          for (int x = 0; x < over.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(over.width) +
                                  static_cast<std::size_t>(x);
            if (over.colours[i] == white[k].colours[i]) continue;
            ++left;
            bottom_row += y == over.height - 1 ? 1 : 0;
            right_column += x == over.width - 1 ? 1 : 0;
          }
        EXPECT_EQ(left, 0) << "pixels of the page before left in the window, " << bottom_row
                           << " in the bottom row and " << right_column << " in the right column";
        if (left != 0)
          save_window_picture("new_page_" + std::string(f.what) + "_" + at + "_" + std::to_string(k) + ".ppm",
                              over.colours, over.width, over.height);
      }
  }
  GS_CLOSE_GRAPHICS(status);
}

// Portrait and landscape windows keep the page's proportion; a window
// placed by its user takes any shape, as one opened at the place and size
// kept from the last run.
TEST_F(NewPage, CoversTheWholeWindowOfEveryShape) {
  const std::vector<Format> formats = {
      {"portrait", {"talvo"}, false, {{500, 707}, {700, 990}}},
      {"landscape", {"talvo", "-land"}, false, {{707, 500}, {990, 700}}},
      {"free", {"talvo"}, true, {{339, 480}, {301, 547}}},
  };
  for (const Format& f : formats) expect_new_pages_cover(f, status);
}

}  // namespace
}  // namespace talvo::test::new_page_window_test
