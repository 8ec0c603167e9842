// Printing: the current graphics drawn again into a PostScript file, and
// the switch between colour and grey PostScript.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

// Draws the kind of graphics that print_type names ("masked_image",
// "image", ...) for the data into a PostScript file. With graphical true
// the file is asked for in the window and closed after the page; with it
// false it is asked for at the console and stays open for further pages.
void TVO_PRINT(bool graphical, const std::string& print_type, talvo::IMAGE_RECORD& data, int32_t& status);

// Switches between colour and black-and-white PostScript.
void TVO_POSTSCRIPT(int32_t& status);
