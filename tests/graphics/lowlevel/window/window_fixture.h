// Helpers of the window driver tests: a fresh driver per test, a window on
// the virtual display with world coordinates equal to pixel coordinates
// (y counted up from the bottom), a colour table whose every index has its
// own colour, and reading the picture back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test {

inline constexpr uint32_t WHITE = 0xFFFFFFu;
inline constexpr uint32_t BLACK = 0x000000u;

// Red, green and blue of a colour value (red in the low byte).
inline int red(uint32_t c) { return static_cast<int>(c & 0xFFu); }
inline int green(uint32_t c) { return static_cast<int>((c >> 8) & 0xFFu); }
inline int blue(uint32_t c) { return static_cast<int>((c >> 16) & 0xFFu); }
inline uint32_t rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
         (static_cast<uint32_t>(b) << 16);
}

// The picture of the window's drawing surface (or of the window itself).
struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0, height = 0;
  uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const Picture& other) const {
    return width == other.width && height == other.height && pixels == other.pixels;
  }
  // Counts pixels in the block (inclusive) that are not white.
  int inked(int x1, int y1, int x2, int y2) const;
  // Bounding box of the pixels that are not white; false when there are none.
  bool ink_box(int& x1, int& y1, int& x2, int& y2) const;
  // Writes the picture as a binary PPM file.
  void save_ppm(const std::string& path) const;
};

Picture read_picture(bool from_window = false);

// The colour table of the tests: index i has red i, green 255 - i and blue
// (i * 7) mod 256, except 0 white and 1 black. An index is read back from a
// pixel's red channel.
std::vector<float> distinct_colour_table();
uint32_t distinct_colour(int index);

// A fresh driver for every test.
class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  int32_t status = 0;
};

// A free-format window of the given size at (0, 0); world coordinates are
// pixels with y up from the bottom.
class WindowTest : public DriverTest {
 protected:
  void SetUp() override;
  void open_window(int32_t format, int32_t width, int32_t height);
  virtual int32_t window_width() const { return 400; }
  virtual int32_t window_height() const { return 300; }
  int32_t code = 0;
};

}  // namespace talvo::test
