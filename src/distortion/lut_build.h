// The distortion look-up table built from a distortion spline: for every
// pixel of the table's defined size, the 3 x 3 block of output pixels that
// its distorted area falls into and the share of each, in 255ths.
#pragma once

#include <cstdint>
#include <vector>

#include "distortion/distortion_types.h"

// Builds the table for data of the given dimensions and axis values. The
// table's defined size must lie inside its allocated size (110005, 110006),
// inside the data's dimensions and inside the spline's valid region. The
// defined flag is cleared first and set only after a complete build; the
// pixel sizes of the table are left alone.
void TVO_SDLUT(const talvo::DISTORTION_SPLINE& spline, int32_t data_x_dim, int32_t data_y_dim,
               const std::vector<float>& x_axis, const std::vector<float>& y_axis, talvo::DISTORTION_LUT& lut,
               int32_t& status);

// One step of an unsigned byte, wrapping (255 + 1 = 0, 0 - 1 = 255).
void TVO_BYTE_INCREMENT(uint8_t& byte);
void TVO_BYTE_DECREMENT(uint8_t& byte);

namespace talvo {

// The nine shares (summing to 1 for a pixel wholly inside its block) turned
// into nine fraction bytes that sum to 255 wherever the rounding allows.
void shares_to_fractions(const float shares[9], uint8_t fractions[9]);

// When the block's first column (then its first row) is empty, the block is
// moved on by one column (row) and the shift raised, up to +127.
void compact_block(uint8_t fractions[9], int8_t& x_shift, int8_t& y_shift);

}  // namespace talvo
