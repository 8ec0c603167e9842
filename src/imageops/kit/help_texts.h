// The help texts of the display, colour-table and 1-D mask menus, and the
// one way all workbench help texts are shown: a message box in the
// fixed-pitch font in the graphics window, the typed-text pager otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Each does nothing unless the status is good, and leaves it as it is.
void TVO_DISPLAY_WELCOME_TEXT(bool graphical, int32_t& status);
void TVO_COLOURS_WELCOME_TEXT(bool graphical, int32_t& status);
void TVO_1DMASK_WELCOME_TEXT(bool graphical, int32_t& status);

namespace talvo {

// With graphical true the lines go to a message box in font 2 (while the
// window is open), the font in use before being restored afterwards;
// otherwise to the pager.
void show_help_text(bool graphical, const std::vector<std::string>& lines, int32_t& status);

const std::vector<std::string>& display_welcome_text();
const std::vector<std::string>& colours_welcome_text();
const std::vector<std::string>& one_d_mask_welcome_text();

}  // namespace talvo
