// The command-line arguments kept for the whole program, and the dialogue's
// own options: internal variables ("-SYM", "-IVAR" and the other typed
// forms), an input macro ("-mac") and plain reads of standard input ("-com").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The argument count kept by the entry, the program's name included.
void IO_ARGCOUNT(int& count);

// Argument number n (1 is the program's name); return code 0, or 1 for a
// number beyond the count (the text left as it was).
void IO_ARGTEXT(int number, int& return_code, std::string& text);

// The argument count (whole, also above the maximum) and arguments 1 to the
// smaller of count and maximum. Status 10001 for a maximum below 1.
void IO_GETARGS(int maximum, int& count, std::vector<std::string>& texts, int32_t& status);

// Reads and applies the dialogue options of arguments 2 to 30: the variables
// first, then the input source. A macro file that cannot be opened leaves
// status 11000.
void IO_MSET_OPTIONS(int32_t& status);

namespace talvo {

// Called by the program's entry with the arguments as the system hands them.
void set_program_arguments(int argc, const char* const* argv);

// For tests: the arguments as a list (the first is the program's name).
void set_program_arguments(const std::vector<std::string>& arguments);

}  // namespace talvo
