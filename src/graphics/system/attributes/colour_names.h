// Colour names and colour choice: a colour code from its name and back, a
// colour asked at the keyboard and a colour chosen from a menu in the
// graphics window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The code of a whole colour name in any case; found false (and the code
// unchanged) when no name matches.
void GS_GIVE_COLOUR(std::string_view name, bool& found, int32_t& code, int32_t& status);
// The name of a code 1 to 15; found false (and the name unchanged) for any
// other code.
void GS_GIVE_COLOURNAME(int32_t code, bool& found, std::string& name, int32_t& status);
// Asks for a colour at the keyboard (or from the input macro); any
// unambiguous abbreviation of a name is accepted.
void GS_INP_COLOUR(std::string_view prompt, bool with_default, int32_t& code, int32_t& status);
// A menu of the 15 colours in the graphics window under the title; the
// code changes only when a colour is chosen. The caller's menu boxes answer
// clicks again afterwards.
void GS_GUI_COLOUR(std::string_view title, bool unused, int32_t& code, int32_t& status);
