// Correction of an image through the distortion look-up table: every input
// pixel of the region of interest sends its intensity, split by its nine
// fractions, into the 3 x 3 block of output pixels that its shifts name.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/distortion_types.h"

// The correction of the current data into the memory, which must have the
// same dimensions. With graphical false the over-loaded value is asked for
// (and kept under "#OVERLOAD_VALUE") and a closing note is written. Only
// the part of the region of interest that the table defines is corrected.
// The memory's defined size and region become its whole array. An output
// pixel that takes a share of a bad input pixel (not finite, or the
// bad-value marker) is bad: the marker, and masked. The memory's mask is
// the current data's carried through the table: an output pixel that takes
// a share of a masked input pixel is masked, and no other (but the bad
// ones); it is in use when a pixel is masked or bad.
void TVO_CORR_FAST(bool graphical, const talvo::DISTORTION_LUT& lut, talvo::IMAGE_RECORD& current,
                   talvo::IMAGE_RECORD& memory, int32_t& status);

// The pixel loop: adds fraction x value (or 255 x value for a value at or
// above the overload value) of every input pixel of the input region to the
// output pixels of its block inside the output region. Input and output are
// arrays with rows of x_dim elements; the table has rows of lut_columns
// entries and must cover the input region.
void TVO_CORR_FAST_ROWS(int32_t lut_columns, int32_t lut_rows, const int8_t* x_shift, const int8_t* y_shift,
                        const uint8_t* fractions, float overload, int32_t x_dim, int32_t y_dim,
                        const talvo::REGION_RECORD& in_region, const float* input,
                        const talvo::REGION_RECORD& out_region, float* output);
