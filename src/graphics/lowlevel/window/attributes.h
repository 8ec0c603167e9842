// Drawing attributes of the graphics window: colours, widths and styles of
// lines and markers, the fill colour and the text settings.
#pragma once

#include <cstdint>

void PG_X11_LINECOLOUR(int32_t index, int32_t& code);
void PG_X11_MARKERCOLOUR(int32_t index, int32_t& code);
void PG_X11_FILLCOLOUR(int32_t index, int32_t& code);
void PG_X11_TEXTCOLOUR(int32_t index, int32_t& code);
void PG_X11_LINEWIDTH(float factor, int32_t& code);
void PG_X11_MARKERWIDTH(float factor, int32_t& code);
void PG_X11_LINESTYLE(int32_t style, int32_t& code);
void PG_X11_MARKERTYPE(int32_t type, int32_t& code);
void PG_X11_TEXTFONT(int32_t font, int32_t& code);
void PG_X11_MARKERSCALE(float scale, int32_t& code);
void PG_X11_TEXTHEIGHT(float height, int32_t& code);
void PG_X11_TEXTANGLE(float radians, int32_t& code);
void PG_X11_TEXTALIGNMENT(int32_t horizontal, int32_t vertical, int32_t& code);

namespace talvo {

// Selects the line pen: the stock black pen for a thin solid line in colour
// 1, otherwise a pen of the pen style, trunc(width factor) pixels wide, in
// the line colour.
void x11_apply_line_pen_rule();

// Selects the brush of the stored fill colour, and sets the surface's text
// alignment from the stored one: a new surface takes the settings in force.
void x11_select_fill_brush();
void x11_apply_text_alignment();

// World to pixel scales and offsets from the stored data window, viewport
// and page scale.
void x11_compute_transform();

// The transformation, the pens' widths, the fill, the text's colour and
// alignment, the clip and the font made to follow the page scale and
// origin now, for a surface of a new size or a page drawn again in a frame
// of its own: text drawn then is placed and sized as on a page drawn
// afresh at that scale.
void x11_follow_page_scale();

// Chooses the font for the text height and angle when a choice is needed.
void x11_choose_font();

}  // namespace talvo
