#include "dialogue/outputs/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dialogue/files/descriptor_copy.h"
#include "dialogue/files/files.h"
#include "dialogue/outputs/file_attributes.h"
#include "dialogue/outputs/output_target.h"
#include "dialogue/outputs/pending_temporaries.h"
#include "dialogue/outputs/run_scratch_folder.h"
#include "dialogue/outputs/stale_temporaries.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"

namespace talvo {

namespace {

// Longest name of one folder entry.
constexpr std::size_t kLongestEntry = 255;
// Names tried before a creation gives up when each one formed exists.
constexpr int kNamesTried = 64;

std::string (*g_tag_source)() = nullptr;

// 64 bits that another run does not draw: the system's random bytes, or
// where they cannot be had, the clock and a count mixed.
uint64_t random_bits() {
  uint64_t bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  static std::atomic<uint64_t> count{0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  bits = static_cast<uint64_t>(now.tv_sec) * 1000000007u + static_cast<uint64_t>(now.tv_nsec);
  bits += ++count * 0x9e3779b97f4a7c15u;
  bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9u;
  bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebu;
  return bits ^ (bits >> 31);
}

// The part of a temporary's name that tells runs and replacements apart.
std::string temporary_tag() {
  if (g_tag_source != nullptr) return g_tag_source();
  // The process id in decimal, a dash and 16 hexadecimal digits, formed
  // by hand: a replacement is made for every file written.
  char text[40];
  char* end = std::to_chars(text, text + 20, static_cast<long>(::getpid())).ptr;
  *end++ = '-';
  uint64_t bits = random_bits();
  for (int digit = 15; digit >= 0; --digit, bits >>= 4) end[digit] = "0123456789abcdef"[bits & 0xf];
  return std::string(text, end + 16);
}

// A hidden name in the folder of the path, short enough for the file
// system whatever the path's own name.
std::string temporary_name_beside(const std::string& path, const std::string& tag) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string entry = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string suffix = "." + tag + ".tmp";
  if (1 + entry.size() + suffix.size() > kLongestEntry) entry.resize(kLongestEntry - 1 - suffix.size());
  return folder + "." + entry + suffix;
}

// False when the file exists and the run's user may not write it.
bool may_write_file(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

// Writes the whole scratch file into the open stream at its present
// position.
bool copy_into_stream(int scratch, int stream) {
  return scratch >= 0 && copy_whole_file(scratch, stream);
}

}  // namespace

void set_temporary_tag_source(std::string (*source)()) { g_tag_source = source; }

std::string scratch_place(const std::string& output_name) {
  const output_target target = resolve_output_target(output_name);
  // A name no output may take stays as it is, so that the writer's open
  // refuses it before anything is written.
  if (target.what == output_target::kind::file || target.what == output_target::kind::unusable) return target.path;
  return scratch_folder() + "talvo-output";
}

temporary_file::temporary_file(const std::string& beside, mode_t mode) {
  // What ended runs left in the folder goes first, making room for this one.
  remove_stale_temporaries_beside(beside);
  for (int tried = 0; tried < kNamesTried; ++tried) {
    path_ = temporary_name_beside(beside, temporary_tag());
    // Noted before it is made, so that a signal arriving as the file comes
    // into being finds it in the table: removing a name not yet made is
    // harmless, as the run then ends.
    entry_ = note_temporary(path_.c_str());
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd_ >= 0) {
      ours_ = true;
      return;
    }
    error_ = errno;
    forget_temporary(std::exchange(entry_, -1));
    if (error_ != EEXIST) return;
  }
  path_.clear();
}

temporary_file::temporary_file(temporary_file&& other) noexcept
    : path_(std::move(other.path_)),
      entry_(std::exchange(other.entry_, -1)),
      ours_(std::exchange(other.ours_, false)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_) {}

temporary_file& temporary_file::operator=(temporary_file&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::move(other.path_);
    entry_ = std::exchange(other.entry_, -1);
    ours_ = std::exchange(other.ours_, false);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    // The status is asked again of the descriptor when needed.
    status_known_ = false;
  }
  return *this;
}

int temporary_file::open_for_writer() const {
  if (fd_ < 0) {
    errno = error_;
    return -1;
  }
  return ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
}

const struct stat& temporary_file::status() const {
  if (!status_known_) status_known_ = fd_ >= 0 && ::fstat(fd_, &status_) == 0;
  return status_;
}

