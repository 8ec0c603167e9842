// The read-out of a clicked position in the top-left corner of the page.
#pragma once

#include <cstdint>

// Writes " X = " and " Y = " with the two coordinates just under the top of
// the message region, over a cleared white box, and shows them at once.
void GS_XYCLICK(float x, float y, int32_t& status);
