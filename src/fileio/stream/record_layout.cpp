#include "fileio/stream/record_layout.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "dialogue/replace_file.h"
#include "fileio/stream/record_file.h"

namespace talvo {

namespace {

// Records occupy whole units of this many bytes.
constexpr int64_t kRecordUnit = 4;

}  // namespace

std::string scratch_path_beside(const std::string& path) { return path + ".part" + std::to_string(::getpid()); }

bool lay_out_records(const std::string& scratch_path, int32_t record_length, int64_t count, const std::string& path,
                     int32_t first, bool truncate) {
  RecordFile scratch(record_length);
  if (!scratch.open(scratch_path, RecordFile::Mode::Existing)) return false;
  const int64_t stride = (record_length + kRecordUnit - 1) / kRecordUnit * kRecordUnit;
  // A truncated output is a new file, which replaces the old one only when
  // complete; otherwise the records are laid into the existing file.
  file_replacement replacement;
  if (truncate) replacement = file_replacement(path);
  const int fd = ::open(truncate ? replacement.temporary().c_str() : path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(stride), 0);
  bool good = true;
  for (int64_t n = 1; n <= count && good; ++n) {
    std::fill(buffer.begin(), buffer.end(), 0);
    good = scratch.read(n, buffer.data());
    const off_t offset = static_cast<off_t>((first - 1 + n - 1) * stride);
    good = good && ::pwrite(fd, buffer.data(), buffer.size(), offset) == static_cast<ssize_t>(buffer.size());
  }
  if (truncate) good = good && ::ftruncate(fd, static_cast<off_t>((first - 1 + count) * stride)) == 0;
  const int saved = errno;
  good = (::close(fd) == 0) && good;
  if (good && replacement.pending()) good = replacement.commit();
  if (!good) errno = saved;
  return good;
}

}  // namespace talvo
