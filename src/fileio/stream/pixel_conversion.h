// Conversion of a run of raw pixels, as a file stores them, into reals: the
// inner loop the image readers share. The values are converted a few at a
// time in registers and stored in address order with stores that bypass
// the caches, so that writing a large image costs little more than the
// memory it fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dialogue/pixel_stores.h"

namespace talvo {

enum class pixel_type { u8, s8, u16, s16, u32, s32, f32 };

// Bytes one pixel of the type takes.
std::size_t pixel_bytes(pixel_type type);

// Converts count pixels of the type from src (the file's bytes, reversed in
// each pixel when swap) into dst. src and dst must not overlap. The stores
// are ordered with the program's others only by finish_pixel_stores
// (dialogue/pixel_stores.h), called once an image has been converted,
// before it is handed on.
void convert_pixels(pixel_type type, bool swap, const uint8_t* src, std::size_t count, float* dst);

// A work buffer for the bytes of a file, kept for the run so that its pages
// are not faulted in again at every read; at least bytes long.
std::vector<uint8_t>& file_read_block(std::size_t bytes);

// A second such buffer, for elements decoded from the bytes that the first
// one holds.
std::vector<uint8_t>& element_block(std::size_t bytes);

// The size of block the readers read in: large enough for few system
// calls, small enough to stay in the processor's second-level cache.
inline constexpr std::size_t FILE_READ_BLOCK_BYTES = std::size_t{256} << 10;

}  // namespace talvo
