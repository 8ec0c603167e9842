// The store of a text setting of the file-series commands (a file name, an
// extension) in the key-value database.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/database.h"
#include "dialogue/messages.h"

namespace talvo {

// Stores the text without its trailing blanks under the key.
inline void store_text(std::string_view key, std::string_view text, int32_t& status) {
  const std::string_view trimmed = trim_blanks(text);
  int code = 0;
  IO_SET_KEYVALUE(key, static_cast<int>(trimmed.size()), trimmed, code, status);
}

}  // namespace talvo
