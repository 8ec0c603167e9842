#include "fileio/stream/record_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "dialogue/files/regular_file_check.h"
#include "dialogue/files/whole_write.h"

namespace talvo {

namespace {

constexpr int64_t kGatherBytes = 1 << 20;
// Reads ahead stay below the size the program maps from the system for each
// block, so the block comes from memory already in use.
constexpr int64_t kReadAheadBytes = 1 << 19;
constexpr int64_t kJumpBytes = 1 << 13;

}  // namespace

RecordFile::~RecordFile() {
  // A file being replaced and not closed by its writer was not finished:
  // the old file stays.
  if (fd_ >= 0) close(!replacement_.pending());
}

bool RecordFile::open(const std::string& path, Mode mode) {
  if (fd_ >= 0 || length_ < 1) return false;
  // An existing file is read only when regular: the open of a named pipe
  // without a writer would wait for ever.
  if (mode == Mode::Existing && refused_as_not_regular(path)) return false;
  file_replacement replacement;
  if (mode == Mode::Replace) replacement = file_replacement(path, 0666, device_writes::from_scratch);
  const int fd = mode == Mode::Replace ? replacement.open_descriptor() : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return opened(fd, std::move(replacement));
}

bool RecordFile::open_scratch(const temporary_file& scratch) {
  if (fd_ >= 0 || length_ < 1) return false;
  return opened(scratch.open_for_writer(), file_replacement());
}

// Takes the descriptor fd (-1: the open failed), which must be of a
// regular file.
bool RecordFile::opened(int fd, file_replacement replacement) {
  fd_ = fd;
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  replacement_ = std::move(replacement);
  file_bytes_ = st.st_size;
  write_failed_ = false;
  error_ = 0;
  pending_.clear();
  cache_bytes_ = 0;
  cache_first_ = 0;
  last_read_ = -1;
  return true;
}

bool RecordFile::close() { return close(true); }

bool RecordFile::close(bool keep) {
  if (fd_ < 0) return false;
  bool ok = flush();
  if (::close(fd_) != 0) {
    if (error_ == 0) error_ = errno;
    ok = false;
  }
  fd_ = -1;
  cache_bytes_ = 0;
  ok = ok && !write_failed_;
  if (replacement_.pending()) {
    if (ok && keep) {
      ok = replacement_.commit();
      if (!ok) error_ = errno;
    } else {
      replacement_.discard();
    }
  }
  return ok;
}

int64_t RecordFile::records() const { return file_bytes_ / length_; }

bool RecordFile::flush() {
  if (pending_.empty()) return true;
  bool ok = write_whole_at(fd_, pending_.data(), pending_.size(), static_cast<off_t>((pending_first_ - 1) * length_));
  if (!ok) {
    if (error_ == 0) error_ = errno;
    write_failed_ = true;
  }
  pending_.clear();
  return ok;
}

void RecordFile::write(int64_t n, const void* buffer) {
  if (fd_ < 0 || n < 1) {
    write_failed_ = true;
    return;
  }
  int64_t next = pending_first_ + static_cast<int64_t>(pending_.size()) / length_;
  if (pending_.empty() || n != next || static_cast<int64_t>(pending_.size()) >= kGatherBytes) {
    flush();
    pending_first_ = n;
  }
  const auto* p = static_cast<const unsigned char*>(buffer);
  pending_.insert(pending_.end(), p, p + length_);
  cache_bytes_ = 0;
  if (n * length_ > file_bytes_) file_bytes_ = n * length_;
}

bool RecordFile::read(int64_t n, void* buffer) {
  const unsigned char* r = record(n);
  if (r == nullptr) return false;
  std::memcpy(buffer, r, static_cast<std::size_t>(length_));
  return true;
}

const unsigned char* RecordFile::record(int64_t n) {
  if (fd_ < 0 || n < 1 || n > records()) return nullptr;
  if (!pending_.empty() && !flush()) return nullptr;
  int64_t cached = cache_bytes_ / length_;
  if (n < cache_first_ || n >= cache_first_ + cached) {
    // Read ahead whole records that lie inside the file: a large block when
    // the records are read one after the other, a few after a jump.
    int64_t want = (n == last_read_ + 1 ? kReadAheadBytes : kJumpBytes) / length_;
    if (want < 1) want = 1;
    if (want > records() - n + 1) want = records() - n + 1;
    const int64_t bytes = want * length_;
    if (static_cast<int64_t>(cache_.size()) < bytes) cache_.resize(static_cast<std::size_t>(bytes));
    int64_t got = 0;
    while (got < bytes) {
      ssize_t r = ::pread(fd_, cache_.data() + got, static_cast<std::size_t>(bytes - got),
                          static_cast<off_t>((n - 1) * length_ + got));
      if (r <= 0) break;
      got += r;
    }
    cache_bytes_ = got / length_ * length_;
    cache_first_ = n;
    if (cache_bytes_ == 0) return nullptr;
  }
  last_read_ = n;
  return cache_.data() + (n - cache_first_) * length_;
}

}  // namespace talvo
