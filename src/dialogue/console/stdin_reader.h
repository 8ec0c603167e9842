// The one reader of standard input. Every read of the program's standard
// input (prompts, plain reads under "-com", pager keys) takes one line from
// here. End of input is sticky: once the input is used up every later read
// reports the end.
#pragma once

#include <istream>
#include <string>

namespace talvo {

// The next line without its line end (LF or CR LF); false at the end of the
// input, now and for every later call.
bool stdin_read_line(std::string& line);

// True once the end of the input has been met.
bool stdin_at_end();

// Reads from the given stream instead of standard input (nullptr: standard
// input again); the end state and any input held are cleared. For tests.
void stdin_substitute(std::istream* in);

}  // namespace talvo
