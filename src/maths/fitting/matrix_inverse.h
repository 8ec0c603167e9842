// Inverse of a square matrix of 4-byte reals by LU factorisation with
// partial pivoting (LAPACK, loaded at the first call).
#pragma once

#include <cstdint>

// Inverts the leading n x n block of `matrix` (column-major, declared
// dim1 x dim2) into the leading block of `inverse` (declared the same); the
// rest of `inverse` is left as it was. `result` is LAPACK's code: 0 success,
// k > 0 the matrix is singular (U(k, k) is zero: the inverse is not valid
// and the status stays good), negative an illegal argument. When LAPACK
// cannot be loaded the result is 1 as well, after a message that names the
// library, and `inverse` is left as it was.
// Statuses: 20001 dim1 < 1, 20002 dim2 < 1, 20005 n outside 1..dim1,
// 20006 n above dim2.
void MA_MATINVERSE(int32_t dim1, int32_t dim2, const float* matrix, int32_t n, int32_t& result, float* inverse,
                   int32_t& status);
