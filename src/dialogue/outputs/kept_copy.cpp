#include "dialogue/outputs/kept_copy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "dialogue/files/descriptor_copy.h"
#include "dialogue/outputs/file_attributes.h"
#include "dialogue/outputs/replace_file.h"

namespace talvo {

namespace {

constexpr std::string_view kKeptSuffix = ".bad";
// Names tried before the keeping gives up: "<path>.bad" and 999 numbered.
constexpr int kMostNames = 1000;
constexpr std::size_t kBlock = std::size_t{1} << 16;

class descriptor {
 public:
  explicit descriptor(int fd) : fd_(fd) {}
  ~descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  int get() const { return fd_; }
  // Closes the file; false when the close reports lost data.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads up to size bytes at the offset, as many as the file holds there;
// -1 on a read error.
ssize_t read_at(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, data + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// Whether the name is a regular file of its own (not a link, not the
// source itself under another name) holding exactly the source's bytes.
bool holds_the_same_bytes(int source, const struct stat& source_info, const std::string& name) {
  descriptor copy(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (copy.get() < 0 || ::fstat(copy.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_dev == source_info.st_dev && info.st_ino == source_info.st_ino) return false;
  if (info.st_size != source_info.st_size) return false;
  std::vector<char> ours(kBlock);
  std::vector<char> theirs(kBlock);
  for (off_t offset = 0;; offset += static_cast<off_t>(kBlock)) {
    const ssize_t a = read_at(source, ours.data(), kBlock, offset);
    const ssize_t b = read_at(copy.get(), theirs.data(), kBlock, offset);
    if (a < 0 || a != b || std::memcmp(ours.data(), theirs.data(), static_cast<std::size_t>(a)) != 0) return false;
    if (a < static_cast<ssize_t>(kBlock)) return true;
  }
}

// Writes the source's bytes into the temporary, through the descriptor it
// was created with, with the source's owner, group, permissions and access
// list where the run may give them (the warnings of those it may not are
// returned in not_kept), and on the disk before it counts as whole.
bool write_copy(int source, const struct stat& source_info, const temporary_file& temporary, const std::string& path,
                std::vector<std::string>& not_kept) {
  const int copy = temporary.descriptor();
  if (copy < 0 || !copy_whole_file(source, copy) || ::fsync(copy) != 0) return false;
  not_kept = keep_attributes(copy, temporary.status(), source_info, access_list_of(source),
                             path + std::string(kKeptSuffix), path);
  return true;
}

}  // namespace

std::string keep_copy_beside(int source, const std::string& path) {
  struct stat info {};
  if (::fstat(source, &info) != 0) return "";
  // The copy is made whole under a temporary name first (removed if a
  // signal ends the run meanwhile), so that a kept name never holds part of
  // the file. It is as private as the file.
  temporary_file whole(path, info.st_mode & 0666);
  std::vector<std::string> not_kept;
  if (!write_copy(source, info, whole, path, not_kept) || !whole.still_named()) return "";
  for (int n = 0; n < kMostNames; ++n) {
    const std::string name = path + std::string(kKeptSuffix) + (n == 0 ? "" : "." + std::to_string(n));
    if (whole.move_to_new(name)) {
      say_attributes_not_kept(not_kept);
      return name;
    }
    if (errno != EEXIST) return "";
    if (holds_the_same_bytes(source, info, name)) return name;
  }
  return "";
}

}  // namespace talvo
