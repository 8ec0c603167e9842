// The keyboard style editors: each reads a group of settings of the
// attribute store, asks for each setting at the console (or from a running
// input macro) with the current value as default, and writes the group
// back. Nothing is redrawn; the settings apply to the next graph or image.
// An escape leaves the status as the question set it, and the remaining
// questions and the write-back do nothing. A value the store refuses (a
// scale factor of 0) fails with the setter's code and changes nothing of
// that group; groups written before stay written.
#pragma once

#include <cstdint>

#include "graphics/system/attributes/attribute_store.h"

namespace talvo {

// What the editors keep from one call to the next, in the attribute store.
GS_EDITOR_MEMORY& gs_editor_memory();

}  // namespace talvo

// Texts: label, title and enumeration styles, the font and colour of all
// graph texts and lines, and the style of one annotation label.
void GS_INP_XLABELSTYLE(int32_t& status);
void GS_INP_YLABELSTYLE(int32_t& status);
void GS_INP_TITLESTYLE(int32_t& status);
void GS_INP_FONT(int32_t& status);
void GS_INP_ACOLOURS(int32_t& status);
void GS_INP_ENUMERATIONSTYLE(int32_t& status);
void GS_INP_ALABELSTYLES(int32_t& status);

// Lines: axes, grid lines and grid flags, the background, and the style of
// one arrow.
void GS_INP_AXESSTYLES(int32_t& status);
void GS_INP_GRIDSTYLE(int32_t& status);
void GS_INP_GRID(int32_t& status);
void GS_INP_BACKGROUND(int32_t& status);
void GS_INP_ARROWSTYLES(int32_t& status);

// The page: the gaps of the graph layout, the graph page position and the
// large tick positions of both axes (proposed over the data region of the
// graph drawn last when chosen by hand).
void GS_INP_LAYOUT(int32_t& status);
void GS_INP_GPP(int32_t& status);
void GS_INP_LTICKS(int32_t& status);

// One annotation label and the arrow of the same number.
void GS_INP_ALABELS(int32_t& status);

// The image colour table and its number of levels; the table is loaded at
// once.
void GS_INP_LUT(int32_t& status);
