#include "fileio/stream/memory_stream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace talvo {

memory_stream::memory_stream(std::string_view bytes) : size_(bytes.size()) {
  const int fd = memfd_create("talvo-memory-stream", MFD_CLOEXEC);
  if (fd < 0) return;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ::close(fd);
      return;
    }
    done += static_cast<std::size_t>(wrote);
  }
  if (::lseek(fd, 0, SEEK_SET) != 0 || (stream_ = ::fdopen(fd, "rb")) == nullptr) {
    ::close(fd);
    return;
  }
  descriptor_ = fd;
}

memory_stream::~memory_stream() {
  if (stream_ != nullptr && !handed_over_) std::fclose(stream_);
}

std::FILE* memory_stream::hand_over() {
  handed_over_ = true;
  return stream_;
}

void memory_stream::ends_at(std::size_t end) {
  if (stream_ == nullptr) return;
  // Bytes read ahead into the stream's buffer are given back first, so that
  // none beyond the new end is served from there.
  std::fflush(stream_);
  (void)::ftruncate(descriptor_, static_cast<off_t>(std::min(end, size_)));
}

}  // namespace talvo
