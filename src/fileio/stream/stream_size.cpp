#include "fileio/stream/stream_size.h"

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

}  // namespace talvo
