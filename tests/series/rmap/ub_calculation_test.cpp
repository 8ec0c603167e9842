#include "series/rmap/ub_calculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/capture.h"

namespace talvo::test::ub_calculation_test {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

class UbCalculation : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    cubic.cell_a = cubic.cell_b = cubic.cell_c = 5.0f;
    cubic.cell_alpha = cubic.cell_beta = cubic.cell_gamma = 90.0f;
    cubic.wavelength = 1.0e-10f;
  }
  // Row i, column j (from 0) of a matrix stored by columns.
  static float at(const float* m, int i, int j) { return m[i + 3 * j]; }

  // UB of the cubic cell from (1 0 0) at phi 0 and (0 1 0) at phi 90, each
  // at the given two-theta.
  std::array<float, 9> two_reflections(double two_theta1, double two_theta2) {
    float b[9];
    EXPERIMENT_RECORD e = cubic;
    ConsoleCapture out;
    TVO_RMAP_CAL_BMATRIX(e, b, status);
    TVO_RMAP_CAL_U2MATRIX(b, 1, 0, 0, two_theta1 * kDegree, 0.0, 0.0, 0.0, 0, 1, 0, two_theta2 * kDegree,
                          90.0 * kDegree, 0.0, 0.0, e, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return e.ub_matrix;
  }

  EXPERIMENT_RECORD cubic;
};

TEST_F(UbCalculation, CubicBMatrixAndItsListing) {
  float b[9];
  ConsoleCapture out;
  TVO_RMAP_CAL_BMATRIX(cubic, b, status);
  const std::vector<std::string> lines = out.lines();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(at(b, i, j), i == j ? 0.2f : 0.0f, 1e-7f) << i << "," << j;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "INFO: unit cell B matrix:");
  // Five blanks, then 12-character fields each followed by a blank; the
  // line's trailing blanks are not written.
  EXPECT_EQ(lines[1].substr(0, 17), "      0.20000    ");
  EXPECT_EQ(lines[3].size(), 5u + 26u + 12u - 4u);
  EXPECT_EQ(lines[3].substr(lines[3].size() - 13), "      0.20000");
  EXPECT_EQ(lines[4], " ");
}

TEST_F(UbCalculation, TwoReflectionsGiveTheKnownOrientation) {
  const auto ub = two_reflections(11.5, 11.5);
  const float want[3][3] = {{0.198997f, 0.02f, 0.0f}, {-0.02f, 0.198997f, 0.0f}, {0.0f, 0.0f, 0.2f}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(at(ub.data(), i, j), want[i][j], 2e-6f) << i << "," << j;
  // Only the sign of two-theta counts: 20 degrees changes nothing, -11.5
  // degrees turns the reflections to the other side.
  EXPECT_EQ(two_reflections(20.0, 20.0), ub);
  EXPECT_NE(two_reflections(-11.5, 11.5), ub);
}

TEST_F(UbCalculation, ObservedDirectionsAreReproduced) {
  // The primary direction is met exactly, the secondary lies in the plane
  // of both on its own side.
  float b[9];
  ConsoleCapture out;
  TVO_RMAP_CAL_BMATRIX(cubic, b, status);
  const float d1[3] = {0.0f, 3.0f, 0.0f}, d2[3] = {1.0f, 1.0f, 0.0f};
  TVO_RMAP_CAL_U3MATRIX(b, 0, 0, 1, d1, 1, 0, 0, d2, cubic, status);
  const float l[3] = {0, 0, 1}, h[3] = {1, 0, 0};
  float q[3];
  auto apply = [&](const float* v) {
    for (int i = 0; i < 3; ++i) q[i] = at(cubic.ub_matrix.data(), i, 0) * v[0] + at(cubic.ub_matrix.data(), i, 1) * v[1] +
                                       at(cubic.ub_matrix.data(), i, 2) * v[2];
  };
  apply(l);
  EXPECT_NEAR(q[0], 0.0f, 1e-7f);
  EXPECT_NEAR(q[1], 0.2f, 1e-7f);
  EXPECT_NEAR(q[2], 0.0f, 1e-7f);
  apply(h);
  EXPECT_NEAR(q[0], 0.2f, 1e-7f);
  EXPECT_NEAR(q[2], 0.0f, 1e-7f);
  const std::string text = out.text();
  EXPECT_NE(text.find("INFO: Diffractometer UB matrix (Busing and Levy):"), std::string::npos);
}

TEST_F(UbCalculation, ZeroReflectionGivesASingularMatrixAndBadStatusDoesNothing) {
  float b[9];
  ConsoleCapture out;
  TVO_RMAP_CAL_BMATRIX(cubic, b, status);
  const float d[3] = {1, 0, 0}, d2[3] = {0, 1, 0};
  TVO_RMAP_CAL_U3MATRIX(b, 0, 0, 0, d, 0, 1, 0, d2, cubic, status);
  for (float v : cubic.ub_matrix) EXPECT_EQ(v, 0.0f);
  EXPERIMENT_RECORD untouched = cubic;
  untouched.ub_matrix.fill(7.0f);
  int32_t bad = 110005;
  TVO_RMAP_CAL_U3MATRIX(b, 1, 0, 0, d, 0, 1, 0, d2, untouched, bad);
  EXPECT_EQ(untouched.ub_matrix[0], 7.0f);
  EXPECT_EQ(bad, 110005);
}

}  // namespace
}  // namespace talvo::test::ub_calculation_test
