#include "graphics/lowlevel/window/x11_display_open.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "graphics/lowlevel/window/x11_library.h"

namespace talvo {

namespace {

// One opening of the display, shared by the thread that makes it and the
// caller that waits for it.
struct display_attempt {
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  Display* display = nullptr;
};

// The attempt that timed out and was left to itself, if any: a display it
// opens late is kept here, not lost.
std::shared_ptr<display_attempt>& left_attempt() {
  static std::shared_ptr<display_attempt> attempt;
  return attempt;
}

}  // namespace

Display* x11_open_display_within(std::chrono::milliseconds wait, bool& timed_out) {
  timed_out = false;
  std::shared_ptr<display_attempt>& left = left_attempt();
  // Only one attempt at a time: Xlib is not prepared for two threads.
  if (const std::shared_ptr<display_attempt> earlier = left) {
    const std::lock_guard<std::mutex> hold(earlier->lock);
    if (!earlier->done) {
      timed_out = true;
      return nullptr;
    }
    left.reset();
    if (earlier->display != nullptr) return earlier->display;
  }
  const auto attempt = std::make_shared<display_attempt>();
  const auto open = x11().XOpenDisplay;
  try {
    std::thread([attempt, open] {
      Display* display = open(nullptr);
      const std::lock_guard<std::mutex> hold(attempt->lock);
      attempt->display = display;
      attempt->done = true;
      attempt->ended.notify_one();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the display is opened here, as it answers.
    return open(nullptr);
  }
  std::unique_lock<std::mutex> hold(attempt->lock);
  if (attempt->ended.wait_for(hold, wait, [&] { return attempt->done; })) return attempt->display;
  left = attempt;
  timed_out = true;
  return nullptr;
}

}  // namespace talvo
