// The pager: long texts a page at a time, with one-key commands to move
// about, jump to a line and search; and its page length and key reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sets the page length (status 10017 for a value below 1).
void IO_SET_NUMLINES(int lines, int32_t& status);

// Shows the first num_lines lines (status 10017 when negative).
void IO_TEXT(int num_lines, const std::vector<std::string>& lines, int32_t& status);

// Finds the search text (without its trailing blanks) in the lines, from the
// start line and character, forwards or backwards, optionally going round,
// with or without regard to case. The found line and character are set only
// when found.
void IO_SEARCH_TOKEN(int max_lines, int num_lines, const std::vector<std::string>& lines,
                     std::string_view search_text, int start_line, int start_char, bool forward, bool circular,
                     bool case_sensitive, bool& found, int& found_line, int& found_char, int32_t& status);

// One key read: the next line of standard input with its line end; count 0
// at the end of the input.
std::string IO_INPUT_KEY(int& count, int32_t& status);
void IO_GETKEY(int& count, std::string& buffer, int maximum, int32_t& status);

namespace talvo {
// For tests: the pager's settings for the run back to their start.
void pager_reset_for_tests();
}  // namespace talvo
