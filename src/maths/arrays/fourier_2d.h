// The packed two-dimensional real Fourier transform, in place:
// F(k, v) = sum over x, y of f(x, y) exp(+2 pi i (k x / nx + v y / ny)),
// unnormalised, over the block of the first nx columns and ny rows of an
// array (pair p of a row: its reals 2p and 2p + 1, counted from 0). On return
// (natural order, nx >= 2, ny >= 2):
//   pair p of row v, p = 1 .. nx/2 - 1        F(p, v)
//   pair 0 of row 0                           F(0, 0), F(0, ny/2)  (two reals)
//   pair 0 of row ny/2                        F(nx/2, 0), F(nx/2, ny/2)
//   pair 0 of row v, v = 1 .. ny/2 - 1        F(0, v)
//   pair 0 of row ny - v, v = 1 .. ny/2 - 1   F(nx/2, v)
// The rest of the spectrum follows from F(nx - k, ny - v) = conj F(k, v).
// With ny = 1 the row holds its one-dimensional transform. With natural_order
// false pairs p >= 1 stay bit-reversed along x and along y; pair 0 is always
// in natural order.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// size: nx, ny, powers of two, 2 <= nx <= dim.x, 1 <= ny <= dim.y. rows: the
// number of rows from row 0 transformed along x (0 .. ny); the others enter
// the transform along y as they stand. tables_ready: when true on entry
// x_table (2 nx reals) and y_table (2 ny reals) already hold the
// exponentials for nx and ny; set true once the tables are filled.
// 20018: rows outside 0 .. ny; 20026: ny not a power of two; 20025: nx not
// a power of two, or nx = 1 (no room for a pair); 20001, 20002, 20049,
// 20050 from the size check. On those the array, tables and flag are
// unchanged.
void MA_2DFRFFT(const talvo::DIM_RECORD& dim, const talvo::DIM_RECORD& size, int32_t rows, bool natural_order,
                bool& tables_ready, float* x_table, float* y_table, float* array, int32_t& status);
