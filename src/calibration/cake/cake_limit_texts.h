// The prompts and explanations with which both cake menus ask for the
// limits of the region by a click.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvo {

inline constexpr std::string_view CAKE_START_PROMPT = "STARTING AZIMUTH (CLICK HERE FOR 0.0)";
inline constexpr std::string_view CAKE_END_PROMPT = "END AZIMUTH (CLICK HERE FOR START + 360.0)";
inline constexpr std::string_view CAKE_INNER_PROMPT = "INNER LIMIT (CLICK HERE FOR BEAM CENTRE)";
inline constexpr std::string_view CAKE_OUTER_PROMPT = "CLICK TO DEFINE OUTER LIMIT";

const std::vector<std::string>& cake_start_info();
// The explanation of the end azimuth, whose last line says what a click
// in the prompt box takes.
std::vector<std::string> cake_end_info(std::string_view last_line);
// The explanation of the inner limit, whose first two lines name it.
std::vector<std::string> cake_inner_info(std::string_view first_line, std::string_view second_line);
const std::vector<std::string>& cake_outer_info();

}  // namespace talvo
