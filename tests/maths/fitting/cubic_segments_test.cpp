/*
 * Tests the cubic fixed by two points and their gradients, and the routine that evaluates it.
 * Solved coefficients are compared with known cubics and then evaluated at both end points;
 * abscissae that coincide or nearly do must leave the coefficients alone.
 */
#include "maths/fitting/cubic_segments.h"

#include <gtest/gtest.h>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace cubic_segments_test {
namespace {

class CubicSegments : public talvo::test::FreshRun {};

TEST_F(CubicSegments, CubicsThroughTwoPointsWithGradients) {
  struct Case {
    float x1, y1, g1, x2, y2, g2, a, b, c, d;
  };
  // Coefficients run from the cube down to the constant. The third case is 2x^3 - 3x^2 + x, with
  // gradient 6x^2 - 6x + 1, which is 1 at both x = 0 and x = 1.
  const Case cases[] = {
      {0, 0, 1, 1, 1, 1, 0, 0, 1, 0},     // the line y = x
      {0, 0, 0, 1, 0, 0, 0, 0, 0, 0},     // the zero cubic
      {0, 0, 1, 1, 0, 1, 2, -3, 1, 0},    //
      {-1, 1, -2, 1, 1, 2, 0, 1, 0, 0},   // x^2
      {1, 1, 2, -1, 1, -2, 0, 1, 0, 0},   // the same from the other end
      {2, 8, 12, 3, 27, 27, 1, 0, 0, 0},  // x^3
  };
  for (const Case& k : cases) {
    bool solvable = false;
    float a = 9, b = 9, c = 9, d = 9;
    MA_CUBSPLINE(k.x1, k.y1, k.g1, k.x2, k.y2, k.g2, solvable, a, b, c, d, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(solvable);
    EXPECT_NEAR(a, k.a, 1e-5f);
    EXPECT_NEAR(b, k.b, 1e-5f);
    EXPECT_NEAR(c, k.c, 1e-4f);
    EXPECT_NEAR(d, k.d, 1e-4f);
    // The cubic passes through both points.
    EXPECT_NEAR(MA_CAL_CUBIC(a, b, c, d, k.x1), k.y1, 1e-4f);
    EXPECT_NEAR(MA_CAL_CUBIC(a, b, c, d, k.x2), k.y2, 1e-4f);
  }
  EXPECT_EQ(MA_CAL_CUBIC(0, 0, 2, 3, 5.0f), 13.0f);
}

TEST_F(CubicSegments, CoincidingAndNearlyCoincidingAbscissae) {
  bool solvable = true;
  float a = 9, b = 8, c = 7, d = 6;
  MA_CUBSPLINE(1, 2, 0, 1, 3, 0, solvable, a, b, c, d, status);
  EXPECT_EQ(status, 20013);
  EXPECT_TRUE(solvable);
  // The sum 9 + 8 + 7 + 6 = 30 shows that the coefficients were not written.
  EXPECT_EQ(a + b + c + d, 30.0f);
  EXPECT_EQ(io_error_position().substr(0, 28), "Subroutine MA_CUBSPLINE V0.1");

  // |h| above 1e-30 but h^2 below it: no cubic, status good.
  int32_t st = STATUS_GOOD;
  MA_CUBSPLINE(0, 0, 1, 1e-20f, 1, 1, solvable, a, b, c, d, st);
  EXPECT_EQ(st, STATUS_GOOD);
  EXPECT_FALSE(solvable);
  EXPECT_EQ(a + b + c + d, 30.0f);
}

}  // namespace
}  // namespace cubic_segments_test
