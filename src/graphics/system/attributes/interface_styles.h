// Styles of the graphical interface (menus and message boxes) and the
// PostScript output settings.
#pragma once

#include <array>
#include <cstdint>

void GS_DEF_MENUSTYLE(int32_t& status);
// Outline and fill colour of the menu region, of the item buttons, text
// colour and font of the title lines, and of the items.
void GS_INQ_MENUSTYLE(std::array<int32_t, 8>& style, int32_t& status);

void GS_DEF_MENULAYOUT(int32_t& status);
void GS_INQ_MENULAYOUT(int32_t& fill_order, int32_t& columns, int32_t& title_characters,
                       int32_t& item_characters, int32_t& status);
// Fill order 0 or 1, the other three at least 1 (else 140017).
void GS_SET_MENULAYOUT(int32_t fill_order, int32_t columns, int32_t title_characters,
                       int32_t item_characters, int32_t& status);

void GS_DEF_MESSAGESTYLE(int32_t& status);
void GS_INQ_MESSAGESTYLE(int32_t& frame_colour, int32_t& background_colour, int32_t& panel_colour,
                         int32_t& font, int32_t& text_colour, bool& auto_size, float& text_height,
                         float& expansion, float& spacing, float& pitch, int32_t& status);

// Colour (true) or grey (false) PostScript; the two further arguments of the
// inquiry come back 0, those of the setter are not used.
void GS_DEF_POSTSCRIPT(int32_t& status);
void GS_INQ_POSTSCRIPT(bool& colour, int32_t& unused_1, int32_t& unused_2, int32_t& status);
void GS_SET_POSTSCRIPT(bool colour, int32_t unused_1, int32_t unused_2, int32_t& status);

// Whether a PostScript file is open.
void GS_DEF_PSFILE(int32_t& status);
void GS_INQ_PSFILE(bool& open, int32_t& status);
void GS_SET_PSFILE(bool open, int32_t& status);
