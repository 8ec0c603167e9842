// "ZOOM IN": a smaller region of interest of the data on display, chosen
// with two clicks on an image or a range on a graph.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// The new region of interest of the record; escaping from the clicks on an
// image leaves it unchanged with a good status.
void TVO_ZOOMIN(talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {
// The region between two clicked data positions on an image of the
// record: ordered, within the defined size, and at least the last two
// columns (rows) when both clicks lie beyond them.
REGION_RECORD zoom_region(const IMAGE_RECORD& data, float x1, float y1, float x2, float y2);
}  // namespace talvo
