// The five fixed texts of the main program, each shown in a message box of
// the graphics window or on the console through the pager.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Help of the top graphical menu.
void TVO_HELP_GUI_TEXT(bool graphical, int32_t& status);
// Keyboard help.
void TVO_HELP_TEXT(bool graphical, int32_t& status);
// Important changes between versions.
void TVO_CHANGES_TEXT(bool graphical, int32_t& status);
// The program name in large letters.
void TVO_NAME_LETTERS_TEXT(bool graphical, int32_t& status);
// Help of the VECTOR operations menu.
void TVO_VECTORS_WELCOME_TEXT(bool graphical, int32_t& status);

namespace talvo {

// The texts as stored: every line padded with blanks to the text's width.
const std::vector<std::string>& help_gui_text();
const std::vector<std::string>& help_text();
const std::vector<std::string>& changes_text();
const std::vector<std::string>& name_letters_text();
const std::vector<std::string>& vectors_welcome_text();

// Splits a text at its line ends and pads each line to the width.
std::vector<std::string> fixed_width_lines(std::string_view text, std::size_t width);

}  // namespace talvo
