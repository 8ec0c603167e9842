// The dialogue's three files: the input macro (unit 42), the recorded macro
// (unit 41) and the log file (unit 40).
//
// Statuses: 10033 no file name and no prompting asked for; 11000 the file
// could not be opened or the user escaped from the name prompt.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/console/input_source.h"

void IO_OPEN_INMACRO(bool prompt, std::string& file_name, int32_t& status);
void IO_INQ_INMACRO(bool& active, int32_t& status);
void IO_CLOSE_INMACRO(int32_t& status);

// Starts recording the user's answers; the header names the graphical or the
// keyboard interface.
void IO_OPEN_OUTMACRO(bool graphical, bool prompt, std::string& file_name, int32_t& status);
// Replaces the last recorded line by the end marker and closes the file.
void IO_CLOSE_OUTMACRO(int32_t& status);

namespace talvo {

// Ends a macro still being recorded when the program ends: every line
// recorded stays (the last is an answer, not a command to stop) and the end
// line follows, so that the macro replays.
void close_recorded_macro_at_exit(int32_t& status);

}  // namespace talvo

void IO_OPEN_LOGFILE(bool prompt, std::string& file_name, int32_t& status);
void IO_CLOSE_LOGFILE(int32_t& status);
