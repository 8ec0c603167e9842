// Large lettering drawn as filled brush-stroke polygons instead of a text
// font, so that it looks the same in the window and in a PostScript file and
// can be stretched freely: one character at a pen position, scaled by a
// width and a height scale, after which the pen moves right by its advance.
#pragma once

#include <cstdint>
#include <string_view>

void GS_SET_CHAR_SCALING(float x_scale, float y_scale, int32_t& status);
void GS_INQ_CHAR_SCALING(float& x_scale, float& y_scale, int32_t& status);

// Fills the polygons of the character (a letter, a blank, "2" or "chi") in
// the current fill style with the pen at (x, y), the left end of the
// baseline, and moves x on by the character's advance. A character without
// a glyph writes a warning and leaves x where it was.
void GS_DRAW_CHARACTER(std::string_view character, float& x, float y, int32_t& status);
