// Complex Fourier transform along y of every pair column of an array whose
// rows hold complex pairs (real, imaginary), as the transform along x leaves
// them: Z(v) = sum over y of z(y) exp(+2 pi i v y / ny), unnormalised, for
// pairs 0 .. size.x / 2 - 1 of rows 0 .. size.y - 1 at once. Radix-8
// decimation-in-frequency passes, a last radix-4 or radix-2 pass, then the
// rows are put into natural order; the passes stream over whole rows.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// With natural_order false only pair 0 is put into natural row order; pairs
// p >= 1 hold Z(rev(v)) in row v, rev reversing log2(ny) bits. table: the
// exponential table for length ny. The status is not tested on entry; 20026
// when ny is not a power of two (nothing changed). Needs size.x >= 2.
void MA_FROWFFT(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, bool natural_order,
                const float* table, float* array, int32_t& status);
