// What every graphical input routine shares: waiting for one event of the
// graphics window, and the lines it writes to the recorded macro and the
// log file.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvo {

// Waits for (low-level mode below 10) or polls once for (mode 10) one event
// of the graphics window and its position in world coordinates. A wait that
// ends with neither a press nor a repaint means the window can no longer be
// read: the status becomes the low-level driver failure (139999) with the
// caller's position, so that no wait loop runs for ever. False when the
// status is not good afterwards.
bool gs_next_event(int32_t low_level_mode, int32_t& event, float& x, float& y, std::string_view position,
                   int32_t& status);

// While recording, one line (without trailing blanks) to the recorded macro.
void gs_record_line(std::string_view text, int32_t& status);
// While recording, steps the recorded macro back over its last line, so
// that the next line written takes its place.
void gs_record_step_back();
// While the log file is open, one line (without trailing blanks) to the log
// only.
void gs_log_line(std::string_view text, int32_t& status);

// Sets the recording flag off and gives back what it was, for the inner
// boxes of a question that must record nothing of their own.
bool gs_pause_recording();
void gs_resume_recording(bool recording);

}  // namespace talvo
