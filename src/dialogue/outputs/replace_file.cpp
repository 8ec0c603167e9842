#include "dialogue/outputs/replace_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <mutex>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dialogue/files/descriptor_copy.h"
#include "dialogue/files/files.h"
#include "dialogue/outputs/file_attributes.h"
#include "dialogue/outputs/output_target.h"
#include "dialogue/outputs/pending_temporaries.h"
#include "dialogue/outputs/replacement_batch.h"
#include "dialogue/outputs/run_scratch_folder.h"
#include "dialogue/outputs/stale_temporaries.h"
#include "dialogue/outputs/write_failure.h"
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

// The part of a private folder's name that tells hosts, runs and
// replacements apart: the host and its boot, the process id in decimal, a
// dash and 16 hexadecimal digits, formed by hand, as a replacement is made
// for every file written.
std::string temporary_tag() {
  if (g_tag_source != nullptr) return g_tag_source();
  const std::string& host_and_boot = temporary_host_and_boot();
  std::string tag;
  tag.reserve(host_and_boot.size() + 40);
  tag += host_and_boot;
  char text[40];
  text[0] = '.';
  char* end = std::to_chars(text + 1, text + 21, static_cast<long>(::getpid())).ptr;
  *end++ = '-';
  uint64_t bits = random_bits();
  for (int digit = 15; digit >= 0; --digit, bits >>= 4) end[digit] = "0123456789abcdef"[bits & 0xf];
  tag.append(text, end + 16);
  return tag;
}

// The folder part of a path, with its delimiter ("" for none), and the
// entry after it.
void split_path(const std::string& path, std::string& folder, std::string& entry) {
  const std::size_t slash = path.rfind('/');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  entry = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The hidden name of a private folder for the entry, short enough for the
// file system whatever the entry.
std::string private_folder_name(std::string entry, const std::string& tag) {
  const std::string suffix = "." + tag + ".tmp";
  if (1 + entry.size() + suffix.size() > kLongestEntry) entry.resize(kLongestEntry - 1 - suffix.size());
  return "." + entry + suffix;
}

int open_folder(const std::string& folder) {
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folders whose renames are not on the disk yet, each once, with a
// descriptor of its own.
struct folder_syncs {
  std::mutex lock;
  std::atomic<bool> any{false};
  std::vector<std::pair<struct stat, int>> folders;
};

folder_syncs& pending_folder_syncs() {
  static folder_syncs* syncs = new folder_syncs;
  return *syncs;
}

// Notes the open folder, where a file took an old one's place.
void sync_folder_later(int folder) {
  folder_syncs& syncs = pending_folder_syncs();
  struct stat info {};
  if (::fstat(folder, &info) != 0) return;
  const std::lock_guard<std::mutex> hold(syncs.lock);
  for (const auto& noted : syncs.folders)
    if (same_file(noted.first, info)) return;
  const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    ::fsync(folder);
    return;
  }
  static const bool at_exit = std::atexit(sync_replaced_folders) == 0;
  (void)at_exit;
  syncs.folders.emplace_back(info, own);
  syncs.any = true;
}

// False when the file exists and the run's user may not write it.
bool may_write_file(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

// Whether a rename over the file was refused as the sticky bit of its
// folder refuses it: the file is another user's, in a folder of another
// user with the sticky bit.
bool owners_only_folder(const std::string& path, const struct stat& file) {
  std::string folder;
  std::string entry;
  split_path(path, folder, entry);
  struct stat info {};
  const uid_t user = ::geteuid();
  return ::stat(folder.empty() ? "." : folder.c_str(), &info) == 0 && (info.st_mode & S_ISVTX) != 0 &&
         info.st_uid != user && file.st_uid != user;
}

// Writes the whole scratch file into the open stream at its present
// position.
bool copy_into_stream(int scratch, int stream) {
  return scratch >= 0 && copy_whole_file(scratch, stream);
}

}  // namespace

void set_temporary_tag_source(std::string (*source)()) { g_tag_source = source; }

void sync_replaced_folders() {
  // Files held to be put in place together take their places first.
  place_held_replacements();
  folder_syncs& syncs = pending_folder_syncs();
  if (!syncs.any) return;
  const std::lock_guard<std::mutex> hold(syncs.lock);
  for (const auto& noted : syncs.folders) {
    ::fsync(noted.second);
    ::close(noted.second);
  }
  syncs.folders.clear();
  syncs.any = false;
}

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
  std::string entry;
  split_path(beside, folder_, entry);
  beside_fd_ = open_folder(folder_);
  if (beside_fd_ < 0) {
    error_ = errno;
    path_ = folder_ + private_folder_name(entry, temporary_tag()) + "/" + entry;
    return;
  }
  for (int tried = 0; tried < kNamesTried; ++tried) {
    if (make(folder_, entry, mode)) return;
    // A name taken, or a private folder or file that a sweep or another
    // user took between its making and its lock: another is formed.
    if (error_ != EEXIST && error_ != ENOENT && error_ != EAGAIN && error_ != EACCES) return;
  }
  path_.clear();
}

