// The last step of scaling an image value into the image colour range, which
// the window and PostScript drivers share.
#pragma once

#include <algorithm>
#include <cstdint>

namespace talvo {

// The colour index `steps` above the first colour of the range first..last,
// limited to the range. The sum is formed in 64 bits: a value far beyond the
// display range (a division marker, an infinity) scales to the largest
// 32-bit integer, and adding the first colour to that must still give the
// top of the range.
inline int32_t pg_limited_colour_index(int32_t steps, int32_t first, int32_t last) {
  const int64_t index = static_cast<int64_t>(steps) + first;
  return static_cast<int32_t>(std::clamp<int64_t>(index, first, std::max(first, last)));
}

}  // namespace talvo
