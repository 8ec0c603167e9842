/*
 * Checks the plane geometry routines against results that can be worked out by hand. Most tests
 * walk a table of cases, load the outputs with values that the routine should replace or leave
 * alone, and compare after the call. Degenerate input such as coincident points, zero vectors or
 * collinear points is expected to come back as a code or a special value while the status stays
 * good. The status belongs to the fixture and runs through all calls of a test, so one check at
 * the end covers the calls before it.
 */
#include "maths/fitting/geometry.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "function_fixture.h"

using namespace talvo;

namespace geometry_test {
namespace {

class Geometry : public talvo::test::FunctionTest {};

TEST_F(Geometry, LineThroughTwoPoints) {
  EXPECT_EQ(std::bit_cast<uint32_t>(1.7e38f), 0x7EFFC99Eu);
  struct Case {
    float x1, y1, x2, y2;
    bool defined;
    float slope, intercept;
  };
  // A vertical line takes the sign of its direction, and its intercept holds the common x: 2 for
  // the line from (2, 0) to (2, 5). In the last case the slope is (1 - 3) / (3 + 1) = -0.5 and the
  // intercept 3 - 0.5 = 2.5.
  for (const Case c : {Case{1, 1, 1, 1, false, 1.7e38f, 1.7e38f}, Case{2, 0, 2, 5, true, 1.7e38f, 2.0f},
                       Case{2, 5, 2, 0, true, -1.7e38f, 2.0f}, Case{0, 1, 2, 5, true, 2.0f, 1.0f},
                       Case{-1, 3, 3, 1, true, -0.5f, 2.5f}}) {
    // Starting from the opposite of the expected flag makes a routine that leaves it unset fail.
    bool defined = !c.defined;
    float slope = 0.0f, intercept = 0.0f;
    MA_SLOPE(c.x1, c.y1, c.x2, c.y2, defined, slope, intercept, status);
    EXPECT_EQ(defined, c.defined) << c.x1 << "," << c.y1;
    EXPECT_EQ(slope, c.slope) << c.x1 << "," << c.y1;
    EXPECT_EQ(intercept, c.intercept) << c.x1 << "," << c.y1;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Geometry, SideOfADirectedLine) {
  struct Case {
    float x1, y1, x2, y2, px, py;
    int32_t side;
  };
  // Left of the direction of travel is -1, right is 1 and on the line is 0. An offset of 5e-7
  // still counts as on the line, and a line of zero length has no side and gives -999.
  for (const Case c : {Case{0, 0, 1, 0, 0.5f, 1, -1}, Case{0, 0, 1, 0, 0.5f, -1, 1}, Case{0, 0, 1, 0, 0.5f, 5e-7f, 0},
                       Case{1, 0, 0, 0, 0.5f, 1, 1},    // reversed: above is right
                       Case{0, 0, 0, 2, -1, 1, -1},     // upwards: smaller x is left
                       Case{0, 0, 0, 2, 1, 1, 1}, Case{0, 2, 0, 0, -1, 1, 1}, Case{0, 0, 0, 2, 0, 7, 0},
                       Case{3, 3, 3, 3, 0, 0, -999}}) {
    int32_t side = 42;
    MA_POINTVECTOR(c.x1, c.y1, c.x2, c.y2, c.px, c.py, side, status);
    EXPECT_EQ(side, c.side) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " " << c.px << "," << c.py;
  }
}

TEST_F(Geometry, Gradients) {
  // Coincident points have no direction and give 0, while vertical pairs give the large value with
  // the sign of y2 - y1. The sloping case is (0 - 1) / (3 - 1) = -0.5.
  EXPECT_EQ(MA_LINEGRADIENT(0, 0, 0, 0), 0.0f);
  EXPECT_EQ(MA_LINEGRADIENT(0, 0, 0, 1), 1.7e38f);
  EXPECT_EQ(MA_LINEGRADIENT(0, 1, 0, 0), -1.7e38f);
  EXPECT_EQ(MA_LINEGRADIENT(1, 1, 3, 0), -0.5f);
  EXPECT_EQ(MA_TANGENTGRADIENT(-1, 0, 0, 1, 1, 0), 0.0f);
  // Three points evenly spaced on a circle: the gradient is that of the
  // tangent at the middle point.
  const float a1 = 0.4f, a2 = 0.9f, a3 = 1.4f;
  const float g = MA_TANGENTGRADIENT(std::cos(a1), std::sin(a1), std::cos(a2), std::sin(a2), std::cos(a3), std::sin(a3));
  // On a circle about the origin the tangent at angle a has gradient -cos(a) / sin(a), about -0.79
  // at 0.9 radians.
  EXPECT_NEAR(g, -1.0f / std::tan(a2), 2e-5);
  // Unevenly spaced: the chord from the first point to the point at its
  // distance along the second side, here (0, 0) to (1, 1).
  EXPECT_FLOAT_EQ(MA_TANGENTGRADIENT(0, 0, 1, 0, 1, 5), 1.0f);
  // Coincident points fall back to the remaining chord, or 0.
  EXPECT_EQ(MA_TANGENTGRADIENT(0, 0, 0, 0, 2, 1), 0.5f);
  // Here the second and third points coincide, so the chord from the first gives 3 / 2. With all
  // three equal no chord is left and the result is 0.
  EXPECT_EQ(MA_TANGENTGRADIENT(0, 0, 2, 3, 2, 3), 1.5f);
  EXPECT_EQ(MA_TANGENTGRADIENT(1, 1, 1, 1, 1, 1), 0.0f);
}

TEST_F(Geometry, TurnAtTheMiddlePoint) {
  struct Case {
    float x1, y1, x2, y2, x3, y3;
    int32_t turn;
  };
  // An anticlockwise turn gives -1 and a clockwise one 1. Going along x and then up to (1, 1)
  // turns left, hence -1. Collinear and coincident points give 0.
  for (const Case c : {Case{0, 0, 1, 0, 1, 1, -1}, Case{0, 0, 1, 0, 1, -1, 1}, Case{0, 0, 1, 0, 2, 0, 0},
                       Case{0, 0, 1, 0, 0, 0, 0},     // straight back
                       Case{0, 0, 1, 0, 2, -1e-4f, 1},  // any clockwise turn counts
                       Case{2, 2, 1, 1, 0, 0, 0}, Case{0, 0, 0, 0, 0, 0, 0}}) {
    int32_t flag = 9, turn = 9;
    MA_CLOCKWISE(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, flag, turn, status);
    EXPECT_EQ(turn, c.turn) << c.x3 << "," << c.y3;
    // The flag is held to its range alone, so a change in which of the two values a case returns
    // would pass unnoticed here.
    EXPECT_TRUE(flag == 0 || flag == 1);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Geometry, LineAndCircle) {
  int32_t n = -1;
  float x1 = 9, y1 = 9, x2 = 9, y2 = 9;
  // The arguments are slope, intercept and radius of a circle about the origin. The line y = x + 1
  // cuts the unit circle at (-1, 0) and (0, 1), and the point with the smaller x comes first.
  MA_LINECIRCLE(1, 1, 1, n, x1, y1, x2, y2, status);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(x1, -1.0f);
  EXPECT_EQ(y1, 0.0f);
  EXPECT_EQ(x2, 0.0f);
  EXPECT_EQ(y2, 1.0f);
  x1 = y1 = x2 = y2 = 9;
  // The line y = 2 touches the circle of radius 2 at (0, 2). With one point found, the second pair
  // must keep its preset 9.
  MA_LINECIRCLE(0, 2, 2, n, x1, y1, x2, y2, status);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(x1, 0.0f);
  EXPECT_EQ(y1, 2.0f);
  EXPECT_EQ(x2, 9.0f);
  // The outputs are not preset again, so the 0 expected in x1 is the value left by the tangent
  // case.
  MA_LINECIRCLE(0, 3, 2, n, x1, y1, x2, y2, status);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(x1, 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Geometry, AngleBetweenVectors) {
  int32_t code = -1;
  float angle = -1.0f;
  MA_CAL_ANGVECTORS(1, 0, 0, 1, code, angle, status);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(angle, 1.5707963f);
  // Parallel vectors whose unit cosine rounds above 1 still give 0.
  MA_CAL_ANGVECTORS(0.1f, 0.3f, 0.2f, 0.6f, code, angle, status);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(std::isnan(angle));
  // The arc cosine is steep near 1: a cosine one float step below 1, about 6e-8, already gives an
  // angle of 3.5e-4. A tighter tolerance would fail on rounding alone.
  EXPECT_NEAR(angle, 0.0f, 1e-3);
  // The code tells which vector is zero, 1 for the first and 2 for the second. The angle must
  // still be 5 after both calls.
  angle = 5.0f;
  MA_CAL_ANGVECTORS(0, 0, 1, 1, code, angle, status);
  EXPECT_EQ(code, 1);
  MA_CAL_ANGVECTORS(1, 1, 0, 0, code, angle, status);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(angle, 5.0f);
}

TEST_F(Geometry, CircleThroughThreePoints) {
  struct Case {
    float x1, y1, x2, y2, x3, y3, xc, yc, r;
  };
  // Acute, right and obtuse triangles, in both turning directions, and a
  // vertical chord ((10, -5) to (10, 5)).
  for (const Case c : {Case{1, 0, 0, 1, -1, 0, 0, 0, 1}, Case{-1, 0, 0, 1, 1, 0, 0, 0, 1},
                       Case{5, 2, 3, 4, 1, 2, 3, 2, 2}, Case{3 + 2 * std::cos(0.3f), 2 + 2 * std::sin(0.3f),
                                                           3 + 2 * std::cos(0.5f), 2 + 2 * std::sin(0.5f),
                                                           3 + 2 * std::cos(0.8f), 2 + 2 * std::sin(0.8f), 3, 2, 2},
                       Case{10, -5, 10, 5, 5, 0, 10, 0, 5}, Case{12, 1, 8, 1, 10, -1, 10, 1, 2},
                       Case{-4, 3, 4, -3, 3, 4, 0, 0, 5}}) {
    int32_t code = -1;
    float xc = 99, yc = 99, r = 99;
    MA_CAL_CIRCENTRE(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, code, xc, yc, r, status);
    EXPECT_EQ(code, 0);
    // The tolerance grows with the radius but does not shrink below that of a unit circle: radius
    // 5 allows 2.5e-3, radius 1 allows 5e-4.
    const float scale = std::max(1.0f, c.r);
    EXPECT_NEAR(xc, c.xc, 5e-4 * scale) << c.x1 << "," << c.y1;
    EXPECT_NEAR(yc, c.yc, 5e-4 * scale) << c.x1 << "," << c.y1;
    EXPECT_NEAR(r, c.r, 5e-4 * scale) << c.x1 << "," << c.y1;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Geometry, CircleFromDegeneratePoints) {
  int32_t code = -1;
  float xc = 99, yc = 99, r = 99;
  // Code 1 stands for coincident neighbours, tried as first and second point and then as second
  // and third. Code 2 stands for distinct points on one line.
  MA_CAL_CIRCENTRE(1, 1, 1, 1, 2, 3, code, xc, yc, r, status);
  EXPECT_EQ(code, 1);
  MA_CAL_CIRCENTRE(1, 1, 2, 3, 2, 3, code, xc, yc, r, status);
  EXPECT_EQ(code, 1);
  // Points on one line, with the third between the others or beyond them.
  MA_CAL_CIRCENTRE(0, 0, 2, 0, 1, 0, code, xc, yc, r, status);
  EXPECT_EQ(code, 2);
  MA_CAL_CIRCENTRE(0, 0, 1, 0, 2, 0, code, xc, yc, r, status);
  EXPECT_EQ(code, 2);
  MA_CAL_CIRCENTRE(0, 0, 1, 1, 3, 3, code, xc, yc, r, status);
  EXPECT_EQ(code, 2);
  // No call in this test finds a circle, so the values preset before the first one must have
  // survived all five.
  EXPECT_EQ(xc, 99.0f);
  EXPECT_EQ(r, 99.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Geometry, BadStatusOnEntry) {
  // A routine entered with a bad status must leave its output alone, yet its name is still
  // expected in the recorded error position.
  status = 20005;
  int32_t side = 7;
  MA_POINTVECTOR(0, 0, 1, 0, 0, 1, side, status);
  EXPECT_EQ(side, 7);
  EXPECT_EQ(position(), "Subroutine MA_POINTVECTOR V0.1");
}

}  // namespace
}  // namespace geometry_test
