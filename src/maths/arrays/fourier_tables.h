// Tables of complex exponentials for the Fourier transforms.
#pragma once

#include <cstdint>

// Fills entries e = 0 .. n - 1, n = used_length / 2, of table with
// (cos 2*pi*e/n, sin 2*pi*e/n) as pairs of reals. Every step-th entry of the
// first quarter is evaluated directly; the entries between come from a
// rotation recurrence, the other quarters from symmetry. Nothing beyond real
// 2n - 1 is written. 20001: declared_length < 1; 20005: used_length above
// declared_length; 20017: step < 1.
void MA_EXPNT(int64_t declared_length, int64_t used_length, int64_t step, float* table, int32_t& status);
