/*
 * Places a block by repeated pwrite calls, each going on where the last stopped; the descriptor's
 * own file position never moves.
 */
#include "dialogue/files/whole_write.h"

#include <unistd.h>

#include <cerrno>

namespace talvo {

bool write_whole_at(int fd, const void* bytes, std::size_t count, off_t offset) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  while (count > 0) {
    const ssize_t put = ::pwrite(fd, p, count, offset);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A zero return sets no errno, so the caller would read a stale one.
      if (put == 0) errno = ENOSPC;
      return false;
    }
    p += put;
    count -= static_cast<std::size_t>(put);
    offset += put;
  }
  return true;
}

}  // namespace talvo
