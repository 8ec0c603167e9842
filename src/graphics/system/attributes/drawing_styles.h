// Line, fill, marker and text styles set with the graphics system's colour
// codes, and the page background.
#pragma once

#include <cstdint>

// Line type (1 solid, 2 dashed, 3 dotted, 4 dot-dash), width and colour
// code: a width not above 0 gives 140021, a colour below 0 140017.
void GS_LINESTYLE(int32_t type, float width, int32_t colour, int32_t& status);
// Fill type 0 to 4 (every type fills solid) and colour code; anything else
// writes a console line and gives 140017.
void GS_FILLSTYLE(int32_t type, int32_t colour, int32_t& status);
// Marker type, scale and colour code: a scale not above 0 gives 140021, a
// colour below 0 140017.
void GS_MARKERSTYLE(int32_t type, float scale, int32_t colour, int32_t& status);
// Font, colour code, height (page units), alignment and the up vector of
// the text; the expansion, spacing and precision are accepted and have no
// effect. A height not above 0 gives 140021 with a console line.
void GS_TEXTSTYLE(int32_t font, int32_t colour, float height, float expansion, float spacing, int32_t precision,
                  int32_t horizontal, int32_t vertical, float up_x, float up_y, int32_t& status);
// Clears the page and fills it with the background colour, when the
// low-level graphics are open and the background fill is on.
void GS_BACKGROUND(int32_t& status);

namespace talvo {
// The colour-table index a colour code is drawn with. Codes outside 1 to 15
// have no entry in the table: they draw with the index of code 1.
int32_t gs_colour_index(int32_t colour);
}  // namespace talvo
