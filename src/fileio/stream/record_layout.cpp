#include "fileio/stream/record_layout.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "dialogue/files/whole_write.h"
#include "dialogue/outputs/replace_file.h"
#include "fileio/stream/record_file.h"

namespace talvo {

namespace {

// Records occupy whole units of this many bytes.
constexpr int64_t kRecordUnit = 4;

// Copies the first bytes of the old file into the new one that is to
// replace it (records before the first one laid stay as they were); an old
// file that is missing or shorter leaves zero bytes. False when a read or
// write failed.
bool copy_leading_bytes(const std::string& old_path, int fd, off_t bytes) {
  if (bytes <= 0) return true;
  const int in = ::open(old_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno == ENOENT;
  std::vector<unsigned char> block(1 << 16);
  bool good = true;
  for (off_t done = 0; done < bytes && good;) {
    const auto wanted = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(block.size()), bytes - done));
    const ssize_t got = ::pread(in, block.data(), wanted, done);
    if (got <= 0) {
      good = got == 0;
      break;
    }
    good = write_whole_at(fd, block.data(), static_cast<std::size_t>(got), done);
    done += got;
  }
  const int saved = errno;
  ::close(in);
  errno = saved;
  return good;
}

}  // namespace

int lay_out_records(const temporary_file& scratch_file, int32_t record_length, int64_t count, const std::string& path,
                    int32_t first, bool truncate, file_replacement* waiting) {
  RecordFile scratch(record_length);
  if (!scratch.open_scratch(scratch_file)) return errno != 0 ? errno : EIO;
  const int64_t stride = (record_length + kRecordUnit - 1) / kRecordUnit * kRecordUnit;
  // A truncated output is a new file, which replaces the old one only when
  // complete; otherwise the records are laid into the existing file.
  file_replacement replacement;
  if (truncate) replacement = file_replacement(path, 0666, device_writes::from_scratch);
  const int fd = truncate ? replacement.open_descriptor() : ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return kOutputNotOpened;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(stride), 0);
  // The error of the first step that failed.
  int error = 0;
  auto step = [&error](bool done) {
    if (!done && error == 0) error = errno != 0 ? errno : EIO;
    return done;
  };
  bool good = true;
  if (truncate && replacement.temporary() != replacement.target())
    good = step(copy_leading_bytes(replacement.target(), fd, static_cast<off_t>((first - 1) * stride)));
  for (int64_t n = 1; n <= count && good; ++n) {
    std::fill(buffer.begin(), buffer.end(), 0);
    errno = 0;
    good = step(scratch.read(n, buffer.data()));
    const off_t offset = static_cast<off_t>((first - 1 + n - 1) * stride);
    good = good && step(write_whole_at(fd, buffer.data(), buffer.size(), offset));
  }
  if (truncate && good) good = step(::ftruncate(fd, static_cast<off_t>((first - 1 + count) * stride)) == 0);
  good = step(::close(fd) == 0) && good;
  if (good && replacement.pending()) {
    if (waiting != nullptr)
      *waiting = std::move(replacement);
    else
      step(replacement.commit());
  }
  return error;
}

}  // namespace talvo
