// Text lines read with a bound. A line is read up to its end (LF, or CR LF)
// but never beyond the text-file line length, so that a file without line
// ends, or a device that never ends, can neither fill the memory nor hold
// the program; a line holding a NUL character is not text.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace talvo {

// The longest line, line end not counted, that a text file may hold.
inline constexpr std::size_t TEXT_LINE_LIMIT = 8192;

enum class line_result {
  line,      // a line was read (without its line end)
  end,       // the end of the file: nothing was read
  too_long,  // the line is longer than TEXT_LINE_LIMIT
  not_text,  // the line holds a NUL character
  error,     // the file could not be read
};

// A line that ends the reading of its file: the file is not read as text.
inline bool line_refused(line_result result) { return result != line_result::line && result != line_result::end; }

// Reads the next line of the file into line. After too_long or not_text the
// file stands somewhere inside that line: the caller reads no further.
line_result read_bounded_line(std::FILE* file, std::string& line);

// The warning for a refused line, which ends the reading of its file:
// "WARNING: Line <n> of the <kind> "<path>" is longer than 8192 characters
// or is not text: <outcome>".
std::string refused_line_warning(std::size_t line_number, std::string_view kind, std::string_view path,
                                 std::string_view outcome);

// The length of the line now being scanned by a reader that takes its file
// byte by byte (a header of keys and values): take() is false once that
// line is longer than TEXT_LINE_LIMIT. A CR is not counted, so that CR LF
// line ends count as LF ones.
class line_length_guard {
 public:
  bool take(unsigned char c) {
    if (c == '\n') run_ = 0;
    else if (c != '\r') ++run_;
    return run_ <= TEXT_LINE_LIMIT;
  }

 private:
  std::size_t run_ = 0;
};

// Whether the file is a regular file, whose length is known and finite;
// a device, pipe or socket may give bytes for ever.
bool regular_file(std::FILE* file);

}  // namespace talvo
