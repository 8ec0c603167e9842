// Growing the masked area of an image's mask by whole cycles.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// In each of the cycles, every element of the image's region that is masked
// or has a masked neighbour to its left, right, below or above becomes
// masked (-1), all others unmasked (0). Neighbours are looked up as far as
// the array's first element and the defined size, not only in the region;
// elements outside the region are never changed. The work mask, with first
// dimension work_dim_x, must hold the region's last column and row (else
// 20037 / 20038).
void MA_MASKGROW(int32_t work_dim_x, int32_t work_dim_y, int32_t cycles, talvo::IMAGE_RECORD& image,
                 uint8_t* work_mask, int32_t& status);
