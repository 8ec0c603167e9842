// The typed questions of the keyboard style editors: one setting asked at
// the console (or read from a running input macro) with its current value
// as default. Each does nothing once the status is bad, so the questions
// after an escape are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvo {

using StyleHelp = std::vector<std::string>;

inline const StyleHelp LINE_TYPE_HELP = {"1 = solid, 2 = dashed, 3 = dotted, 4 = dot-dash"};
inline constexpr std::string_view INTEGER_IN_RANGE = "Enter a valid integer within given range";
inline constexpr std::string_view REAL_IN_RANGE = "Enter a valid real within given range";
inline constexpr std::string_view REAL_NUMBER = "Enter a valid real number";

void gs_ask_yes_no(std::string_view prompt, const StyleHelp& help, bool& value, int32_t& status,
                   std::string_view error = "Enter YES or NO");
void gs_ask_integer(std::string_view prompt, int32_t lower, int32_t upper, const StyleHelp& help, int32_t& value,
                    int32_t& status, std::string_view error = INTEGER_IN_RANGE);
void gs_ask_real(std::string_view prompt, float lower, float upper, const StyleHelp& help, float& value,
                 int32_t& status, std::string_view error = REAL_IN_RANGE);
// A real with no limits.
void gs_ask_any_real(std::string_view prompt, const StyleHelp& help, float& value, int32_t& status,
                     std::string_view error);
// A colour by name, the current colour's name as default.
void gs_ask_colour(std::string_view prompt, int32_t& code, int32_t& status);

}  // namespace talvo
