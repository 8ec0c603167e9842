// Convolution of a region with a small kernel of weights.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// out(x, y) = sum over the kernel's used kx x ky elements of
// K(c, r) * in(x - (kx - 1) / 2 + c - 1, y - (ky - 1) / 2 + r - 1), counting
// only input elements inside the region; the kernel is neither flipped nor
// normalised. Only the output's region is written. Output dimensions that
// do not contain the region give 20009 / 20010; overlapping arrays give the
// result of separate ones.
void MA_SCONVOLUTION(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& region, const float* in_array,
                     const talvo::DIM_RECORD& kernel_dim, const talvo::DIM_RECORD& kernel_size, const float* kernel,
                     const talvo::DIM_RECORD& out_dim, float* out_array, int32_t& status);
