// The help text of the SAXS/GISAXS interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// In a message box in the fixed-width font when graphical, paged on the
// console otherwise; nothing under a bad status.
void TVO_SAXS_WELCOME_TEXT(bool graphical, int32_t& status);

namespace talvo {
const std::vector<std::string>& saxs_welcome_text();
}  // namespace talvo
