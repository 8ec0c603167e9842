/*
 * Sends message text to the console and the log, and other lines to numbered text units. IO_WRITE
 * first looks for a message_capture on its own thread: if there is one, the line is held there and
 * reaches neither console nor log until it is written again. A failed line ends the log or the
 * recorded macro without touching the status, while for other units IO_WRITE_FILE and
 * close_text_output report it there.
 */
#include "dialogue/console/messages.h"

#include <cstdio>
#include <string>
#include <utility>

#include "dialogue/console/dialogue_files.h"
#include "dialogue/io_state.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/outputs/text_output_failure.h"
#include "dialogue/files/text_units.h"

namespace talvo {

void console_write(std::string_view text, bool end_line) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
  // Without a line end, stdout may keep a prompt in its buffer, so it is flushed; the user would
  // otherwise face a silent wait.
  if (end_line)
    std::fputc('\n', stdout);
  else
    std::fflush(stdout);
}

namespace {

// The capture that takes this thread's message lines, if any.
thread_local message_capture* held_by = nullptr;

}  // namespace

message_capture::message_capture() : outer_(held_by) { held_by = this; }

// Puts back the capture that was active before, so nested ones must end in reverse order on the
// thread that made them. Lines not taken by then are lost.
message_capture::~message_capture() { held_by = outer_; }

std::vector<std::string> message_capture::take() { return std::exchange(lines_, {}); }

void write_messages(const std::vector<std::string>& lines, int32_t& status) {
  for (const std::string& line : lines) IO_WRITE(line, status);
}

// The result is a view into the caller's text and is valid only as long as that text is.
std::string_view trim_blanks(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

}  // namespace talvo

using namespace talvo;

void IO_WRITE(std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_WRITE V0.1 ")) return;
  std::string_view line = trim_blanks(text);
  if (line.empty()) line = " ";
  if (held_by != nullptr) return held_by->hold(line);
  console_write(line, true);
  write_dialogue_file(LOG_UNIT, line, true);
}

void IO_WRITENA(std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_WRITENA V0.1 ")) return;
  std::string_view line = trim_blanks(text);
  // Unlike in IO_WRITE, a blank text writes nothing here.
  if (line.empty()) return;
  console_write(line, false);
  if (io_state().LOG_OPEN) IO_WRITENA_FILE(LOG_UNIT, line, status);
}

namespace {

// The message of a text file whose lines did not all reach the disk (the
// file and the reason), or of a unit with no file, and the status of a
// failed write.
void text_output_failed(int unit, int code, int32_t& status) {
  if (code == UNIT_NOT_OPEN)
    say("WARNING: Text unit " + std::to_string(unit) + " has no file open: the line is not written");
  else
    report_text_output_failure(unit);
  status_fail(status, IO_BASE + 1010, "Subroutine IO_WRITE_FILE V0.3 ");
}

}  // namespace

void IO_WRITE_FILE(int unit, std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_WRITE_FILE V0.3 ")) return;
  std::string_view line = trim_blanks(text);
  if (line.empty()) line = " ";
  if (is_dialogue_file(unit)) return write_dialogue_file(unit, line, true);
  int code = unit_write(unit, line, true);
  if (code != UNIT_OK) text_output_failed(unit, code, status);
}

void IO_WRITENA_FILE(int unit, std::string_view text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_WRITENA_FILE V0.1 ")) return;
  std::string_view line = trim_blanks(text);
  if (line.empty()) return;
  if (is_dialogue_file(unit)) return write_dialogue_file(unit, line, false);
  unit_write(unit, line, false);
}

namespace talvo {

bool close_text_output(text_unit_closer& closer, int32_t& status) {
  const int code = closer.close();
  if (code == UNIT_OK) return true;
  // A status that is already bad keeps its number and no second message is written, but the result
  // is false all the same.
  if (status == STATUS_GOOD) text_output_failed(closer.unit(), code, status);
  return false;
}

void say(std::string_view text) {
  int32_t s = STATUS_GOOD;
  IO_WRITE(text, s);
}

}  // namespace talvo
