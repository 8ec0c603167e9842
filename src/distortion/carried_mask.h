// The mask of a distortion correction's output, carried from its input
// through the re-binning: an output element that takes a share of a masked
// input element is masked, as one that takes a share of a bad input element
// is bad, so that nothing under the input's mask reaches an unmasked
// element of the corrected image. The values themselves are re-binned as
// without a mask, the masked elements' values included: the corrected image
// reads the same whether its mask is in use or not.
//
// A correction starts the output's mask first (start_carried_mask), which
// puts it in use only when something is masked. Each method then masks the
// elements that each masked element has reached, as it re-bins: the
// rectangle and triangle methods after each row, the look-up table after
// its pixel loop, a row with nothing masked passing with one scan of its
// mask bytes. Where nothing is masked the correction costs one scan of the
// mask bytes, and none without a mask in use.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// The output's mask before a correction of the region of the input: when
// the input's mask is in use and masks an element of the region, a clear
// mask over the whole of the output's array, in use; otherwise none in use.
// Any flags the output held before (another image's mask) are gone.
void start_carried_mask(const IMAGE_RECORD& input, const REGION_RECORD& region, IMAGE_RECORD& output);

// The input's mask from column 1 of row y, when the output carries it (both
// masks in use) and an element of columns xs to xe of the row is masked;
// otherwise null.
const uint8_t* carried_mask_row(const IMAGE_RECORD& input, const IMAGE_RECORD& output, int32_t y, int32_t xs,
                                int32_t xe);

// The first masked element among columns x to xe of a row's mask (counted
// from column 1), or xe + 1 when none is; the unmasked stretches between
// a row's masked elements are passed eight elements at a time.
int32_t next_masked(const uint8_t* mask_row, int32_t x, int32_t xe);

// Masks the output elements of columns c0 to c1 of rows r0 to r1, which lie
// inside its array (an empty range masks nothing).
void mask_block(IMAGE_RECORD& output, int32_t c0, int32_t c1, int32_t r0, int32_t r1);

}  // namespace talvo
