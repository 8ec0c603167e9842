// A help text of fixed-width lines: in a message box in the fixed-pitch
// font while the graphics window is in use, else paged on the console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo {

void show_help_text(bool gui, const std::vector<std::string>& text, int32_t& status);

}  // namespace talvo
