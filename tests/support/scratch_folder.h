// Places of a test's own: an empty folder for the test's files, and $HOME
// pointed elsewhere for as long as the test needs.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace talvo::test {

// Whether a user other than the folder's owner may pass through every
// folder on the way to it.
inline bool every_user_passes_to(const std::filesystem::path& folder) {
  std::filesystem::path way;
  for (const std::filesystem::path& part : folder) {
    way /= part;
    struct stat about {};
    if (::stat(way.c_str(), &about) != 0 || !S_ISDIR(about.st_mode) || (about.st_mode & S_IXOTH) == 0) return false;
  }
  return true;
}

// Where the test programs keep their files: the system's temporary folder.
// A run as the super-user also runs the program and its helpers as an
// ordinary user, who must reach those files; where the temporary folder is
// a private one (TMPDIR of mode 0700, as many users set it), the first of
// the system's shared temporary folders that every user can pass through
// and the super-user can write takes its place.
inline std::filesystem::path scratch_base() {
  const std::filesystem::path own = std::filesystem::temp_directory_path();
  if (::geteuid() != 0 || every_user_passes_to(own)) return own;
  for (const char* shared : {"/tmp", "/var/tmp", "/dev/shm"})
    if (every_user_passes_to(shared) && ::access(shared, W_OK) == 0) return shared;
  return own;
}

// The folder of this test program's files, in scratch_base and removed at
// the end. The program takes file names of at most 256 characters, so the
// names the tests give it must not grow with the path of the checkout or of
// the build. A child that a death test forks leaves it.
inline const std::filesystem::path& short_scratch_root() {
  static const pid_t owner = ::getpid();
  static const std::filesystem::path root = scratch_base() / ("talvo_test_" + std::to_string(owner));
  // Made at once and open to every user to pass, whatever the umask: runs
  // as another user reach their own folders below it.
  static const bool made = [] {
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    std::filesystem::permissions(root, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec,
                                 ignored);
    return true;
  }();
  (void)made;
  static const bool removed_at_exit = std::atexit([] {
    std::error_code ignored;
    if (::getpid() == owner) std::filesystem::remove_all(root, ignored);
  }) == 0;
  (void)removed_at_exit;
  return root;
}

// A copy below short_scratch_root of a committed test file or folder, made
// once per test program, for tests that give its name to the program.
inline std::filesystem::path short_copy(const std::filesystem::path& from) {
  const std::filesystem::path to = short_scratch_root() / "copies" / from.filename();
  if (!std::filesystem::exists(to)) {
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  }
  return to;
}

// A folder below short_scratch_root, created empty and removed with
// everything in it at the end.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) : root_(short_scratch_root() / name) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& root() const { return root_; }
  // The full name of a file in the folder.
  std::string path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// $HOME names the folder while this lives; then it is set back, or unset
// when it was not set.
class HomeOverride {
 public:
  explicit HomeOverride(const std::string& folder) {
    const char* old = std::getenv("HOME");
    had_home_ = old != nullptr;
    if (had_home_) old_home_ = old;
    setenv("HOME", folder.c_str(), 1);
  }
  ~HomeOverride() {
    if (had_home_)
      setenv("HOME", old_home_.c_str(), 1);
    else
      unsetenv("HOME");
  }
  HomeOverride(const HomeOverride&) = delete;
  HomeOverride& operator=(const HomeOverride&) = delete;

 private:
  std::string old_home_;
  bool had_home_ = false;
};

}  // namespace talvo::test
