// The texts a drawing writes in the real graphics window, each with the box
// of the pixels it inks: while a recorder lives, every text the low-level
// graphics hand the window is drawn as before, and the window's surface is
// read just before and just after it, so the pixels that changed are the
// text's own. Checks on the boxes then judge the texts as a reader of the
// window sees them: inside the window, clear of the menu strip and of each
// other. The window driver's headers bring the X11 names: this comes after
// the test framework's headers.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/window/shared_images.h"
#include "graphics/lowlevel/window/x11_surface.h"
#include "graphics/system/graphs/page_regions.h"

namespace talvo::test {

// A text and the pixel box it inked (rows from the top, both ends in);
// `inked` false where it changed no pixel.
struct InkedText {
  std::string text;
  bool inked = false;
  int left = 0, top = 0, right = -1, bottom = -1;

  bool touches(const InkedText& o) const {
    return inked && o.inked && left <= o.right + 1 && o.left <= right + 1 && top <= o.bottom + 1 &&
           o.top <= bottom + 1;
  }
};

class TextInkRecorder {
 public:
  TextInkRecorder() : kept_(pg_x11().text) {
    active() = this;
    pg_x11().text = draw;
  }
  ~TextInkRecorder() {
    pg_x11().text = kept_;
    active() = nullptr;
  }
  TextInkRecorder(const TextInkRecorder&) = delete;
  TextInkRecorder& operator=(const TextInkRecorder&) = delete;

  std::vector<InkedText> texts;

 private:
  using TextCall = void (*)(float, float, std::string_view, int32_t&);
  TextCall kept_;

  static TextInkRecorder*& active() {
    static TextInkRecorder* recorder = nullptr;
    return recorder;
  }

  // What the surface held just before and just after the text, kept from
  // one text to the next so that their room is not asked for again.
  std::vector<uint32_t> before_, after_;

  // The surface's pixels as the server holds them, row after row, written
  // over those of `pixels`. Where the surface's pixmap lies in memory shared
  // with the server, its rows are copied from there once the server has
  // done all that was asked of it; else the server sends them.
  static void surface(std::vector<uint32_t>& pixels, int& w, int& h) {
    x11_draw_held_lines();
    X11Surface& s = x11_surface();
    w = s.width;
    h = s.height;
    if (!s.pixmap || w <= 0 || h <= 0) {
      pixels.clear();
      return;
    }
    XSync(s.display, False);
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t row_bytes = static_cast<std::size_t>(w) * 4u;
    const SharedPixels* shared = x11_shared_pixels(s.pixmap);
    if (shared && shared->width == w && shared->height == h) {
      pixels.resize(n);  // zeroes only what the buffer gains
      for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                    shared->data + static_cast<std::size_t>(y) * shared->stride, row_bytes);
      return;
    }
    XImage* image = XGetImage(s.display, s.pixmap, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image) {
      pixels.clear();
      return;
    }
    pixels.resize(n);
    for (int y = 0; y < h; ++y) {
      if (image->bits_per_pixel == 32) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                    image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line, row_bytes);
      } else {
        for (int x = 0; x < w; ++x)
          pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
              static_cast<uint32_t>(XGetPixel(image, x, y));
      }
    }
    XDestroyImage(image);
  }

  static void draw(float x, float y, std::string_view text, int32_t& status) {
    TextInkRecorder* r = active();
    int w = 0, h = 0;
    surface(r->before_, w, h);
    if (r->kept_) r->kept_(x, y, text, status);
    int w2 = 0, h2 = 0;
    surface(r->after_, w2, h2);
    const std::vector<uint32_t>& before = r->before_;
    const std::vector<uint32_t>& after = r->after_;
    InkedText t;
    t.text = std::string(text.substr(0, text.find_last_not_of(' ') + 1));
    if (w == w2 && h == h2 && before.size() == after.size()) {
      t.left = w;
      t.top = h;
      // A text changes a few rows: rows alike as a whole are passed over
      // at once.
      for (int row = 0; row < h; ++row) {
        const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(w);
        if (std::memcmp(before.data() + first, after.data() + first, static_cast<std::size_t>(w) * 4u) == 0) continue;
        for (int col = 0; col < w; ++col) {
          const std::size_t i = first + static_cast<std::size_t>(col);
          if (before[i] == after[i]) continue;
          t.inked = true;
          t.left = std::min(t.left, col);
          t.right = std::max(t.right, col);
          t.top = std::min(t.top, row);
          t.bottom = std::max(t.bottom, row);
        }
      }
    }
    r->texts.push_back(t);
  }
};

// A page region (page units) as window pixels, rows from the top.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
inline PixelBox pixel_box(const GS_REGION& r, int width, int height) {
  const float scale = static_cast<float>(std::max(width, height));
  return {static_cast<int>(r.x_min * scale), height - static_cast<int>(r.y_max * scale),
          static_cast<int>(r.x_max * scale), height - static_cast<int>(r.y_min * scale)};
}

}  // namespace talvo::test
