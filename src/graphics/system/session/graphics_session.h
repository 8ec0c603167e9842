// The graphics session: opening the low-level graphics with the graphics
// window (workstation 1) and the defaults of the attribute store, showing
// what was drawn, and closing.
#pragma once

#include <cstdint>

namespace talvo {

// The workstations of the graphics system.
inline constexpr int32_t GS_WINDOW_WORKSTATION = 1;
inline constexpr int32_t GS_POSTSCRIPT_WORKSTATION = 2;

// The program's image arrays are x_dimension by y_dimension: room is made
// ready, in the background, for the window's copy of an image of that size,
// so that the first display does not wait for fresh memory. Nothing
// without a window.
void gs_prepare_image_copies(int32_t x_dimension, int32_t y_dimension);

}  // namespace talvo

// Opens the graphics: the store's defaults and the command-line options, the
// low-level graphics, and the window, at the given position and size (screen
// pixels) when position_given is true, else portrait or landscape as the
// options chose; then the defaults that follow the window's page extent. A
// window that cannot be opened leaves the status of the low-level graphics
// (132001) and the low-level graphics closed.
void GS_OPEN_GRAPHICS(bool position_given, int32_t x, int32_t y, int32_t width, int32_t height, int32_t& status);

// The first half of the opening: colour indices, defaults, options and the
// low-level graphics, without a window.
void GS_OPEN_NOTERM(int32_t& status);

// Every attribute of the store that does not need the window to its default,
// and the print flags of forms and menus off.
void GS_DEF_GRAPHICS(int32_t& status);

// Shows in the window what was drawn; nothing while the graphics are closed.
void GS_UPDATE(int32_t& status);

// Closes the window, ends an open PostScript file and closes the low-level
// graphics; nothing while they are closed.
void GS_CLOSE_GRAPHICS(int32_t& status);
