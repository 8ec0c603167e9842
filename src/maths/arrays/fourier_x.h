// Fourier transform of real rows along x: each of the first rows of an array,
// n = 2^m reals, becomes its n/2 + 1 frequencies packed into the same reals,
// F(k) = sum over x of f(x) exp(+2 pi i k x / n), unnormalised:
// [F(0), F(n/2), Re F(1), Im F(1), ..., Re F(n/2 - 1), Im F(n/2 - 1)].
// A radix-2 or radix-4 first pass, radix-8 passes, then two permutations
// bring the result into order. Real data are transformed in place without
// forming complex input; every root of unity comes from the exponential table
// for length n (MA_EXPNT).
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Transforms rows 0 .. size.y - 1 (counted from 0, dim.x reals apart) over
// their first size.x = n reals. With natural_order false pair k (k >= 1)
// holds F(rev(k)), rev reversing the lowest m - 1 bits. The status is not
// tested on entry; 20025 when n is not a power of two (nothing changed).
void MA_FRCLFFT(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, bool natural_order,
                const float* table, float* array, int32_t& status);

// The passes. Each works in place on blocks of a row given by their starts.
// Radix-2: b0 <- b0 + b1, b1 <- b0 - b1 over h reals.
void MA_FFT_RADIX2(int64_t h, float* b0, float* b1);
// Radix-4 first pass over four blocks of q reals.
void MA_FFT_RADIX4(int64_t q, float* b0, float* b1, float* b2, float* b3);
// One radix-8 pass with span len over a row of size.x reals holding nn / 8
// groups of eight blocks, keeping the Hermitian in-place arrangement.
void MA_FFT_RADIX8(int64_t len, int64_t nn, float* b0, float* b1, float* b2, float* b3, float* b4, float* b5,
                   float* b6, float* b7, const float* table, const talvo::DIM_RECORD& size);
// Reverses the order of the odd positions between 2^j and 2^(j+1), j >= 2.
void MA_FFT_SLOTSWAP(const talvo::DIM_RECORD& size, float* row);
// Exchanges pair p with pair rev(p), rev reversing the lowest m - 1 bits.
void MA_FFT_BITREVERSE(const talvo::DIM_RECORD& size, int32_t m, float* row);
