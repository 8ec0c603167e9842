// Top-hat box smoothing: the sum, or the mean, of the elements of a box
// placed on each element of a region, the box cut at the region's edges.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Writes the result for element (x, y) of the region to element (x, y) of
// the output; the rest of the output is unchanged. A box of wx x wy elements
// (1 <= wx <= nx, 1 <= wy <= ny) covers x - (wx - 1) / 2 ... x + wx / 2 and
// likewise in y. Values that are not finite (NaN, infinities) are left out:
// the result is the sum of the finite values inside the cut box, with average
// divided by their number, and a box without one gives NaN. A 1 x 1 box
// copies the region. Output dimensions that
// do not contain the region give 20009 / 20010; overlapping arrays give the
// result of separate ones.
void MA_TOPHATCON(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& region, const float* in_array,
                  int32_t wx, int32_t wy, bool average, const talvo::DIM_RECORD& out_dim, float* out_array,
                  int32_t& status);
