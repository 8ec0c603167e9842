// End-to-end: a display that accepts the connection and never answers does
// not hold the program at start: after a bounded wait it says so, naming the
// display and the option that turns graphics off, and goes on without the
// window. The display is a local server of the test's own, on the loopback
// address or on an abstract local socket, that never writes a byte.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "program_run.h"

namespace talvo::test::silent_display_run_test {
namespace {

// A server that accepts every connection, keeps it open and never answers,
// until it is destroyed. display is the DISPLAY value that names it.
class SilentServer {
 public:
  explicit SilentServer(bool loopback) {
    if (loopback) {
      listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      socklen_t size = sizeof address;
      if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
          ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
      // A display number n is the port 6000 + n.
      display = "127.0.0.1:" + std::to_string(ntohs(address.sin_port) - 6000);
    } else {
      // The abstract socket that a display ":n" is looked for at first; a
      // number far above those of real servers, the first one free.
      listener_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
      for (int n = 40000 + ::getpid() % 20000, tries = 0; tries < 100 && display.empty(); ++n, ++tries) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0) display = ":" + std::to_string(n);
      }
    }
    if (display.empty() || ::listen(listener_, 8) != 0) {
      display.clear();
      return;
    }
    serving_ = std::thread([this] { serve(); });
  }
  ~SilentServer() {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
    for (int connection : connections_) ::close(connection);
    if (listener_ >= 0) ::close(listener_);
  }
  int accepted() const { return accepted_; }

  std::string display;

 private:
  void serve() {
    while (!stop_) {
      pollfd ready{listener_, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      const int connection = ::accept(listener_, nullptr, nullptr);
      if (connection < 0) continue;
      connections_.push_back(connection);
      ++accepted_;
    }
  }
  int listener_ = -1;
  std::thread serving_;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::vector<int> connections_;
};

TEST_F(ProgramRun, ADisplayThatNeverAnswersIsGivenUpAfterABoundedWait) {
  // A run still waiting after this long has hung.
  time_limit_seconds_ = 30;
  for (const bool loopback : {true, false}) {
    SilentServer server(loopback);
    ASSERT_FALSE(server.display.empty()) << (loopback ? "no loopback port" : "no abstract socket");
    SCOPED_TRACE(server.display);
    const auto start = std::chrono::steady_clock::now();
    const Outcome r = run("-com", "EXIT\nyes\n", true,
                          "DISPLAY=" + server.display + " XAUTHORITY='" + (folder_ / "no_authority").string() + "'");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::string text = text_of(r);
    EXPECT_EQ(r.exit_code, 0) << text;
    EXPECT_GE(server.accepted(), 1);
    EXPECT_LT(seconds, 20.0);
    EXPECT_EQ(slice(r.lines, 0, kStartup.size()), kStartup) << text;
    const std::vector<std::string> given_up = {
        "WARNING: The X display \"" + server.display + "\" did not answer within 5 seconds: going on",
        "         without the graphics window, as with the \"-nogr\" option",
        "WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)",
        "WARNING: There was a problem opening the graphics output window. This may be a"};
    EXPECT_EQ(slice(r.lines, kStartup.size(), given_up.size()), given_up) << text;
    // The run goes on with the keyboard interface, to its usual end.
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "Main menu: ENTER COMMAND [INPUT DATA]:EXIT"), 1) << text;
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text;
  }
}

}  // namespace
}  // namespace talvo::test::silent_display_run_test
