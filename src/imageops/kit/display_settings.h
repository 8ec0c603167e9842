// Small commands that change how the graphics system shows data: rotation
// and choice of the colour table, the page position of graphs, the aspect
// ratio, the display limits, and the axis scales of the current data.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void TVO_ROTATELUT(talvo::IMAGE_RECORD& data, int32_t& status);
void TVO_COLOURS(talvo::IMAGE_RECORD& data, int32_t& status);
void TVO_POSITION(int32_t& status);
void TVO_ASPECTRATIO(int32_t& status);
void TVO_DISPLAYLIMITS(int32_t& status);
void TVO_AXESSCALES(talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {
// The shift of a rotation item ("-100" ... "+100", "DEFAULT" undoing the
// total so far); 0 for any other text.
int32_t rotation_shift(std::string_view item, int32_t total);
}  // namespace talvo
