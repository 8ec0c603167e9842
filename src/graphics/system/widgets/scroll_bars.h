// Scroll bars: six buttons beside a list or a page of text (to one end, a
// page, a line, a line back, a page back, to the other end), the bar drawn
// last kept in the scroll-bar table, and the wait for a click on it.
#pragma once

#include <cstdint>

#include "graphics/system/attributes/attribute_store.h"

// Draws a bar in the page region (the unity transformation in force) and
// replaces the table; buttons are counted left to right or bottom to top. A
// bad region gives 140013 or 140014 and leaves the table as it was.
void GS_SCROLLBAR(const talvo::GS_REGION& region, bool vertical, int32_t& status);
// in_region: the page position lies inside or on the bar; code: the first
// button that holds it, edges included, else 0.
void GS_CAL_SCROLLBAR(float x, float y, bool& in_region, int32_t& code, int32_t& status);
// Waits for a click on the bar: type 3 with the button's code; in mode 2
// type 0 with code 0 and the position for any other click, and type 2 with
// code 0 for a repaint; mode 0 waits on through both. A window that can no
// longer be read ends the wait with status 139999.
void GS_INP_SCROLLBAR(int32_t mode, int32_t& type, int32_t& code, float& x, float& y, int32_t& status);
