// The main program: start-up, the user interface, shut-down; and the two
// texts that open and close a run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Runs the program from start-up to shut-down and returns the final status
// (good also after a user escape during start-up).
int32_t TVO_MAIN();

// The closing text of a run.
void TVO_TRAILER(std::string_view version, int32_t& status);

namespace talvo {
// The shut-down of the run: log and recorded macro closed, window position
// stored, graphics closed, arrays freed and experiment geometry stored (once
// the start-up is over), defaults file saved, trailer written. With a bad
// status only the closing of the log and macro is done.
void shut_down(int32_t& status);
// The 17 lines of the banner text written at start-up.
std::vector<std::string> banner_text(std::string_view version);
}  // namespace talvo
