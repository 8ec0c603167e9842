// The welcome and help text of the reciprocal-space mapping menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// In a message box in the fixed-pitch font when gui is true, else paged on
// the console.
void TVO_RECIPROCAL_WELCOME_TEXT(bool gui, int32_t& status);

namespace talvo {
const std::vector<std::string>& reciprocal_welcome_text();
}  // namespace talvo
