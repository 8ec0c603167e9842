// The "FILTER" and "GEOMETRIC" sub-menus of the image processing interface.
// Their operations write the memory; after one has succeeded the menu
// exchanges current data and memory, so that the result is on display and
// the data as they were stay in the memory ("EXCHANGE" swaps back). The
// records are read afresh from the record pointers at every pass.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// Reverses the region left to right and/or top to bottom, with its mask and
// its variances when present, in place.
void flip_region(bool left_right, bool top_bottom, IMAGE_RECORD& image, int32_t& status);

}  // namespace talvo

void TVO_GUI_FILTER(int32_t& status);
void TVO_GUI_GEOMETRIC(int32_t& status);
