// The residual around a point given in data coordinates: the mean over the
// block of pixels from the one before the point's pixel to the one after
// it, cut to the region.
#pragma once

#include "dialogue/records.h"

namespace talvo {

// Mean of the residual (the memory's data) over the block
// around (x, y) (pixels of the current data and its region), and its value at the pixel that holds the point. A block
// with no pixel in the region (a point beyond the region's last column or
// row) takes the nearest pixel of the region instead. `inside` tells
// whether the point's own pixel lies in the region.
struct ResidualBlock {
  float mean = 0.0f;
  float centre = 0.0f;
  bool inside = false;
  bool empty = false;  // the block held no pixel of the region
};
ResidualBlock residual_block(const IMAGE_RECORD& data, const IMAGE_RECORD& memory, float x, float y,
                             int32_t& status);

}  // namespace talvo
