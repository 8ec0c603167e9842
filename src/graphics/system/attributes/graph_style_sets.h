// Changes of many graph styles at once: publication quality, one colour and
// one font for every graph item.
#pragma once

#include <cstdint>

// Font 1 everywhere, line widths 2.0 of axes, key frame, curve lines, error
// boxes and arrows, and marker line width 2.
void GS_MSET_PUBLICATION(int32_t& status);
// The colour code, unchecked, into every line, marker and text of a graph;
// background, mask, image and menu colours stay.
void GS_MSET_COLOURS(int32_t colour, int32_t& status);
// The font number, unchecked, into every graph text.
void GS_MSET_FONT(int32_t font, int32_t& status);
