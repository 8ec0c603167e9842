// The worker of the smoothing spline surface fit: knot placement by
// weighted least-squares splines, then the smoothing parameter that makes
// the weighted sum of squared residuals equal the smoothing factor.
#pragma once

#include <cstdint>

#include "maths/fitting/spline_fit.h"

// Arguments as SURFIT hands them over: its own arguments, the derived sizes
// (nest, km1, km2, ib1, ib3, nc, nrint, nreg: the largest values the work
// pieces are laid out for), the knots and coefficients, and the pieces of
// its work space: fp0 (kept for a following call with iopt 1), fpint and
// coord (nrint), f and ff (nc), a (nc x ib1), q (nc x ib3), bx and by
// (nest x km2), spx and spy (m x km1), h (ib3), index (nreg), nummer (m),
// and wrk (lwrk) for the minimum-norm solution of a rank-deficient system.
// progress, when given, receives after every iteration of the search for
// the smoothing parameter the count so far and the sums of squares before
// and after it.
// ier enters as 0 and leaves with the result code of SURFIT. x and y may be
// exchanged while the fit runs; they, the knots and the counts are in the
// caller's orientation again on every return.
void SURFIT_CORE(int32_t iopt, int32_t m, float* x, float* y, const float* z, const float* w, float xb, float xe,
                 float yb, float ye, int32_t kx, int32_t ky, float s, int32_t nxest, int32_t nyest, float eps,
                 float tol, int32_t maxit, int32_t nest, int32_t km1, int32_t km2, int32_t ib1, int32_t ib3, int32_t nc,
                 int32_t nrint, int32_t nreg, int32_t& nx, float* tx, int32_t& ny, float* ty, float* c, float& fp,
                 float& fp0, float* fpint, float* coord, float* f, float* ff, float* a, float* q, float* bx, float* by,
                 float* spx, float* spy, float* h, int32_t* index, int32_t* nummer, float* wrk, int32_t lwrk,
                 talvo::SURFIT_PROGRESS* progress, int32_t& ier);
