// The linear algebra of the Levenberg-Marquardt step: QR factorisation with
// column pivoting, the Levenberg-Marquardt parameter for a trust region, and
// the regularised least-squares solve on the factors. All in 4-byte reals;
// arrays are column-major with the given leading dimension; permutations
// hold column numbers counted from 1.
#pragma once

#include <cstdint>

// Householder QR of the m x n array a: R in the upper triangle, the
// Householder vectors below it; rdiag the diagonal of R, acnorm the norms of
// the input columns, ipvt the column permutation (with pivoting).
void MA_QRFACTOR(int64_t m, int32_t n, float* a, int64_t lda, bool pivot, int32_t* ipvt, int32_t ipvt_size,
                 float* rdiag, float* acnorm, float* wa, int32_t& status);

// The Levenberg-Marquardt parameter par and the step x such that the scaled
// step length |diag * x| lies near delta (or the Gauss-Newton step when that
// is shorter). r holds R from MA_QRFACTOR; its strict lower triangle is used
// as work.
void MA_LMPARAMETER(int32_t n, float* r, int64_t ldr, const int32_t* ipvt, const float* diag, const float* qtb,
                    float delta, float& par, float* x, float* sdiag, float* wa1, float* wa2, int32_t& status);

// Solves the least-squares problem of A x = b together with D x = 0 on the
// factorisation A P = Q R, where qtb is Q^T b: x and the diagonal sdiag of the
// triangular factor of the combined problem.
void MA_QRSOLVE(int32_t n, float* r, int64_t ldr, const int32_t* ipvt, const float* d, const float* qtb, float* x,
                float* sdiag, float* wa, int32_t& status);
