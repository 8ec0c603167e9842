// Circular autocorrelation of a block through the packed Fourier transform.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Replaces the first nx x ny elements (size) of the array with
// r(sx, sy) = sum over x, y of d(x, y) d((x + sx) mod nx, (y + sy) mod ny),
// unnormalised, the zero lag at the block's first element; with centre true
// (and ny >= 2) the values are moved cyclically by nx/2 columns and ny/2
// rows, the zero lag then at element (nx/2 + 1, ny/2 + 1). rows: handed to
// the forward transform, the number of rows holding data (callers pass ny).
// The exponential tables are allocated for the call only. 20026 / 20025: ny /
// nx not a power of two (20025 also for nx = 1); 20001, 20002, 20049, 20050
// from the size check; 21002 when a table cannot be allocated; 20018 from
// the forward transform for a bad rows. On those the array is unchanged.
void MA_AUTOCORRELATION(bool centre, const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, int32_t rows,
                        float* array, int32_t& status);
