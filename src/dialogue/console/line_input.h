// Line input: the single road by which an answer reaches any prompt. A new
// line comes from standard input ("-com"), the input macro or the keyboard;
// answers are handed out token by token or as the rest of the line, after
// the macro language's translation when the caller asks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes the prompt without a line end and reads one line of standard input
// (at most 256 characters kept). Count -1 at the end of the input.
void IO_PROMPT_READLINE(std::string_view prompt, int& count, std::string& buffer);

// Reads one line into the current line of the dialogue state, with the
// prompt lines (the last one is where the answer is typed). Status good, the
// user escape (an answer beginning with two backslashes, or the end of the
// input), 0x80000002 (the input macro ended at a graphical menu or in
// sequence mode) or the status of a failed macro statement.
void IO_READ(int num_lines, const std::vector<std::string>& lines, int32_t& status);

// The first token of the text at or after (1-based) start.
void IO_TOKEN(std::string_view text, int start, bool& found, std::string& token, int& end_pos, int32_t& status);

// The next token of the current line (132 characters at most); end_pos 0 for
// an empty answer.
void IO_INPUT_TOKEN(bool translate, int num_lines, const std::vector<std::string>& lines, int& end_pos,
                    std::string& token, int32_t& status);

// The unread rest of the current line; length 1 and a blank text for an
// empty answer (0 after a translation of an empty answer).
void IO_INPUT_LINE(bool translate, int num_lines, const std::vector<std::string>& lines, int& length,
                   std::string& text, int32_t& status);

namespace talvo {
// The width of a prompt line on the console: a longer line is cut.
inline constexpr std::size_t PROMPT_LINE_WIDTH = 80;
}  // namespace talvo

// Composes the prompt lines (one to four, 80 characters) from the prompt and
// its optional range and default parts; the last line ends with the colon.
void IO_OUTPROMPT(std::string_view prompt, bool show_range, std::string_view range_text, bool show_default,
                  std::string_view default_text, int& num_lines, std::vector<std::string>& lines,
                  int32_t& status);

// The quote rule, applied at a quote at (1-based) position of the text: two
// quotes in a row inside a quoted part stand for one quote.
void IO_QUOTESCAN(int length, std::string_view text, int position, bool& doubled, bool& in_quote);

// A text in single quotes is replaced by its inside ('' stands for ').
void IO_QUOTEDSTRING(int& length, std::string& text, int32_t& status);
