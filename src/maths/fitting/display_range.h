// Automatic display range of a region of an image.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Lower and upper display levels from up to nine sample boxes of the region
// (a centre box of about two fifths of the region, boxes on the diagonals
// near the centre of large regions and the four corners): each box gives
// max(minimum, mean - 3 sigma/s) to min(maximum, mean + 5 sigma/s) with
// s = max(1, |skewness|), and the result spans all of them. Elements that
// are not finite are left out; a region without a finite element leaves
// lower and upper as they were.
void MA_DIFZSCALE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array, float& lower,
                  float& upper, int32_t& status);
