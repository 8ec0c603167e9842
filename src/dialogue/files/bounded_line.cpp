/*
 * Takes text one byte at a time, so that the length and NUL checks come before a character is
 * stored, and words the warning for a line that was refused.
 */
#include "dialogue/files/bounded_line.h"

#include <sys/stat.h>

namespace talvo {

line_result read_bounded_line(std::FILE* file, std::string& line) {
  line.clear();
  if (file == nullptr) return line_result::error;
  int c = std::getc(file);
  if (c == EOF) return std::ferror(file) ? line_result::error : line_result::end;
  for (; c != EOF && c != '\n'; c = std::getc(file)) {
    // A CR ends the line only before LF or at the end of the file; elsewhere the byte after it is
    // put back and the CR stays in the text.
    if (c == '\r') {
      const int next = std::getc(file);
      if (next == '\n' || next == EOF) break;
      std::ungetc(next, file);
    }
    if (c == '\0') return line_result::not_text;
    // Tested before the push: a line of exactly 8192 characters still passes.
    if (line.size() == TEXT_LINE_LIMIT) return line_result::too_long;
    line.push_back(static_cast<char>(c));
  }
  if (c == EOF && std::ferror(file)) return line_result::error;
  return line_result::line;
}

std::string refused_line_warning(std::size_t line_number, std::string_view kind, std::string_view path,
                                 std::string_view outcome) {
  return "WARNING: Line " + std::to_string(line_number) + " of the " + std::string(kind) + " \"" +
         std::string(path) + "\" is longer than " + std::to_string(TEXT_LINE_LIMIT) +
         " characters or is not text: " + std::string(outcome);
}

bool regular_file(std::FILE* file) {
  struct stat info {};
  return file != nullptr && fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace talvo
