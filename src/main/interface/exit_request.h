// The end of a session: the request to exit TALVO over the page and the
// confirmation asked for it, from the top menu's "EXIT TALVO" and from a
// close of the graphics window by the window manager. Closing the window is
// "EXIT TALVO": the confirmation is asked over the page (which comes back
// when the answer is "NO"), a second close while it is asked confirms, and
// a confirmed exit ends the run with the orderly shut-down.
#pragma once

#include <cstdint>

namespace talvo {

// Draws the exit request in the message region (when the window is open)
// and asks "CONFIRM EXIT"; true when the user confirms.
bool exit_confirmed(int32_t& status);

// From now on a close of the graphics window asks for the end of the run.
void install_window_close();

}  // namespace talvo
