#include "dialogue/console/wait_service.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>

namespace talvo {

namespace {

struct WaitService {
  int fd = -1;
  void (*serve)() = nullptr;
};

WaitService g_service;

bool watching() { return g_service.serve != nullptr && g_service.fd >= 0; }

// A connection that has failed or ended is read no more: its descriptor
// would report at once at every poll.
bool connection_failed(const pollfd& p) { return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0; }

}  // namespace

void set_wait_service(int fd, void (*serve)()) { g_service = WaitService{fd, serve}; }

void wait_readable(int fd) {
  bool watch = watching();
  for (;;) {
    if (watch) g_service.serve();
    pollfd fds[2] = {{fd, POLLIN, 0}, {g_service.fd, POLLIN, 0}};
    const int n = poll(fds, watch ? 2 : 1, -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    if (watch && connection_failed(fds[1])) watch = false;
  }
}

void wait_milliseconds(int64_t milliseconds) {
  using clock = std::chrono::steady_clock;
  const clock::time_point end = clock::now() + std::chrono::milliseconds(std::max<int64_t>(milliseconds, 0));
  bool watch = watching();
  for (;;) {
    if (watch) g_service.serve();
    // The time left is rounded up: a pause never ends before its time.
    const clock::duration remaining = end - clock::now();
    if (remaining <= clock::duration::zero()) return;
    const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
    pollfd fds[1] = {{g_service.fd, POLLIN, 0}};
    const int n = poll(watch ? fds : nullptr, watch ? 1 : 0, static_cast<int>(std::min<int64_t>(left, INT_MAX)));
    if (n > 0 && connection_failed(fds[0])) watch = false;
  }
}

}  // namespace talvo
