/*
 * Takes the read stream's size from fstat and turns it into a work buffer length, falling back to
 * the cap when the size is unknown or not below it.
 */
#include "fileio/stream/stream_size.h"

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

#include "fileio/fileio_state.h"

namespace talvo {

int64_t read_stream_size() {
  const byte_stream_slot& slot = fileio_state().read_stream;
  if (!slot.open || slot.handle == nullptr) return -1;
  struct stat info {};
  if (::fstat(::fileno(slot.handle), &info) != 0) return -1;
  return static_cast<int64_t>(info.st_size);
}

int32_t read_stream_buffer_bytes(int32_t cap) {
  constexpr int64_t kLeast = 64;
  const int64_t size = read_stream_size();
  if (size < 0 || size >= cap) return cap;
  // A size of 100 gives 108 / 8 * 8 = 104, and a size of 104 gives 112, so the extra byte has
  // room.
  const int64_t whole_units = (size + 1 + 7) / 8 * 8;
  return static_cast<int32_t>(std::min<int64_t>(std::max(whole_units, kLeast), cap));
}

}  // namespace talvo
