// The graphics options of the command line: a landscape window, the colour
// indices handed to the window, and printing of forms and menus.
#pragma once

#include <cstdint>

// Reads arguments 2 to 20, in any case: "LANDSCAPE" or "LAND" (with or
// without "-" or "+"), "-COLOURS<n>" or "-COL<n>" (n raised to 16 and
// lowered to 256), "-DFORM" and "-DMENU". Other arguments are left to the
// rest of the program.
void GS_MSET_OPTIONS(int32_t& status);

// The store to the landscape layout: window format, graph page position,
// key, message, graphical-interface and menu regions.
void GS_MSET_LANDSCAPE(int32_t& status);
