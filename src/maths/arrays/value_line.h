// A console line of the array routines: a text followed by an integer
// right-aligned in width characters, as they report a size they refuse.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"

namespace talvo {

inline void write_value_line(const std::string& text, int64_t value, int width) {
  console_write(text + format_i(value, width), true);
}

}  // namespace talvo
