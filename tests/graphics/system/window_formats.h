// Windows of the three formats for the tests that draw in the real window
// on the virtual display: opened at a first size, then resized as its user
// resizes it, by another client of the display, with the page regions made
// anew as the program makes them after a resize. The window driver's header
// brings the X11 names: this comes after the test framework's headers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/dialogue_options.h"
#include "dialogue/status.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test {

struct WindowSize {
  int width, height;
};

// Portrait and landscape windows keep the page's proportion; a window
// placed by its user takes any shape.
struct WindowFormat {
  const char* what;
  std::vector<std::string> arguments;
  bool placed;
  std::vector<WindowSize> sizes;
};

// The window of the format at its first size, its colours set.
inline void open_format_window(const WindowFormat& f, int32_t& status) {
  set_program_arguments(f.arguments);
  const WindowSize first = f.sizes.front();
  GS_OPEN_GRAPHICS(f.placed, 0, 0, first.width, first.height, status);
  if (status == STATUS_GOOD) GS_CAL_COLOURS(status);
}

// The smallest landscape window (200 x 141), a portrait one (500 x 707)
// and a wide one placed by its user (1900 x 1000): the shapes at which a
// display is checked from the smallest size to the largest.
inline const std::vector<WindowFormat>& three_window_shapes() {
  static const std::vector<WindowFormat> formats = {
      {"landscape", {"talvo", "-land"}, false, {{200, 141}}},
      {"portrait", {"talvo"}, false, {{500, 707}}},
      {"free", {"talvo"}, true, {{1900, 1000}}},
  };
  return formats;
}

// Resized as its user resizes it; a portrait or landscape window is made
// again in its proportion. The page regions are made anew.
inline void resize_as_user(WindowSize size, int32_t& status) {
  X11Surface& surface = x11_surface();
  XResizeWindow(surface.display, surface.window, static_cast<unsigned>(size.width),
                static_cast<unsigned>(size.height));
  XSync(surface.display, False);
  x11_serve_exposes();
  GS_DEF_MENUREGION(status);
  GS_DEF_MESSAGE(status);
  GS_DEF_GUIREGION(status);
  GS_DEF_GPP(status);
}

}  // namespace talvo::test
