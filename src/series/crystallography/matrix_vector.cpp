/*
 * Products, transposes and rotations of matrices stored by columns, and the vector steps that
 * build an orthonormal frame. The product and the transpose find their entries through at(), while
 * the rotations write the same order out by hand. TVO_RMAP_TRIAD joins the vector routines: a
 * cross product, two unit vectors, then a second cross product. No state is kept between calls.
 */
#include "series/crystallography/matrix_vector.h"

#include <cmath>
#include <cstddef>

namespace {

// Indices count from 0 here: element (1, 2) of a 3-row matrix is entry 1 + 3 * 2 = 7. Both factors
// are widened before they are multiplied, so the product is not formed in int32_t.
std::size_t at(int32_t i, int32_t j, int32_t rows) {
  return static_cast<std::size_t>(i) + static_cast<std::size_t>(rows) * static_cast<std::size_t>(j);
}

// The sine and cosine of an angle, worked out in double precision and kept
// in single.
void sine_cosine(double angle, float& s, float& c) {
  s = static_cast<float>(std::sin(angle));
  c = static_cast<float>(std::cos(angle));
}

}  // namespace

void TVO_MATRIX_MULTIPLY(const float* a, const float* b, float* c, int32_t m, int32_t k, int32_t n) {
  if (n < 1 || m < 1) return;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < m; ++i) {
      float sum = 0.0f;
      for (int32_t l = 0; l < k; ++l) sum += a[at(i, l, m)] * b[at(l, j, k)];
      c[at(i, j, m)] = sum;
    }
  }
}

void TVO_MATRIX_TRANSPOSE(const float* a, float* b, int32_t m, int32_t n) {
  if (m < 1) return;
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j < n; ++j) b[at(j, i, n)] = a[at(i, j, m)];
}

void TVO_ROTATION_Z(double angle, float* r) {
  float s = 0.0f, c = 0.0f;
  sine_cosine(angle, s, c);
  // Listed by columns, so the -s in second place is row 2, column 1 of the matrix.
  const float values[9] = {c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 9; ++i) r[i] = values[i];
}

void TVO_ROTATION_Y(double angle, float* r) {
  float s = 0.0f, c = 0.0f;
  sine_cosine(angle, s, c);
  const float values[9] = {c, 0.0f, -s, 0.0f, 1.0f, 0.0f, s, 0.0f, c};
  for (int i = 0; i < 9; ++i) r[i] = values[i];
}

void TVO_VECTOR_NORMALISE(float* v, int32_t& flag) {
  const float sum = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  if (sum > 0.0f) {
    const float length = std::sqrt(sum);
    for (int i = 0; i < 3; ++i) v[i] /= length;
    flag = 0;
  } else {
    flag = -1;
  }
}

void TVO_VECTOR_UNIT(const float* v, float* u, float& length) {
  // Read before anything is written, which is what allows u to be v.
  const float x = v[0], y = v[1], z = v[2];
  length = std::sqrt(x * x + y * y + z * z);
  if (length > 0.0f) {
    u[0] = x / length;
    u[1] = y / length;
    u[2] = z / length;
  } else {
    u[0] = u[1] = u[2] = 0.0f;
    length = 0.0f;
  }
}

void TVO_VECTOR_CROSS(const float* a, const float* b, float* c) {
  const float a1 = a[0], a2 = a[1], a3 = a[2];
  const float b1 = b[0], b2 = b[1], b3 = b[2];
  c[0] = a2 * b3 - a3 * b2;
  c[1] = a3 * b1 - a1 * b3;
  c[2] = a1 * b2 - a2 * b1;
}

void TVO_VECTOR_CROSS2(const float* a, const float* b, float* c) { TVO_VECTOR_CROSS(a, b, c); }

void TVO_RMAP_TRIAD(const float* a, const float* b, float* t) {
  float w[3], t1[3], t2[3], t3[3];
  float length = 0.0f;
  // When w comes out as 0 (a and b parallel), TVO_VECTOR_UNIT makes t3 zero and t2 follows. For a
  // = (1, 0, 0) and b = (1, 1, 0) the columns are (1, 0, 0), (0, 1, 0) and (0, 0, 1).
  TVO_VECTOR_CROSS2(a, b, w);
  TVO_VECTOR_UNIT(w, t3, length);
  TVO_VECTOR_UNIT(a, t1, length);
  TVO_VECTOR_CROSS2(t3, t1, t2);
  for (int i = 0; i < 3; ++i) {
    t[i] = t1[i];
    t[3 + i] = t2[i];
    t[6 + i] = t3[i];
  }
}
