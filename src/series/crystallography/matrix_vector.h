// Small dense linear algebra for orientation matrices: 3-vectors of reals
// and matrices stored column by column (element (i, j) of an M-row matrix
// is entry (i - 1) + M (j - 1)). Pure computations: no status, no messages.
#pragma once

#include <cstdint>

// C = A B for an M x K matrix A and a K x N matrix B. C must be a different
// array from A and B. M or N below 1 leaves C as it was; K below 1 gives
// zeros.
void TVO_MATRIX_MULTIPLY(const float* a, const float* b, float* c, int32_t m, int32_t k, int32_t n);

// B (N x M) = transpose of A (M x N); B must be a different array from A.
void TVO_MATRIX_TRANSPOSE(const float* a, float* b, int32_t m, int32_t n);

// Rotation about the third axis: rows (c, s, 0), (-s, c, 0), (0, 0, 1).
void TVO_ROTATION_Z(double angle, float* r);

// Rotation about the second axis: rows (c, 0, s), (0, 1, 0), (-s, 0, c).
void TVO_ROTATION_Y(double angle, float* r);

// v scaled to unit length in place with flag 0; a vector without length
// (or not a number) is left as it was with flag -1.
void TVO_VECTOR_NORMALISE(float* v, int32_t& flag);

// u = v / |v| and length = |v|; u = 0 and length 0 when |v| is not
// positive. u may be v.
void TVO_VECTOR_UNIT(const float* v, float* u, float& length);

// c = a x b; c may be a or b.
void TVO_VECTOR_CROSS(const float* a, const float* b, float* c);
void TVO_VECTOR_CROSS2(const float* a, const float* b, float* c);

// The orthonormal frame of a and b as the columns of T: t1 along a, t2 in
// the plane of a and b on b's side, t3 normal to both.
void TVO_RMAP_TRIAD(const float* a, const float* b, float* t);
