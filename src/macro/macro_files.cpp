#include "macro/macro_files.h"

#include <string_view>
#include <vector>

#include "dialogue/console/dialogue_files.h"
#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "macro/macro_state.h"

namespace talvo {

namespace {

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Opens a dialogue file, asking for its name when asked to (a file that
// cannot be written is named as what, with the reason); false after status
// 11000, or after an escape from the name question, which is passed on as
// it came.
bool open_file(bool prompt, std::string_view mode, int unit, std::string_view what, std::string& file_name,
               int32_t& status, std::string_view position) {
  int code = 1;
  open_text_file(prompt, mode, unit, file_name, what, code, status);
  if (code == 0 && status == STATUS_GOOD) return true;
  if (status == STATUS_USER_ESCAPE || status == STATUS_NO_RESPONSE) return false;
  status = STATUS_GOOD;
  status_fail(status, IO_BASE + 1000, position);
  return false;
}

}  // namespace
}  // namespace talvo

using namespace talvo;

void IO_OPEN_INMACRO(bool prompt, std::string& file_name, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_OPEN_INMACRO V0.4 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!prompt && blank(file_name)) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  IO_STATE& s = io_state();
  // Standard input read under "-com" is no macro file: a macro named there
  // runs from its file, and the plain reads go on when it ends.
  const bool from_plain_reads = s.INPUT_MACRO && !macro_file_answers();
  if (macro_file_answers()) {
    // Macros do not nest: the running macro's next line is taken as the name
    // and nothing is opened.
    std::string name;
    IO_INPSTRING(false, "FILE NAME", 1, {"Enter name of the macro file"}, 1, {"Enter valid file name"}, 1, name,
                 status);
    return;
  }
  if (!open_file(prompt, "READ", INPUT_MACRO_UNIT, "macro file", file_name, status, kPosition)) return;
  s.INPUT_MACRO = true;
  if (from_plain_reads) {
    s.PLAIN_READ = false;
    s.PLAIN_READ_AFTER_MACRO = true;
  }
  s.MACRO_LINE_COUNT = 0;
  s.DO_DEPTH = 0;
  s.IF_LEVEL = 0;
  s.IF_SKIPPING = false;
  s.IF_SKIP_LEVEL = -1;
  macro_forget_lines();
  IO_WRITE(" ", status);
  IO_WRITE("Running macro file: " + file_name, status);
}

void IO_INQ_INMACRO(bool& active, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INQ_INMACRO V0.1 ")) return;
  active = io_state().INPUT_MACRO;
}

void IO_CLOSE_INMACRO(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_CLOSE_INMACRO V0.2 ")) return;
  IO_STATE& s = io_state();
  if (!s.INPUT_MACRO) return;
  if (unit_is_open(INPUT_MACRO_UNIT)) unit_close(INPUT_MACRO_UNIT);
  s.INPUT_MACRO = false;
  if (s.PLAIN_READ_AFTER_MACRO) {
    // Back to the plain reads of "-com", which answer as a macro does.
    s.PLAIN_READ = true;
    s.INPUT_MACRO = true;
    s.PLAIN_READ_AFTER_MACRO = false;
  }
  macro_forget_lines();
  if (s.DO_DEPTH != 0) {
    IO_WRITE(" ", status);
    IO_WRITE("ERROR: There are " + format_i(s.DO_DEPTH, 3) + " open \"DO\" loops", status);
    IO_WRITE(" ", status);
  }
}

void IO_OPEN_OUTMACRO(bool graphical, bool prompt, std::string& file_name, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_OPEN_OUTMACRO V0.3 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!prompt && blank(file_name)) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  IO_STATE& s = io_state();
  if (s.RECORDING) {
    IO_WRITE("WARNING: Output macro file is already open, use \"STOP MACRO\" to close", status);
    IO_WRITE("         the file so that a new macro may be defined.", status);
    return;
  }
  if (!open_file(prompt, "LOG", RECORD_MACRO_UNIT, "macro file", file_name, status, kPosition)) return;
  // Each command is recorded as typed and then stepped back over to be
  // written whole, in a named pipe or the console's stream too.
  unit_keep_last_line(RECORD_MACRO_UNIT);
  s.RECORDING = true;
  // A line the file does not take ends the recording.
  for (const char* line : {graphical ? "%!*\\ BEGINNING OF GUI MACRO FILE" : "%!*\\ BEGINNING OF IO MACRO FILE",
                           "%!*\\", "%!*\\ This is a comment line", "%!*\\"})
    write_dialogue_file(RECORD_MACRO_UNIT, line, true);
}

void IO_CLOSE_OUTMACRO(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_CLOSE_OUTMACRO V0.2 ")) return;
  IO_STATE& s = io_state();
  if (!s.RECORDING) return;
  unit_backspace(RECORD_MACRO_UNIT);
  write_dialogue_file(RECORD_MACRO_UNIT, MACRO_END_MARKER, true);
  close_dialogue_file(RECORD_MACRO_UNIT);
}

void talvo::close_recorded_macro_at_exit(int32_t& status) {
  IO_STATE& s = io_state();
  if (!s.RECORDING) return;
  write_dialogue_file(RECORD_MACRO_UNIT, MACRO_END_MARKER, true);
  close_dialogue_file(RECORD_MACRO_UNIT);
}

void IO_OPEN_LOGFILE(bool prompt, std::string& file_name, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_OPEN_LOGFILE V0.2 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!prompt && blank(file_name)) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  IO_STATE& s = io_state();
  if (s.LOG_OPEN) return;
  if (!open_file(prompt, "LOG", LOG_UNIT, "log file", file_name, status, kPosition)) return;
  s.LOG_OPEN = true;
}

void IO_CLOSE_LOGFILE(int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_CLOSE_LOGFILE V0.1 ")) return;
  IO_STATE& s = io_state();
  if (!s.LOG_OPEN) return;
  close_dialogue_file(LOG_UNIT);
}