bool temporary_file::still_named() const {
  const struct stat& ours = status();
  struct stat named {};
  return status_known_ && ::fstatat(AT_FDCWD, path_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         ours.st_dev == named.st_dev && ours.st_ino == named.st_ino;
}

bool temporary_file::move_to(const std::string& target) {
  if (!ours_) return false;
  if (!still_named()) {
    // What took the name is not this run's to move or remove.
    forget();
    errno = EEXIST;
    return false;
  }
  if (std::rename(path_.c_str(), target.c_str()) != 0) {
    const int error = errno;
    remove();
    errno = error;
    return false;
  }
  forget();
  return true;
}

void temporary_file::remove() {
  if (!ours_) return;
  if (still_named()) ::unlink(path_.c_str());
  forget();
}

// The file is no longer this object's: renamed or removed. The signal
// handler may remove the name until here, which is harmless once the name
// is gone.
void temporary_file::forget() {
  ours_ = false;
  forget_temporary(std::exchange(entry_, -1));
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  status_known_ = false;
}

file_replacement::file_replacement(const std::string& target_path, mode_t mode, device_writes devices)
    : pending_(true) {
  const output_target resolved = resolve_output_target(target_path);
  switch (resolved.what) {
    case output_target::kind::file:
      target_ = resolved.path;
      // A file the run's user may not write (its owner made it read-only,
      // or it is another user's) is not replaced, although the folder
      // would let a new file take its name. A super-user's run may write
      // any file, and replaces it as before.
      if (!may_write_file(target_)) {
        error_ = EACCES;
        break;
      }
      temporary_ = temporary_file(target_, mode);
      break;
    case output_target::kind::direct:
      if (devices == device_writes::direct) {
        target_ = resolved.path;
        direct_ = true;
        break;
      }
      // As a stream below; a folder cannot be opened and takes nothing,
      // nor does a named pipe that no program is reading.
      stream_ = open_direct_output(resolved.path, O_WRONLY);
      if (stream_ >= 0)
        temporary_ = temporary_file(scratch_folder() + "talvo-output", mode);
      else
        error_ = errno;
      break;
    case output_target::kind::descriptor:
      // The writer may place its bytes anywhere in its file and read them
      // back, which a stream does not allow: it writes a scratch file, and
      // the stream takes a copy when the file is complete.
      stream_ = open_output_descriptor(resolved);
      if (stream_ >= 0) temporary_ = temporary_file(scratch_folder() + "talvo-output", mode);
      break;
    case output_target::kind::unusable:
      // No temporary: the writer's open fails.
      break;
  }
}

file_replacement::file_replacement(file_replacement&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      direct_(other.direct_),
      pending_(std::exchange(other.pending_, false)),
      stream_(std::exchange(other.stream_, -1)),
      error_(other.error_) {}

file_replacement& file_replacement::operator=(file_replacement&& other) noexcept {
  if (this != &other) {
    discard();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    direct_ = other.direct_;
    pending_ = std::exchange(other.pending_, false);
    stream_ = std::exchange(other.stream_, -1);
    error_ = other.error_;
  }
  return *this;
}

int file_replacement::open_descriptor() const {
  if (direct_) return open_direct_output(target_, O_WRONLY | O_CREAT | O_TRUNC);
  if (error_ != 0) {
    errno = error_;
    return -1;
  }
  return temporary_.open_for_writer();
}

std::FILE* file_replacement::open_stream(const char* how) const {
  const int fd = open_descriptor();
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, how);
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return stream;
}

bool file_replacement::commit() {
  if (!pending_) return false;
  pending_ = false;
  if (direct_) return true;
  if (stream_ >= 0) {
    const bool copied = copy_into_stream(temporary_.descriptor(), stream_);
    temporary_.remove();
    close_stream();
    return copied;
  }
  struct stat old {};
  if (temporary_.descriptor() >= 0 && ::stat(target_.c_str(), &old) == 0)
    keep_attributes(temporary_.descriptor(), temporary_.status(), old, access_list_at(target_), target_, target_);
  return temporary_.move_to(target_);
}

void file_replacement::discard() {
  if (!pending_) return;
  pending_ = false;
  temporary_.remove();
  close_stream();
}

void file_replacement::close_stream() {
  if (stream_ >= 0) ::close(std::exchange(stream_, -1));
}

replace_result replace_text_file(int unit, const std::string& target_path, const std::vector<std::string>& lines,
                                 int& open_code, int32_t& status) {
  open_code = 1;
  if (status != STATUS_GOOD) return replace_result::not_opened;
  open_code = unit_open(unit, target_path, UnitMode::Replace) == UNIT_OK ? 0 : 1;
  if (open_code != 0) return replace_result::not_opened;
  bool good = true;
  for (const std::string& line : lines) good = good && unit_write(unit, line, true) == UNIT_OK;
  if (!good) {
    unit_discard(unit);
    return replace_result::not_written;
  }
  return unit_close(unit) == UNIT_OK ? replace_result::written : replace_result::not_written;
}

}  // namespace talvo
