#include "fileio/stream/memory_stream.h"

#include <stdio_ext.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace talvo {

struct memory_stream::source {
  std::string_view bytes;
  std::size_t end = 0;  // reads stop here
  std::size_t at = 0;   // the next byte read
};

namespace {

ssize_t read_source(void* cookie, char* buffer, std::size_t size) {
  auto* s = static_cast<memory_stream::source*>(cookie);
  if (s->at >= s->end) return 0;
  const std::size_t count = std::min(size, s->end - s->at);
  std::memcpy(buffer, s->bytes.data() + s->at, count);
  s->at += count;
  return static_cast<ssize_t>(count);
}

int seek_source(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<memory_stream::source*>(cookie);
  int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<int64_t>(s->at);
  else if (whence == SEEK_END) base = static_cast<int64_t>(s->bytes.size());
  else if (whence != SEEK_SET) return -1;
  const int64_t to = base + *offset;
  if (to < 0) return -1;
  s->at = static_cast<std::size_t>(to);
  *offset = to;
  return 0;
}

int close_source(void* cookie) {
  delete static_cast<memory_stream::source*>(cookie);
  return 0;
}

}  // namespace

memory_stream::memory_stream(std::string_view bytes) : source_(new source{bytes, bytes.size(), 0}) {
  const cookie_io_functions_t functions{read_source, nullptr, seek_source, close_source};
  stream_ = fopencookie(source_, "rb", functions);
  if (stream_ == nullptr) {
    delete source_;
    source_ = nullptr;
    return;
  }
  // One thread reads the stream at a time, a byte a call: the stream is
  // not locked at every call.
  __fsetlocking(stream_, FSETLOCKING_BYCALLER);
}

memory_stream::~memory_stream() {
  if (stream_ != nullptr && !handed_over_) std::fclose(stream_);
}

std::FILE* memory_stream::hand_over() {
  handed_over_ = true;
  return stream_;
}

void memory_stream::ends_at(std::size_t end) {
  if (source_ == nullptr) return;
  // Bytes read ahead into the stream's buffer are given back first, so that
  // none beyond the new end is served from there.
  std::fflush(stream_);
  source_->end = std::min(end, source_->bytes.size());
}

}  // namespace talvo
