// A picture read back from the graphics window (colour values, red in the
// low byte, row after row), where it is inked, and written as a binary PPM
// file, to look at when a check fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvo::test {

struct WindowPicture {
  std::vector<uint32_t> colours;
  int width = 0;
  int height = 0;
  // Dark enough to be ink, not the white page nor a light shade.
  bool ink(int x, int y) const {
    const uint32_t c = colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return (c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu) < 600;
  }
};

inline void save_window_picture(const std::string& path, const std::vector<uint32_t>& colours, int width,
                                int height) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (uint32_t c : colours) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(c & 0xFFu), static_cast<unsigned char>((c >> 8) & 0xFFu),
                                  static_cast<unsigned char>((c >> 16) & 0xFFu)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

}  // namespace talvo::test
