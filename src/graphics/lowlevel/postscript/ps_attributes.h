// The attribute lines of the PostScript file: colours, line and marker
// styles and sizes, and the text font, height, alignment and angle.
#pragma once

#include <cstdint>

void PG_PS_LINECOLOUR(float red, float green, float blue, int32_t& status);
void PG_PS_FILLCOLOUR(float red, float green, float blue, int32_t& status);
void PG_PS_MARKERCOLOUR(float red, float green, float blue, int32_t& status);
void PG_PS_TEXTCOLOUR(float red, float green, float blue, int32_t& status);
void PG_PS_LINESTYLE(int32_t type, int32_t& status);
void PG_PS_LINEWIDTH(float scale, int32_t& status);
void PG_PS_MARKERTYPE(int32_t type, int32_t& status);
void PG_PS_MARKERSCALE(float scale, int32_t& status);
void PG_PS_MARKERWIDTH(float scale, int32_t& status);
void PG_PS_TEXTFONT(int32_t font, int32_t& status);
void PG_PS_TEXTHEIGHT(float height, int32_t& status);
void PG_PS_TEXTALIGNMENT(int32_t horizontal, int32_t vertical, int32_t& status);
void PG_PS_TEXTANGLE(float degrees, int32_t& status);
