#include "dialogue/console/input_source.h"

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

bool is_macro_end_marker(std::string_view line) {
  return line.substr(0, 25) == MACRO_END_MARKER || line.substr(0, 30) == MACRO_OLD_END_MARKER;
}

}  // namespace talvo
