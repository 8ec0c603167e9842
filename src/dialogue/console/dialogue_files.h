// The two files the dialogue writes as the run goes: the log and the macro
// being recorded. A line that does not reach one of them ends that file:
// the user is told which file and why, once, and the run goes on without
// it, where every later line would fail in the same way.
#pragma once

#include <string_view>

namespace talvo {

// Whether the unit is the open log or the macro being recorded.
bool is_dialogue_file(int unit);

// Writes the text (with or without a line end) into the log or the macro
// being recorded, if that file is open; a write that fails ends the file.
void write_dialogue_file(int unit, std::string_view text, bool end_line);

// Ends the log or the recording whose last write failed (the text unit's
// last failure): 'WARNING: The log file "<path>" cannot be written:
// <reason>' (or "macro file"), and the unit is closed.
void end_failed_dialogue_file(int unit);

// Closes the log or the recording at its end; a close that loses lines
// names the file and the reason.
void close_dialogue_file(int unit);

}  // namespace talvo
