// Keyword menus: the user chooses one command word by typing it or any
// unambiguous leading part of it, in any case; "$" hands the rest of the
// answer to the operating system's command processor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Asks for a choice; value is the default in and the chosen command word out
// (upper case), or "null" after an operating-system command.
void IO_MENU(bool with_default, std::string_view prompt, int num_info, const std::vector<std::string>& info,
             int num_error, const std::vector<std::string>& error, int max_choices, int num_choices,
             const std::vector<std::string>& choices, std::string& value, int32_t& status);

// Matches an answer with the choices: result 0 found (full is the command
// word), -1 no match or a null command, -2 ambiguous (full is the first word
// that matched).
void IO_COMMAND(std::string_view answer, int max_choices, int num_choices, const std::vector<std::string>& choices,
                int& result, std::string& full, int32_t& status);

// Runs the command through the operating system's command processor and
// waits for it; result is the processor's return value.
void IO_SYSTEM(std::string_view command, int& result, int32_t& status);
void IO_SYSTEM_C(const std::string& command, int& result);
