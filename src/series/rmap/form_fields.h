// The map forms hold descriptions and prompts in 60-character fields: a
// longer text shows its first 60 characters.
#pragma once

#include <string>
#include <string_view>

namespace talvo {

inline std::string form_field(std::string_view text) { return std::string(text.substr(0, 60)); }

}  // namespace talvo
