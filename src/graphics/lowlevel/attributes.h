// Output attributes: colours, line type and width, markers, and the text
// font, height, angle and alignment.
#pragma once

#include <cstdint>
#include <string_view>

void PG_LINECOLOUR(int32_t index, int32_t& status);
void PG_LINESTYLE(int32_t type, int32_t& status);
void PG_LINEWIDTH(float scale, int32_t& status);
void PG_MARKERCOLOUR(int32_t index, int32_t& status);
void PG_MARKERTYPE(int32_t type, int32_t& status);
void PG_MARKERSCALE(float scale, int32_t& status);
void PG_MARKERWIDTH(float scale, int32_t& status);
void PG_FILLCOLOUR(int32_t index, int32_t& status);
void PG_TEXTCOLOUR(int32_t index, int32_t& status);
void PG_TEXTFONT(int32_t font, int32_t& status);
void PG_TEXTHEIGHT(float height, int32_t& status);
void PG_TEXTANGLE(float degrees, int32_t& status);
void PG_TEXTALIGNMENT(int32_t horizontal, int32_t vertical, int32_t& status);
void PG_INQ_TEXTFONT(int32_t& font, int32_t& status);
void PG_INQ_TEXTWIDTH(int32_t n, std::string_view text, float& width, int32_t& status);

namespace talvo {

// The width in page units of the text, trailing blanks left out, as the
// active workstations draw it with the current text attributes: the window
// font's own extents while the window is active (or nothing is), the
// PostScript font's widths while only the PostScript file is active.
float pg_drawn_text_width(std::string_view text, int32_t& status);

// The room, in page units, that a text of that page height (trailing blanks
// left out) takes in the current font on every active workstation: its
// width and the height of its cell. The window gives what it takes at the
// window's present size, the PostScript file what the printed font takes.
// Layouts made with it fit on every active workstation at once.
void pg_text_room(std::string_view text, float page_height, float& width, float& cell, int32_t& status);

}  // namespace talvo
