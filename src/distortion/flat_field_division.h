// Division of an image by a flat-field image. A dead element of the flat
// field (zero, or not a finite number) gives no usable quotient: it must not
// end the correction, so the image element is marked bad instead and left
// out of later work through the image's mask.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// data = data / flat over the region (MA_RDIVIDE); a zero divisor does not
// fail the status, its element is left for mark_dead_flat_field.
void divide_by_flat_field(const IMAGE_RECORD& flat, const REGION_RECORD& region, IMAGE_RECORD& data,
                          int32_t& status);

// Sets every element of the region whose flat-field value is zero or not
// finite to the bad-value marker (MA_DIVIDE_BY_ZERO) and masks it where the
// data have a mask; with make_mask, data without a mask are given one (all
// clear) when such an element is found. Called after any scaling, so that
// the marker stays as it is. Returns the number of such elements.
int64_t mark_dead_flat_field(const IMAGE_RECORD& flat, const REGION_RECORD& region, bool make_mask,
                             IMAGE_RECORD& data);

}  // namespace talvo
