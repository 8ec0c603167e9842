// Another user who may write a folder that a super-user's run writes into
// (their home, a shared folder), and who, told by inotify, moves every
// temporary the run makes there (a file, or the private folder it stands
// in) away the moment it appears and puts a link to a file of the
// super-user's in its place.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace talvo::test {

// The throwaway user and group the tests give folders and files to.
constexpr uid_t kOtherUser = 12345;
constexpr gid_t kOtherGroup = 54321;

class TemporarySwapper {
 public:
  // Watches folder, as kOtherUser in kOtherGroup, and puts a link to
  // victim in the place of each hidden ".tmp" file or folder made there.
  TemporarySwapper(const std::string& folder, const std::string& victim) {
    int ready[2];
    if (::pipe(swaps_) != 0 || ::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(swaps_[0]);
      ::close(ready[0]);
      if (!become_other_user()) ::_exit(1);
      const int watch = ::inotify_init1(IN_CLOEXEC);
      if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_ONLYDIR) < 0) ::_exit(1);
      (void)!::write(ready[1], "r", 1);
      swap_forever(watch, folder, victim);
    }
    ::close(swaps_[1]);
    ::close(ready[1]);
    char byte = 0;
    ready_ = child_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~TemporarySwapper() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(swaps_[0]);
  }
  TemporarySwapper(const TemporarySwapper&) = delete;
  TemporarySwapper& operator=(const TemporarySwapper&) = delete;

  bool ready() const { return ready_; }
  // Waits up to seconds for the next swap; false when none came.
  bool wait_for_swap(int seconds = 5) {
    pollfd one{swaps_[0], POLLIN, 0};
    char byte = 0;
    const bool swapped = ::poll(&one, 1, seconds * 1000) == 1 && ::read(swaps_[0], &byte, 1) == 1;
    swaps_seen_ += swapped ? 1 : 0;
    return swapped;
  }
  // The swaps made so far (those waited for included).
  int swaps() {
    char bytes[256];
    for (;;) {
      pollfd one{swaps_[0], POLLIN, 0};
      if (::poll(&one, 1, 0) != 1) break;
      const ssize_t got = ::read(swaps_[0], bytes, sizeof bytes);
      if (got <= 0) break;
      swaps_seen_ += static_cast<int>(got);
    }
    return swaps_seen_;
  }

 private:
  // Becomes kOtherUser in kOtherGroup, who may still pass through the
  // folders above the one watched (the tests' scratch folder may lie in a
  // private one of the super-user's), and may write only where that user
  // may.
  static bool become_other_user() {
    if (::prctl(PR_SET_KEEPCAPS, 1) != 0 || ::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    data[0].effective = data[0].permitted = 1u << CAP_DAC_READ_SEARCH;
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  static bool is_temporary(const std::string& name) {
    return name.size() > 5 && name[0] == '.' && name.compare(0, 6, ".swap-") != 0 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
  }

  [[noreturn]] void swap_forever(int watch, const std::string& folder, const std::string& victim) {
    alignas(inotify_event) char events[4096];
    for (int n = 0;;) {
      const ssize_t got = ::read(watch, events, sizeof events);
      if (got <= 0) ::_exit(0);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0 || !is_temporary(event->name)) continue;
        ++n;
        const std::string link = folder + "/.swap-" + std::to_string(n);
        const std::string away = folder + "/.swap-away-" + std::to_string(n);
        const std::string temporary = folder + "/" + event->name;
        // A file is replaced by the link at once; a folder, which a link
        // cannot replace, is moved away first.
        if (::symlink(victim.c_str(), link.c_str()) == 0 &&
            (::rename(link.c_str(), temporary.c_str()) == 0 ||
             (errno == EISDIR && ::rename(temporary.c_str(), away.c_str()) == 0 &&
              ::rename(link.c_str(), temporary.c_str()) == 0)))
          (void)!::write(swaps_[1], "s", 1);
        ::unlink(link.c_str());
      }
    }
  }

  pid_t child_ = -1;
  int swaps_[2] = {-1, -1};
  int swaps_seen_ = 0;
  bool ready_ = false;
};

}  // namespace talvo::test
