#include "fileio/stream/pixel_rows.h"

#include <algorithm>
#include <climits>
#include <new>

#include "fileio/stream/byte_stream.h"

namespace talvo {

bool read_pixel_rows(int32_t unit, const pixel_rows& layout, float* dst, std::size_t stride) {
  if (layout.width < 1 || layout.rows < 0 || layout.columns < 0 || layout.columns > layout.width ||
      layout.offset < 0)
    return false;
  const int64_t row_bytes = static_cast<int64_t>(pixel_bytes(layout.type)) * layout.width;
  // Whole rows a block holds; one read never asks for more than a 32-bit
  // count.
  const int64_t block_rows =
      std::max<int64_t>(1, static_cast<int64_t>(FILE_READ_BLOCK_BYTES) / row_bytes);
  if (row_bytes > INT32_MAX) return false;
  uint8_t* block = nullptr;
  try {
    block = file_read_block(static_cast<std::size_t>(std::min<int64_t>(block_rows, std::max(layout.rows, 1)) *
                                                     row_bytes))
                .data();
  } catch (const std::bad_alloc&) {
    return false;
  }
  const pixel_store_fence fence;
  int64_t place = layout.offset;
  for (int32_t first = 0; first < layout.rows;) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(block_rows, layout.rows - first));
    const int32_t wanted = static_cast<int32_t>(n * row_bytes);
    int32_t return_code = 0;
    int32_t got = 0;
    fio_filereadoffc(unit, place, wanted, wanted, 0, return_code, got, block);
    if (return_code != 0 || got != wanted) return false;
    for (int32_t k = 0; k < n; ++k) {
      const int32_t r = first + k;
      const int32_t out_row = layout.flip_rows ? layout.rows - 1 - r : r;
      convert_pixels(layout.type, layout.swap, block + k * row_bytes, static_cast<std::size_t>(layout.columns),
                     dst + stride * static_cast<std::size_t>(out_row));
    }
    first += n;
    place += wanted;
  }
  return true;
}

}  // namespace talvo
