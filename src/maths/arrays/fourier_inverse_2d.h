// Inverse of the packed two-dimensional real Fourier transform (MA_2DFRFFT),
// in place: a spectrum F(k, v) in the packed layout becomes
// f(x, y) = 1/(nx ny) sum over k, v of F(k, v) exp(-2 pi i (k x / nx + v y / ny)),
// so the forward transform followed by this one gives back the input.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// size: nx, ny, powers of two, 2 <= nx <= dim.x, 1 <= ny <= dim.y. The same
// natural_order as the forward call. tables_ready: when true on entry both
// tables hold the exponentials for nx and ny (as the forward transform
// leaves them); set true after a complete call. 20026: ny not a power of
// two; 20025: nx not a power of two, or nx = 1; 20001, 20002, 20049, 20050
// from the size check. On those the array, tables and flag are unchanged.
void MA_2DIHFFT(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, bool natural_order,
                bool& tables_ready, float* x_table, float* y_table, float* array, int32_t& status);
