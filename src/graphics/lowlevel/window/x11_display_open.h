// Opening the X display within a bounded wait. A server that accepts the
// connection and never answers its set-up would hold XOpenDisplay, and the
// program, for ever: the display is opened on a thread of its own, and the
// program goes on without it when it has not answered in time.
#pragma once

#include <X11/Xlib.h>

#include <chrono>

namespace talvo {

// How long the program waits for the display to answer.
inline constexpr std::chrono::seconds X11_DISPLAY_WAIT{5};

// The display that DISPLAY names, opened with the loaded X library (which
// must be loaded); nullptr when it cannot be opened, with timed_out true
// when it did not answer within wait. An attempt that timed out is left to
// itself: while it is still waiting, every later call times out at once;
// once it has ended, a display it opened is taken by the next call.
Display* x11_open_display_within(std::chrono::milliseconds wait, bool& timed_out);

}  // namespace talvo