// Makes the private folder and the file in it, locked; false, with error_
// telling why, when either could not be made or was taken meanwhile
// (nothing of this run's is then left).
bool temporary_file::make(const std::string& folder, const std::string& entry, mode_t mode) {
  own_name_ = private_folder_name(entry, temporary_tag());
  file_name_ = entry;
  path_ = folder + own_name_ + "/" + entry;
  // Noted before it is made, so that a signal arriving as it comes into
  // being finds it in the table: removing a name not yet made is harmless,
  // as the run then ends.
  entry_ = note_temporary(beside_fd_, own_name_.c_str());
  if (::mkdirat(beside_fd_, own_name_.c_str(), 0700) != 0) {
    error_ = errno;
    forget();
    return false;
  }
  if (!make_private_folder()) {
    remove_private_folder();
    forget();
    return false;
  }
  note_temporary_file(entry_, own_fd_, file_name_.c_str());
  fd_ = ::openat(own_fd_, file_name_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd_ < 0) {
    error_ = errno;
    remove_private_folder();
    forget();
    return false;
  }
  ours_ = true;
  // A sweep that locked the file first removes it: the lock is refused,
  // or the file is no longer named once it is granted. A file system that
  // keeps no locks shows none to a sweep either, which then leaves the
  // file alone.
  const bool locked = lock_temporary(fd_, true);
  if ((!locked && (errno == EAGAIN || errno == EACCES)) || !still_named()) {
    error_ = EAGAIN;
    remove();
    return false;
  }
  return true;
}

