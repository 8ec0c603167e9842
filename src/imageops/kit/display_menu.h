// The "DISPLAY" sub-menu: further views of the current data and their
// printing; and the "DISPLAY WAIT MENU" that holds a view on the screen.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

// Works on the current data and memory; print_type names what it drew last.
void TVO_DISPLAY(std::string& print_type, int32_t& status);

// Holds the graphics on the screen until "EXIT"; "PRINT" prints the data as
// print_type says into the PostScript file asked for at the console.
void TVO_CONTINUE(const std::string& print_type, talvo::IMAGE_RECORD& data, int32_t& status);
