// Reading an uncompressed image, stored row after row in the open read
// stream, straight into a real array: blocks of whole rows through the
// readers' work buffer, each row converted once into its place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fileio/stream/pixel_conversion.h"

namespace talvo {

struct pixel_rows {
  int64_t offset = 0;       // byte of the file where the first row starts
  pixel_type type = pixel_type::u16;
  bool swap = false;        // each pixel's bytes are in the other order
  int32_t width = 0;        // pixels a row of the file holds
  int32_t rows = 0;         // rows read, from the file's first
  int32_t columns = 0;      // pixels kept of each row, from its first (at most width)
  bool flip_rows = false;   // the file's first row goes to the last row stored
};

// Stores the first columns pixels of file row r (from 0) at
// dst + stride * r, or at dst + stride * (rows - 1 - r) when flip_rows.
// False when the file cannot be positioned or ends before the last row
// (other rows may have been stored) or the work buffer cannot be had.
bool read_pixel_rows(int32_t unit, const pixel_rows& layout, float* dst, std::size_t stride);

}  // namespace talvo
