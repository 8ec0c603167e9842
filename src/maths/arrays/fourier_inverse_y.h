// Inverse complex Fourier transform along y of every pair column:
// Y(y) = sum over v of X(v) exp(-2 pi i v y / ny), unnormalised, natural
// order out, for pairs 0 .. size.x / 2 - 1 of rows 0 .. size.y - 1 at once.
// The rows are put into bit-reversed order first, then radix-8
// decimation-in-time passes with rising span and a last radix-4 or radix-2
// pass run over whole rows.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// natural_order false: pairs p >= 1 arrive in bit-reversed row order (as the
// forward transform leaves them with that flag) and only pair 0 is
// reordered. y_table: the exponential table for ny. The status is not tested
// on entry; 20026 when ny is not a power of two (nothing changed).
void MA_IROWFFT(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, bool natural_order,
                const float* y_table, float* array, int32_t& status);
