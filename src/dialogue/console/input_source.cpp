#include "dialogue/console/input_source.h"

#include "dialogue/console/dialogue_files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"
#include "dialogue/io_state.h"

namespace talvo {

IO_INPUT_SOURCE& io_input_source() {
  static IO_INPUT_SOURCE source;
  return source;
}

void io_close_input_macro(int32_t& status) {
  if (io_input_source().close_inmacro)
    io_input_source().close_inmacro(status);
  else
    io_state().INPUT_MACRO = false;
}

bool macro_file_answers() {
  const IO_STATE& s = io_state();
  // A macro opened by "-mac" before "-com" keeps its unit but is not read:
  // it still counts as running, so that no second macro is opened.
  return s.INPUT_MACRO && (!s.PLAIN_READ || unit_is_open(INPUT_MACRO_UNIT));
}

bool is_macro_end_marker(std::string_view line) {
  return line.substr(0, 25) == MACRO_END_MARKER || line.substr(0, 30) == MACRO_OLD_END_MARKER;
}

bool is_macro_default_answer(std::string_view line) { return trim_blanks(line) == MACRO_DEFAULT_ANSWER; }

void record_answer(std::string_view answer) {
  const std::string_view line = trim_blanks(answer);
  write_dialogue_file(RECORD_MACRO_UNIT, line.empty() ? std::string_view(MACRO_DEFAULT_ANSWER) : line, true);
}

}  // namespace talvo