// Opens the folder just made and makes it the run's user's alone: a folder
// that stands under the name by then and is not this user's, or that
// cannot be made private, is left.
bool temporary_file::make_private_folder() {
  own_fd_ = ::openat(beside_fd_, own_name_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (own_fd_ < 0) {
    error_ = errno == ENOTDIR || errno == ELOOP ? EEXIST : errno;
    return false;
  }
  if (::fstat(own_fd_, &own_status_) != 0 || own_status_.st_uid != ::geteuid()) {
    // Not the folder made: another's, which stays.
    ::close(std::exchange(own_fd_, -1));
    error_ = EEXIST;
    return false;
  }
  // A folder that hands its access list down gives it to the private
  // folder as well: the list that lets others in goes, and the one it hands
  // down to the file stays, as the file would have had it beside the path.
  if (::fremovexattr(own_fd_, "system.posix_acl_access") == 0 || (own_status_.st_mode & 0777) != 0700) {
    // The folder's group stays handed down to the file.
    if (::fchmod(own_fd_, (own_status_.st_mode & S_ISGID) | 0700) != 0 || ::fstat(own_fd_, &own_status_) != 0 ||
        (own_status_.st_mode & 0777) != 0700) {
      error_ = errno != 0 ? errno : EACCES;
      return false;
    }
  }
  return true;
}

// Removes the private folder, when its name still holds it and nothing is
// left in it.
void temporary_file::remove_private_folder() {
  struct stat named {};
  if (own_fd_ >= 0 && ::fstatat(beside_fd_, own_name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      same_file(named, own_status_))
    ::unlinkat(beside_fd_, own_name_.c_str(), AT_REMOVEDIR);
}

temporary_file::~temporary_file() {
  remove();
  if (beside_fd_ >= 0) ::close(beside_fd_);
}

temporary_file::temporary_file(temporary_file&& other) noexcept
    : path_(std::move(other.path_)),
      folder_(std::move(other.folder_)),
      own_name_(std::move(other.own_name_)),
      file_name_(std::move(other.file_name_)),
      entry_(std::exchange(other.entry_, -1)),
      ours_(std::exchange(other.ours_, false)),
      beside_fd_(std::exchange(other.beside_fd_, -1)),
      own_fd_(std::exchange(other.own_fd_, -1)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      own_status_(other.own_status_) {}

temporary_file& temporary_file::operator=(temporary_file&& other) noexcept {
  if (this != &other) {
    remove();
    if (beside_fd_ >= 0) ::close(beside_fd_);
    path_ = std::move(other.path_);
    folder_ = std::move(other.folder_);
    own_name_ = std::move(other.own_name_);
    file_name_ = std::move(other.file_name_);
    entry_ = std::exchange(other.entry_, -1);
    ours_ = std::exchange(other.ours_, false);
    beside_fd_ = std::exchange(other.beside_fd_, -1);
    own_fd_ = std::exchange(other.own_fd_, -1);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    own_status_ = other.own_status_;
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
  return status_known_ && own_fd_ >= 0 &&
         ::fstatat(own_fd_, file_name_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(ours, named);
}

int temporary_file::target_folder(const std::string& target, std::string& entry) const {
  std::string folder;
  split_path(target, folder, entry);
  return folder == folder_ ? beside_fd_ : open_folder(folder);
}

bool temporary_file::move_to(const std::string& target) {
  if (!ours_) return false;
  if (hold_replacement(*this, target)) return true;
  return put_in_place(target);
}

bool temporary_file::put_in_place(const std::string& target, bool synced) {
  if (!ours_) return false;
  std::string entry;
  const int folder = target_folder(target, entry);
  struct stat old {};
  const bool replacing = folder >= 0 && ::fstatat(folder, entry.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  int error = 0;
  if (folder < 0) {
    error = errno;
  } else if (!still_named()) {
    // Another program removed the file (what holds its name now is not
    // this run's to move); the target stays as it was.
    error = replacing ? kTemporaryTaken : kTemporaryTakenNoFile;
  } else if (replacing && !synced && ::fdatasync(fd_) != 0) {
    // The old file goes only for one that is whole on the disk, so that a
    // crash leaves the one or the other; a new file replaces nothing and
    // need not wait.
    error = errno;
  } else if (::renameat(own_fd_, file_name_.c_str(), folder, entry.c_str()) != 0) {
    error = errno;
    if (error == ENOENT && !still_named()) error = replacing ? kTemporaryTaken : kTemporaryTakenNoFile;
  } else if (replacing) {
    sync_folder_later(folder);
  }
  if (folder >= 0 && folder != beside_fd_) ::close(folder);
  if (error != 0) {
    remove();
    errno = error;
    return false;
  }
  remove_private_folder();
  forget();
  return true;
}

bool temporary_file::take_second_name_of(const std::string& existing) {
  if (!ours_ || own_fd_ < 0) {
    errno = error_;
    return false;
  }
  // Linked under a name of its own beside the empty file, then moved over
  // it, so that the private folder holds one file at every moment.
  const std::string linked = file_name_ + ".old";
  if (::linkat(AT_FDCWD, existing.c_str(), own_fd_, linked.c_str(), 0) != 0) return false;
  struct stat about {};
  int error = 0;
  if (::fstatat(own_fd_, linked.c_str(), &about, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(about.st_mode)) {
    error = EINVAL;
  } else if (::renameat(own_fd_, linked.c_str(), own_fd_, file_name_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    ::unlinkat(own_fd_, linked.c_str(), 0);
    errno = error;
    return false;
  }
  // The second name is held and locked as the file made was, so that no
  // sweep takes it while the run may still put it back.
  const int fd = ::openat(own_fd_, file_name_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  const int held = fd >= 0 ? fd : ::openat(own_fd_, file_name_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (held >= 0) {
    ::close(std::exchange(fd_, held));
    if (fd >= 0) lock_temporary(fd_, true);
  }
  status_known_ = false;
  return true;
}

bool temporary_file::move_to_new(const std::string& target) {
  if (!ours_) return false;
  std::string entry;
  const int folder = target_folder(target, entry);
  if (folder < 0) return false;
  // Renamed where the file system can refuse a name that exists, else
  // linked (the file then stays here until it is removed).
  bool moved = ::renameat2(own_fd_, file_name_.c_str(), folder, entry.c_str(), RENAME_NOREPLACE) == 0;
  if (!moved && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP))
    moved = ::linkat(own_fd_, file_name_.c_str(), folder, entry.c_str(), 0) == 0;
  const int error = errno;
  if (folder != beside_fd_) ::close(folder);
  if (moved && !still_named()) {
    remove_private_folder();
    forget();
  }
  errno = error;
  return moved;
}

void temporary_file::remove() {
  if (!ours_) return;
  if (still_named()) ::unlinkat(own_fd_, file_name_.c_str(), 0);
  remove_private_folder();
  forget();
}

// The file is no longer this object's: renamed or removed. The signal
// handler may remove the names until here, which is harmless once they
// are gone.
void temporary_file::forget() {
  ours_ = false;
  forget_temporary(std::exchange(entry_, -1));
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (own_fd_ >= 0) ::close(std::exchange(own_fd_, -1));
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
  std::vector<std::string> not_kept;
  // The old file's attributes are taken from the file itself: a link put
  // at its name since gives none.
  const bool replacing = ::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (temporary_.descriptor() >= 0 && replacing)
    not_kept = keep_attributes(temporary_.descriptor(), temporary_.status(), old, access_list_at(target_), target_,
                               target_);
  if (!temporary_.move_to(target_)) {
    if (errno == EPERM && replacing && owners_only_folder(target_, old)) errno = kOwnersOnlyFolder;
    return false;
  }
  // What the new file could not be given is told of a file that took the
  // old one's place, never of one that was not written.
  say_attributes_not_kept(not_kept);
  return true;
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
