// Stand-ins for the routines of the graphics system that the start-up, the
// shut-down and the text pages call. Each writes that the graphics system is
// not available in this version; opening the window then fails as it does
// on a machine without a display, and the run goes on at the keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo::interim {

// Fails with status 132001, as when no window can be opened.
void GS_OPEN_GRAPHICS(bool position_given, int32_t x, int32_t y, int32_t width, int32_t height, int32_t& status);
void GS_CLOSE_GRAPHICS(int32_t& status);
void GS_SET_GPP(float x_min, float y_min, float x_max, float y_max, int32_t& status);
// The image display region.
void GS_SET_IDR(float x_min, float y_min, float x_max, float y_max, int32_t& status);
// The data region of the graph drawn last and the graph page position: the
// unit square until the graphics system keeps them.
void GS_INQ_DDDR(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void GS_INQ_GPP(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
// The form returns without a change (return code 0).
void GS_FORM_SIZES(int32_t& return_code, int32_t& status);
void TVO_DRAW_BANNER(std::string_view version, bool graphical, int32_t& status);
// A message box with a fixed-width text.
void GS_MESSAGE(const std::vector<std::string>& lines, int32_t& status);

}  // namespace talvo::interim
