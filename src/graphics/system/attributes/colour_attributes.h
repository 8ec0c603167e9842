// Colours of the graphics system: the colour-table style and colour scale
// bar placement, the definitions of the 15 colour codes with the colour-table
// index each is drawn with, and the page background.
#pragma once

#include <cstdint>

#include "graphics/system/attributes/attribute_store.h"

// The style from the page extent and the image colour range of the open
// window.
void GS_DEF_LUTSTYLE(int32_t& status);
void GS_INQLUTSTYLE(talvo::GS_LUT_STYLE& style, int32_t& status);
void GS_SET_LUTSTYLE(const talvo::GS_LUT_STYLE& style, int32_t& status);

// The red, green, blue triples of codes 1 to 15, then GS_CAL_COLOURS.
void GS_DEF_COLOURS(int32_t& status);
// The colour-table index of each code: the nearest entry of the current
// colour table for codes 1 to 12, entries 0 and 1 for codes 13 and 14, and
// the inverting index -1 for code 15.
void GS_CAL_COLOURS(int32_t& status);

void GS_INQ_BACKGROUND(bool& fill, int32_t& colour, int32_t& status);
void GS_SET_BACKGROUND(bool fill, int32_t colour, int32_t& status);

namespace talvo {

// The name of a colour code 1 to 15 ("" outside).
const char* gs_colour_name(int32_t code);

}  // namespace talvo
