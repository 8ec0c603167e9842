// Baseline TIFF files that tests lay down for the program to read: 16-bit
// unsigned integers or 32-bit IEEE reals, little-endian, one strip, written
// byte by byte from the published layout.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/records.h"

namespace talvo::test {

// The image's defined size as TIFF; real_samples writes 4-byte reals
// (SampleFormat 3) instead of 2-byte unsigned integers.
inline void write_tiff(const std::string& path, const IMAGE_RECORD& image, bool real_samples) {
  const uint32_t w = static_cast<uint32_t>(image.size.x);
  const uint32_t h = static_cast<uint32_t>(image.size.y);
  const uint32_t bytes = real_samples ? 4 : 2;
  std::vector<uint8_t> b;
  auto u16 = [&](uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const uint16_t entries = real_samples ? 9 : 8;
  const uint32_t data_offset = 8 + 2 + entries * 12 + 4;
  b.push_back('I');
  b.push_back('I');
  u16(42);
  u32(8);
  u16(entries);
  auto entry = [&](uint32_t tag, uint32_t type, uint32_t count, uint32_t value) {
    u16(tag);
    u16(type);
    u32(count);
    if (type == 3 && count == 1) {
      u16(value);
      u16(0);
    } else {
      u32(value);
    }
  };
  entry(256, 3, 1, w);                  // width
  entry(257, 3, 1, h);                  // height
  entry(258, 3, 1, 8 * bytes);          // bits per sample
  entry(259, 3, 1, 1);                  // no compression
  entry(262, 3, 1, 1);                  // black is zero
  entry(273, 4, 1, data_offset);        // strip offset
  entry(278, 3, 1, h);                  // rows per strip
  entry(279, 4, 1, w * h * bytes);      // strip bytes
  if (real_samples) entry(339, 3, 1, 3);  // IEEE reals
  u32(0);
  // TIFF rows run from the top; the program's row 1 is the bottom one.
  for (uint32_t row = 0; row < h; ++row) {
    const int32_t y = static_cast<int32_t>(h - row);
    for (uint32_t x = 1; x <= w; ++x) {
      const float value = image.data[image.index(static_cast<int32_t>(x), y)];
      if (real_samples) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u32(bits);
      } else {
        u16(static_cast<uint32_t>(value));
      }
    }
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline void write_tiff16(const std::string& path, const IMAGE_RECORD& image) { write_tiff(path, image, false); }

}  // namespace talvo::test
