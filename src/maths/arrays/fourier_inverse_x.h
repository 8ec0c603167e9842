// Inverse real transform along x: each row's half spectrum
// [G(0), G(nx/2), Re G(1), Im G(1), ..., Re G(nx/2 - 1), Im G(nx/2 - 1)]
// becomes the nx reals x(n) = sum over k = 0 .. nx - 1 of
// G(k) exp(-2 pi i k n / nx), with G(nx - k) = conj G(k), unnormalised.
// The mirror of the forward transform along x: the pair bit reversal and the
// slot permutation first, then radix-8 synthesis passes with rising span and
// last a radix-4 synthesis or radix-2 pass.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Rows 0 .. size.y - 1 over their first size.x = nx reals (nx >= 2).
// natural_order false: the pairs arrive bit-reversed, as the forward
// transform leaves them with that flag. x_table: the exponential table for
// nx. The status is not tested on entry; 20025 when nx is not a power of two
// (nothing changed).
void MA_IHCLFFT(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, bool natural_order,
                const float* x_table, float* array, int32_t& status);

// One radix-8 synthesis pass with span len over a row of size.x reals
// holding nn / 8 groups of eight slots.
void MA_FFT_IRADIX8(int64_t len, int64_t nn, float* b0, float* b1, float* b2, float* b3, float* b4, float* b5,
                    float* b6, float* b7, const float* x_table, const talvo::DIM_RECORD& size);
// Radix-4 synthesis over the four quarters of q reals of a row.
void MA_FFT_IRADIX4(int64_t q, float* b0, float* b1, float* b2, float* b3);
