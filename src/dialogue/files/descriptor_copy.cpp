/*
 * Copies in blocks of 64 KiB with positioned reads, which leave the source descriptor's own offset
 * where it was.
 */
#include "dialogue/files/descriptor_copy.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace talvo {

bool copy_whole_file(int from, int to) {
  std::vector<char> block(std::size_t{1} << 16);
  for (off_t offset = 0;;) {
    const ssize_t got = ::pread(from, block.data(), block.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    offset += got;
    // write may take fewer bytes than asked, so the remainder of the block is offered again from
    // done.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, block.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return false;
      done += put;
    }
  }
}

}  // namespace talvo
