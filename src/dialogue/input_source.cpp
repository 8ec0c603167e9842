/*
 * Keeps the single input source, built at the first call, and recognises macro end lines.
 */
#include "dialogue/input_source.h"

namespace talvo {

IO_INPUT_SOURCE& io_input_source() {
  static IO_INPUT_SOURCE source;
  return source;
}

bool is_macro_end_marker(std::string_view line) {
  // Text after the compared 25 or 30 characters is ignored.
  return line.substr(0, 25) == MACRO_END_MARKER || line.substr(0, 30) == MACRO_OLD_END_MARKER;
}

}  // namespace talvo
