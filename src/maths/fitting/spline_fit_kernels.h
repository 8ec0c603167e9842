// The kernels of the smoothing spline surface fit: panel ordering of the
// points, Givens rotations, back substitution of banded triangles,
// discontinuity jumps of B-spline derivatives, the minimum-norm solution of
// a rank-deficient banded triangle, and the rational interpolation step of
// the smoothing parameter.
//
// Banded triangles are held column-major with leading dimension na (or
// nest): element (i, 1) is the diagonal of row i, element (i, j) the one
// j - 1 places to its right. Indices in the descriptions count from 1.
#pragma once

#include <cstdint>

// Element (i, j), counted from 1, of a column-major array with leading
// dimension ld.
inline float& at(float* a, int64_t ld, int64_t i, int64_t j) { return a[(j - 1) * ld + (i - 1)]; }
inline float at(const float* a, int64_t ld, int64_t i, int64_t j) { return a[(j - 1) * ld + (i - 1)]; }

// Sorts the m points into the panels of the knot grid: index[num - 1] is the
// first point of panel num (0 for none) and nummer[i - 1] the next point of
// the panel after point i (0 at the end); the chains run from the last point
// of a panel to the first in input order.
void SURFIT_ORDER(const float* x, const float* y, int32_t m, int32_t kx, int32_t ky, const float* tx, int32_t nx,
                  const float* ty, int32_t ny, int32_t* nummer, int32_t* index, int32_t nreg);

// The rotation that annihilates piv against ww; ww becomes the new diagonal.
void SURFIT_GIVENS(float piv, float& ww, float& cos, float& sin);

// Applies a rotation to the pair (a, b).
void SURFIT_ROTATE(float cos, float sin, float& a, float& b);

// c solving the n x n upper triangular band system a c = z of bandwidth k.
void SURFIT_BACKSUB(const float* a, const float* z, int32_t n, int32_t k, float* c, int32_t nest);

// The jumps b (nest x k2) of the (k2 - 2)-th derivative of the B-splines of
// degree k2 - 2 at the interior knots of t (n knots).
void SURFIT_DISC(const float* t, int32_t n, int32_t k2, float* b, int32_t nest);

// Minimum-norm least-squares solution c of the n x n band triangle a (band
// m, leading dimension na) with right-hand side f, where diagonal elements
// not above tol count as zero. a and f are changed; sq receives the extra
// residual of the rank reduction and rank the rank. Work: aa (n x m), ff (n),
// h (m). Sums are accumulated in double precision.
void SURFIT_RANK(float* a, float* f, int32_t n, int32_t m, int32_t na, float tol, float* c, float& sq, int32_t& rank,
                 float* aa, float* ff, float* h);

// The next smoothing parameter from three points (p, f(p) - s) of the
// rational model, p3 < 0 standing for infinity; p1, f1 or p3, f3 take the
// place of p2, f2 so that f1 > 0 > f3 still brackets the root.
float SURFIT_RATI(float& p1, float& f1, float p2, float f2, float& p3, float& f3);
