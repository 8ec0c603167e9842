// Direct edits of the current record: the value of one element, the region
// of interest by pixel limits, and the block copy that is not offered.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void TVO_PIXEL_VALUE(talvo::IMAGE_RECORD& current, int32_t& status);
// The region changes only when all four limits were given.
void TVO_PIXELREGION(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, talvo::REGION_RECORD& region,
                     int32_t& status);
void TVO_BLOCKCOPY(bool graphical, const talvo::IMAGE_RECORD& current, int32_t& status);
