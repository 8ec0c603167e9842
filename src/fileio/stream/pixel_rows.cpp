/*
 * Checks the layout, sizes a buffer of whole rows and gives read_row_parts a callback that reads
 * and converts one range of rows. The callback may run on several threads at once, each with its
 * own block, and writes only the output rows that belong to its range.
 */
#include "fileio/stream/pixel_rows.h"

#include <algorithm>
#include <climits>

#include "fileio/stream/row_parts.h"

namespace talvo {

bool read_pixel_rows(int32_t unit, const pixel_rows& layout, float* dst, std::size_t stride) {
  if (layout.width < 1 || layout.rows < 0 || layout.columns < 0 || layout.columns > layout.width ||
      layout.offset < 0)
    return false;
  const int64_t row_bytes = static_cast<int64_t>(pixel_bytes(layout.type)) * layout.width;
  if (row_bytes > INT32_MAX) return false;
  // Whole rows a block holds; one read never asks for more than a 32-bit
  // count.
  const int64_t block_rows =
      std::max<int64_t>(1, static_cast<int64_t>(FILE_READ_BLOCK_BYTES) / row_bytes);
  // An image shorter than a block gets a smaller buffer: 10 rows of 4096 bytes need 40960 bytes,
  // not the 64 rows that fit in 256 KB.
  const auto buffer_bytes =
      static_cast<std::size_t>(std::min<int64_t>(block_rows, std::max(layout.rows, 1)) * row_bytes);
  return read_row_parts(unit, layout.rows, row_bytes, buffer_bytes, true,
                        [&](int32_t first, int32_t end, const block_read& read, uint8_t* block) {
                          for (int32_t r = first; r < end;) {
                            const auto n = static_cast<int32_t>(std::min<int64_t>(block_rows, end - r));
                            if (!read(layout.offset + r * row_bytes, static_cast<int32_t>(n * row_bytes), block))
                              return false;
                            for (int32_t k = 0; k < n; ++k) {
                              // Counted from the file's row, not the part's, so parts never share
                              // an output row: with 100 rows flipped, file row 0 goes to 99.
                              const int32_t out_row = layout.flip_rows ? layout.rows - 1 - (r + k) : r + k;
                              convert_pixels(layout.type, layout.swap, block + k * row_bytes,
                                             static_cast<std::size_t>(layout.columns),
                                             dst + stride * static_cast<std::size_t>(out_row));
                            }
                            r += n;
                          }
                          return true;
                        });
}

}  // namespace talvo
