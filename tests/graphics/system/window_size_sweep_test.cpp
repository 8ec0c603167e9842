// Every kind of axis drawn in the real graphics window on the virtual
// display, at window sizes from the smallest to the largest and of odd
// shapes: graphs with linear and logarithmic axes, an image with its colour
// scale bar, a 3-D surface with numbered axes and a 3-D line plot. After
// each resize the page regions are made anew as the program makes them. No
// number or title is cut at the window's edge, and nothing reaches into the
// menu strip.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/three_d/surface_3d.h"
#include "graphics/system/three_d/view_3d.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/window.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::window_size_sweep_test {
namespace {

using WindowSizeSweep = GsTest;

struct Picture {
  std::vector<uint32_t> colours;
  int width = 0;
  int height = 0;
  bool ink(int x, int y) const {
    const uint32_t c = colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return (c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu) < 600;
  }
};

std::vector<float> steps(float first, float step, int n = 9) {
  std::vector<float> v;
  for (int i = 0; i < n; ++i) v.push_back(first + static_cast<float>(i) * step);
  return v;
}

IMAGE_RECORD image_of(int32_t nx, int32_t ny, float top) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {nx, ny};
  image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (int32_t y = 0; y < ny; ++y)
    for (int32_t x = 0; x < nx; ++x)
      image.data[static_cast<std::size_t>(y * nx + x)] =
          top * static_cast<float>((x * 7 + y * 3) % 23 + 1) / 23.0f;
  for (int32_t x = 0; x < nx; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < ny; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.title = "Detector image";
  image.x_axis_label = "X pixels";
  image.y_axis_label = "Y pixels";
  image.z_axis_label = "Intensity (counts)";
  return image;
}

struct Kind {
  const char* what;
  const char* file;
  std::function<void(int32_t&)> draw;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> table = {
      {"graph of ten-character y numbers", "graph_negative",
       [](int32_t& status) {
         const std::vector<float> x = steps(1.0f, 1.0f);
         const std::vector<float> y = steps(-0.3249971f, 0.00000045f);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
       }},
      {"graph of seven-digit x numbers", "graph_seven",
       [](int32_t& status) {
         const std::vector<float> x = steps(1.234561f, 0.000001f);
         const std::vector<float> y = steps(1.0f, 1.0f);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
       }},
      {"graph with powers of ten", "graph_factors",
       [](int32_t& status) {
         const std::vector<float> x = steps(2.0e-6f, 0.1e-6f);
         const std::vector<float> y = steps(-9999.9f, 0.1f);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
       }},
      {"graph with logarithmic axes", "graph_log",
       [](int32_t& status) {
         // Decades of 1E-3 to 1E+5 along x, of 1E-30 to 2E-30 up y.
         const std::vector<float> x = steps(-3.0f, 1.0f);
         const std::vector<float> y = steps(-30.0f, 0.0376287f);
         GS_SET_AXESLOGLIN(false, false, status);
         GS_XYSGRAPH(9, 1, 9, x.data(), y.data(), "A scan", "Position", "Intensity", status);
         GS_SET_AXESLOGLIN(true, true, status);
       }},
      {"image with its colour scale bar", "image",
       [](int32_t& status) { GS_2DMIMAGE(image_of(120, 100, 60000.0f), status); }},
      {"image with a logarithmic colour scale bar", "image_log",
       [](int32_t& status) {
         PG_SET_LOGZSCALING(true, status);
         GS_2DMIMAGE(image_of(100, 120, 0.0047f), status);
         PG_SET_LOGZSCALING(false, status);
       }},
      {"3-D surface with numbered axes", "surface",
       [](int32_t& status) {
         GS_SET_3DAXES(true, true, true, status);
         // Seen from the front left and above, the box of 30 by 24 pixels
         // and height 25 filling the graph page.
         GS_SET_3DVIEW({-15.0f, -12.0f, -12.5f, 0.7f, 0.45f, 30.0f * 27.5f, -27.5f, -27.5f, 27.5f, 27.5f,
                        25.0f / 60000.0f},
                       status);
         GS_3DSURFACE(image_of(30, 24, 60000.0f), status);
       }},
      {"3-D line plot", "lines",
       [](int32_t& status) {
         GS_3DLINES(true, image_of(40, 12, 123456.0f), status);
       }},
  };
  return table;
}

struct Size {
  int width, height;
};

Picture read_picture() {
  Picture p;
  EXPECT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
  return p;
}

// What the picture must show: nothing drawn in the outermost rows and
// columns of the window, where a text reaching beyond it is cut, nothing in
// the menu strip.
void expect_inside(const Picture& p, const GS_REGION& menu) {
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
struct Format {
  const char* what;
  std::vector<std::string> arguments;
  bool placed;
  std::vector<Size> sizes;
};

void sweep(const Format& f, const std::vector<Kind>& drawn, int32_t& status) {
  set_program_arguments(f.arguments);
  const Size first = f.sizes.front();
  GS_OPEN_GRAPHICS(f.placed, 0, 0, first.width, first.height, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_CAL_COLOURS(status);
  for (const Size size : f.sizes) {
    // Resized as its user resizes it; a portrait or landscape window is
    // made again in its proportion.
    X11Surface& surface = x11_surface();
    XResizeWindow(surface.display, surface.window, static_cast<unsigned>(size.width),
                  static_cast<unsigned>(size.height));
    XSync(surface.display, False);
    x11_serve_exposes();
    GS_DEF_MENUREGION(status);
    GS_DEF_MESSAGE(status);
    GS_DEF_GUIREGION(status);
    GS_DEF_GPP(status);
    GS_REGION menu{};
    GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
    for (const Kind& k : drawn) {
      GS_SET_AUTODDR(true, true, true, true, status);
      k.draw(status);
      GS_UPDATE(status);
      EXPECT_EQ(status, STATUS_GOOD);
      status = STATUS_GOOD;
      const Picture p = read_picture();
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
std::vector<Format> formats(bool narrow) {
  std::vector<Format> table = {
      {"portrait", {"talvo"}, false, {{500, 707}, {141, 200}, {200, 283}, {283, 400}, {707, 1000}}},
      {"landscape", {"talvo", "-land"}, false, {{707, 500}, {200, 141}, {283, 200}, {400, 283}, {1000, 707}}},
      {"free", {"talvo"}, true, {{600, 600}, {200, 150}, {800, 200}}},
  };
  if (narrow) table.back().sizes.push_back({200, 800});
  return table;
}

// The kinds drawn whose picture names start so.
std::vector<Kind> kinds_of(const std::string& file) {
  std::vector<Kind> out;
  for (const Kind& k : kinds())
    if (std::string(k.file).rfind(file, 0) == 0) out.push_back(k);
  return out;
}

// A page a quarter as wide as high has no room for the ten-character
// numbers of a graph at the type size of the smallest window.
TEST_F(WindowSizeSweep, GraphsFitEveryWindowSize) {
  for (const Format& f : formats(false)) sweep(f, kinds_of("graph"), status);
}

TEST_F(WindowSizeSweep, ImagesWithTheirBarsFitEveryWindowSize) {
  for (const Format& f : formats(true)) sweep(f, kinds_of("image"), status);
}

TEST_F(WindowSizeSweep, SurfacesFitEveryWindowSize) {
  for (const Format& f : formats(true)) sweep(f, kinds_of("surface"), status);
}

TEST_F(WindowSizeSweep, LinePlotsFitEveryWindowSize) {
  for (const Format& f : formats(true)) sweep(f, kinds_of("lines"), status);
}

}  // namespace
}  // namespace talvo::test::window_size_sweep_test
