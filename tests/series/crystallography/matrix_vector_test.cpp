#include "series/crystallography/matrix_vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace matrix_vector_test {
namespace {

// R v for a 3 x 3 matrix stored by columns.
std::vector<float> apply(const float* r, std::vector<float> v) {
  std::vector<float> out(3);
  TVO_MATRIX_MULTIPLY(r, v.data(), out.data(), 3, 3, 1);
  return out;
}

void expect_near(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1.0e-6f) << "element " << i;
}

TEST(MatrixVector, RotationsHaveTheirOwnSensesAndZeroIsTheIdentity) {
  float r[9];
  const std::vector<float> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  TVO_ROTATION_Z(0.0, r);
  expect_near({r, r + 9}, identity);
  TVO_ROTATION_Y(0.0, r);
  expect_near({r, r + 9}, identity);
  // The third-axis matrix turns the first axis towards minus the second;
  // the second-axis matrix turns the third axis towards the first.
  TVO_ROTATION_Z(std::numbers::pi / 2.0, r);
  expect_near(apply(r, {1, 0, 0}), {0, -1, 0});
  TVO_ROTATION_Y(std::numbers::pi / 2.0, r);
  expect_near(apply(r, {0, 0, 1}), {1, 0, 0});
}

TEST(MatrixVector, MultiplyAndTransposeFollowColumnStorage) {
  // A 2 x 3 matrix stored 1..6 has rows (1, 3, 5) and (2, 4, 6).
  const float a[6] = {1, 2, 3, 4, 5, 6};
  float t[6];
  TVO_MATRIX_TRANSPOSE(a, t, 2, 3);
  expect_near({t, t + 6}, {1, 3, 5, 2, 4, 6});
  // A At = ((35, 44), (44, 56)).
  float c[4];
  TVO_MATRIX_MULTIPLY(a, t, c, 2, 3, 2);
  expect_near({c, c + 4}, {35, 44, 44, 56});
  // No inner dimension gives zeros; no rows or columns leave C alone.
  float z[4] = {7, 7, 7, 7};
  TVO_MATRIX_MULTIPLY(a, t, z, 2, 0, 2);
  expect_near({z, z + 4}, {0, 0, 0, 0});
  float kept[4] = {7, 7, 7, 7};
  TVO_MATRIX_MULTIPLY(a, t, kept, 0, 3, 2);
  TVO_MATRIX_MULTIPLY(a, t, kept, 2, 3, 0);
  expect_near({kept, kept + 4}, {7, 7, 7, 7});
}

TEST(MatrixVector, UnitVectorsAndDegenerateInputs) {
  float v[3] = {3, 0, 4};
  int32_t flag = 9;
  TVO_VECTOR_NORMALISE(v, flag);
  EXPECT_EQ(flag, 0);
  expect_near({v, v + 3}, {0.6f, 0.0f, 0.8f});
  float zero[3] = {0, 0, 0};
  TVO_VECTOR_NORMALISE(zero, flag);
  EXPECT_EQ(flag, -1);
  expect_near({zero, zero + 3}, {0, 0, 0});
  float nan_vector[3] = {std::nanf(""), 1, 1};
  TVO_VECTOR_NORMALISE(nan_vector, flag);
  EXPECT_EQ(flag, -1);

  float length = -1;
  float u[3] = {9, 9, 9};
  TVO_VECTOR_UNIT(zero, u, length);
  EXPECT_EQ(length, 0.0f);
  expect_near({u, u + 3}, {0, 0, 0});
  // The result may replace its input.
  float w[3] = {0, 2, 0};
  TVO_VECTOR_UNIT(w, w, length);
  EXPECT_EQ(length, 2.0f);
  expect_near({w, w + 3}, {0, 1, 0});
  // So may the cross product's.
  float a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
  TVO_VECTOR_CROSS(a, b, a);
  expect_near({a, a + 3}, {0, 0, 1});
}

TEST(MatrixVector, TriadOfTwoVectors) {
  float t[9];
  const float a[3] = {2, 0, 0}, b[3] = {1, 1, 0};
  TVO_RMAP_TRIAD(a, b, t);
  expect_near({t, t + 9}, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  // A general pair gives a proper rotation with its first column along a.
  const float p[3] = {1, 2, 3}, q[3] = {-2, 0.5f, 1};
  TVO_RMAP_TRIAD(p, q, t);
  const float det = t[0] * (t[4] * t[8] - t[7] * t[5]) - t[3] * (t[1] * t[8] - t[7] * t[2]) +
                    t[6] * (t[1] * t[5] - t[4] * t[2]);
  EXPECT_NEAR(det, 1.0f, 1e-5f);
  const float n = std::sqrt(14.0f);
  expect_near({t, t + 3}, {1 / n, 2 / n, 3 / n});
  // Parallel vectors leave the second and third columns zero, with no error.
  const float r[3] = {2, 4, 6};
  TVO_RMAP_TRIAD(p, r, t);
  expect_near({t + 3, t + 9}, {0, 0, 0, 0, 0, 0});
}

}  // namespace
}  // namespace matrix_vector_test
