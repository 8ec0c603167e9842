// Another user who may write a folder that a super-user's run writes into
// (their home, a shared folder), and who puts a link to a file of the
// super-user's in the place of every temporary the run makes there the
// moment it appears.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace talvo::test {

// The throwaway user and group the tests give folders and files to.
constexpr uid_t kOtherUser = 12345;
constexpr gid_t kOtherGroup = 54321;

class TemporarySwapper {
 public:
  // Watches folder, as kOtherUser in kOtherGroup, and puts a link to
  // victim in the place of each hidden ".tmp" file made there.
  TemporarySwapper(const std::string& folder, const std::string& victim) {
    int ready[2];
    if (::pipe(swaps_) != 0 || ::pipe(ready) != 0) return;
    child_ = ::fork();
    if (child_ == 0) {
      ::close(swaps_[0]);
      ::close(ready[0]);
      if (::setgid(kOtherGroup) != 0 || ::setuid(kOtherUser) != 0) ::_exit(1);
      const int watch = ::inotify_init1(IN_CLOEXEC);
      if (watch < 0 || ::inotify_add_watch(watch, folder.c_str(), IN_CREATE) < 0) ::_exit(1);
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
    return ::poll(&one, 1, seconds * 1000) == 1 && ::read(swaps_[0], &byte, 1) == 1;
  }

 private:
  static bool is_temporary(const std::string& name) {
    return name.size() > 5 && name[0] == '.' && name.compare(0, 6, ".swap-") != 0 &&
           name.compare(name.size() - 4, 4, ".tmp") == 0;
  }

  [[noreturn]] void swap_forever(int watch, const std::string& folder, const std::string& victim) {
    alignas(inotify_event) char events[4096];
    for (int n = 0;; ++n) {
      const ssize_t got = ::read(watch, events, sizeof events);
      if (got <= 0) ::_exit(0);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->len == 0 || !is_temporary(event->name)) continue;
        const std::string link = folder + "/.swap-" + std::to_string(n);
        if (::symlink(victim.c_str(), link.c_str()) == 0 &&
            ::rename(link.c_str(), (folder + "/" + event->name).c_str()) == 0)
          (void)!::write(swaps_[1], "s", 1);
      }
    }
  }

  pid_t child_ = -1;
  int swaps_[2] = {-1, -1};
  bool ready_ = false;
};

}  // namespace talvo::test
