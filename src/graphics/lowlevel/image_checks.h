// What the image outputs check beyond the image-record check: a region that
// starts inside the array, and data and mask arrays as large as the
// dimensions say, so no output reads outside them.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// 0 when the record can be drawn, else the class of the fault: 5 for x
// (region start, data too short), 6 for y.
int32_t pg_image_fault(const IMAGE_RECORD& image);

// The same for an array of x_dim by y_dim elements and a region given by its
// start and its counts.
bool pg_region_inside(int32_t x_dim, int32_t y_dim, int32_t x_start, int32_t y_start, int32_t nx, int32_t ny);

}  // namespace talvo
