#include "fileio/stream/row_parts.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <new>
#include <vector>

#include "dialogue/runtime/parallel_rows.h"
#include "fileio/stream/byte_stream.h"
#include "fileio/stream/pixel_conversion.h"

namespace talvo {

namespace {

// Below this many bytes of rows one thread reads them all: starting
// threads costs some tens of microseconds.
constexpr int64_t kSharedBytes = int64_t{1} << 20;

}  // namespace

bool read_row_parts(int32_t unit, int32_t rows, int64_t row_bytes, std::size_t buffer_bytes, bool may_share,
                    const row_part& part) {
  if (rows < 1) return true;
  const int fd = (may_share && row_bytes > 0 && static_cast<int64_t>(rows) * row_bytes >= kSharedBytes)
                     ? fio_regular_file_descriptor(unit)
                     : -1;
  if (fd < 0) {
    uint8_t* buffer = nullptr;
    try {
      buffer = file_read_block(buffer_bytes).data();
    } catch (const std::bad_alloc&) {
      return false;
    }
    const block_read from_stream = [unit](int64_t place, int32_t count, uint8_t* into) {
      int32_t return_code = 0;
      int32_t got = 0;
      fio_filereadoffc(unit, place, count, count, 0, return_code, got, into);
      return return_code == 0 && got == count;
    };
    const pixel_store_fence fence;
    return part(0, rows, from_stream, buffer);
  }
  const block_read at_place = [fd](int64_t place, int32_t count, uint8_t* into) {
    return count >= 0 && fio_readatc(fd, place, static_cast<std::size_t>(count), into);
  };
  std::atomic<bool> good{true};
  // For the sharing out a row counts as half its bytes in pixels: a 16-bit
  // image of 2048 x 2048 goes to some eight threads, 1 MB of rows to two.
  const int weight = static_cast<int>(std::min<int64_t>(row_bytes / 2 + 1, INT32_MAX));
  for_row_blocks(rows, weight, [&](int first, int end) {
    std::vector<uint8_t> buffer;
    try {
      buffer.resize(buffer_bytes);
    } catch (const std::bad_alloc&) {
      good = false;
      return;
    }
    // This thread's stores that bypass the caches are complete before it
    // ends.
    const pixel_store_fence fence;
    if (!part(first, end, at_place, buffer.data())) good = false;
  });
  return good;
}

}  // namespace talvo
