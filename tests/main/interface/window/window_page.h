// Where things are in the program's 500 by 707 portrait graphics window, and
// a captured picture of it: pixels from page coordinates (the page is 0.7071
// wide and 1 high), the boxes of an interface's menu at the foot of the
// page and of the top menu, and the colours of a page rectangle.
#pragma once

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "window_clicks.h"

namespace talvo::test {

inline const std::string kWindowTitle = "TALVO GRAPHICS WINDOW";

inline int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
inline int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

// An interface's items fill the menu region at the foot of the page, 0.15
// high, in 4 columns of 5 rows along the rows. The middle of item k.
inline std::pair<int, int> item_pixel(int k) {
  const int row = (k - 1) / 4;
  const int column = (k - 1) % 4;
  return {pixel_x((static_cast<float>(column) + 0.5f) * 0.7071f / 4.0f),
          pixel_y(0.15f - (static_cast<float>(row) + 0.5f) * 0.03f)};
}

// The top menu: a title row over one column of 18 items in the lower half.
inline std::pair<int, int> top_item_pixel(int k) {
  const float row = 0.5f / 19.0f;
  return {pixel_x(0.03f), pixel_y(0.5f - (static_cast<float>(k) + 0.5f) * row)};
}

// Leaves the program from its top menu on display: "EXIT TALVO", its
// last item, and once the menu has gone "YES" in the prompt box at the
// foot of the page. True when both were clicked.
inline bool exit_from_top_menu(const std::string& title) {
  const bool exit_clicked = click_on_yellow(title, top_item_pixel(18).first, top_item_pixel(18).second, 60000);
  const bool cleared = exit_clicked && wait_for_yellow(title, {top_item_pixel(1)}, false, 60000);
  return cleared && click_on_yellow(title, pixel_x(0.05f), pixel_y(0.025f), 60000);
}

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned long> rgb;
  unsigned long at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  // Pixels of the page rectangle that are mostly blue.
  int blue(float x0, float y0, float x1, float y1) const {
    int n = 0;
    for (int y = pixel_y(y1); y <= pixel_y(y0); ++y) {
      for (int x = pixel_x(x0); x <= pixel_x(x1); ++x) {
        const unsigned long c = at(x, y);
        const unsigned long r = (c >> 16) & 0xFF;
        const unsigned long g = (c >> 8) & 0xFF;
        const unsigned long b = c & 0xFF;
        n += (b > 128 && r < 100 && g < 100) ? 1 : 0;
      }
    }
    return n;
  }
};

// The picture as a binary PPM file in the working folder, to look at when a
// check fails.
inline void save_picture(const Picture& p, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << p.width << " " << p.height << "\n255\n";
  for (unsigned long c : p.rgb) {
    const char rgb[3] = {static_cast<char>((c >> 16) & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                         static_cast<char>(c & 0xFF)};
    out.write(rgb, 3);
  }
}

// Captures the window until the picture shows what is awaited: the
// program may still be drawing a page after the menu boxes of an earlier
// turn show. The last capture is kept in p; false when it never shows
// within the time.
template <typename Ready>
bool capture_when(const std::string& title, Picture& p, Ready ready, int timeout_ms) {
  for (int waited = 0; waited <= timeout_ms; waited += 100) {
    if (capture_window(title, p.width, p.height, p.rgb, timeout_ms) && ready(p)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

}  // namespace talvo::test
