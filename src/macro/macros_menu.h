// The graphical "MACROS / LOG FILE" menu: record a macro, run it once, run
// it once per file of a numbered file series, open and close the log file.
// The window services come through the macro graphics binding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The menu loop; returns on "EXIT" or on a bad status other than the user
// escape.
void TVO_GUI_MACROS(int32_t& status);
// "CREATE MACRO": the name offered, default and result.
void TVO_OPEN_OUTMACRO(std::string& file_name, int32_t& status);
// "RUN MACRO".
void TVO_OPEN_INMACRO(std::string& file_name, int32_t& status);
// "RUN SEQUENCE": the first call asks for the macro and the series, every
// call (the first included) starts the macro for the next file.
void TVO_GUI_SEQUENCE(std::string& macro_name, int32_t& status);
// "OPEN LOG FILE".
void TVO_OPEN_LOG(int32_t& status);
// "HELP": the help text of the menu, in a message box or through the pager.
void TVO_MACROS_WELCOME_TEXT(bool graphical, int32_t& status);

namespace talvo {
// The help text of the menu: 75 lines.
const std::vector<std::string>& macros_help_text();
}  // namespace talvo
