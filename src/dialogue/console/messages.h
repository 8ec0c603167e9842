// Message output: every text the program writes for its user passes through
// these routines, to the console and, while the log is open, into the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One line without its trailing blanks; an all-blank text gives one blank.
void IO_WRITE(std::string_view text, int32_t& status);
// A prompt: the text without trailing blanks and without a line end.
void IO_WRITENA(std::string_view text, int32_t& status);
// One line to a text unit; a failed write is reported (status 11010). A
// line the log or the macro being recorded cannot take ends that file, with
// the file and the reason, and leaves the status as it was.
void IO_WRITE_FILE(int unit, std::string_view text, int32_t& status);
// Text without a line end to a text unit; the write is not checked, but
// for the log and the macro being recorded, as IO_WRITE_FILE.
void IO_WRITENA_FILE(int unit, std::string_view text, int32_t& status);

namespace talvo {
class text_unit_closer;
}

namespace talvo {

// The console stream itself: every console write of the program goes here.
void console_write(std::string_view text, bool end_line);

// One message line through IO_WRITE, for callers whose own status the
// write must not touch.
void say(std::string_view text);

// Closes a written text unit (through its closer); a file that did not
// reach the disk whole is reported as IO_WRITE_FILE reports a failed line
// (status 11010), unless the status already tells of a failure. False
// when the file was not written whole (a replaced file then stays as it
// was).
bool close_text_output(text_unit_closer& closer, int32_t& status);

// The text without trailing blanks (blank only; NUL and control characters stay).
std::string_view trim_blanks(std::string_view text);

// While it lives, holds back the lines that IO_WRITE would write from this
// thread (prompts, IO_WRITENA, still go out at once), so that work done on
// several threads can have its messages written later by one thread in the
// order the work would have written them alone. Captures nest: the
// innermost one takes the lines.
class message_capture {
 public:
  message_capture();
  ~message_capture();
  message_capture(const message_capture&) = delete;
  message_capture& operator=(const message_capture&) = delete;

  // The lines held so far (as IO_WRITE would have written them), leaving
  // none held.
  std::vector<std::string> take();
  void hold(std::string_view line) { lines_.emplace_back(line); }

 private:
  std::vector<std::string> lines_;
  message_capture* outer_;
};

// Writes held lines through IO_WRITE, in their order.
void write_messages(const std::vector<std::string>& lines, int32_t& status);

}  // namespace talvo
