/*
 * Checks the sampling of an image along a straight line and along a circular arc. The helpers
 * slice() and arc() run the routines on a Profile whose prefilled values show afterwards what was
 * written. The images hold either a ramp or 100 * row + column, so a sample tells which element it
 * was read from. Coordinates run from 0 to the array size, and element i covers i - 1 to i.
 * Refused calls must leave the profile as it was.
 */
#include <cmath>
#include <vector>

#include "array_fixture.h"
#include "maths/arrays/slices.h"

namespace talvo::test::slices_test {
namespace {

using Slices = ArraysTest;

// The prefills -7 and -1 are values that no sample here produces, so a test can tell an output
// left alone from one that was set.
struct Profile {
  int32_t truncated = -7, num_points = -7;
  std::vector<float> abscissae, values, errors;
  explicit Profile(int n) : abscissae(n, -1.0f), values(n, -1.0f), errors(n, -1.0f) {}
};

// Only img.dim is passed, so var must have the same size as img. The profile goes in as bare
// pointers, so it needs room for max elements.
void slice(const Image& img, const Image& var, float x0, float y0, float x1, float y1, bool with_var, int32_t max,
           Profile& p, int32_t& status) {
  MA_SLICE(img.dim, img.data(), var.data(), x0, y0, x1, y1, 0.0f, with_var, max, p.truncated, p.num_points,
           p.abscissae.data(), p.values.data(), p.errors.data(), status);
}

// The image stands in for the variances as well, since the flag for using them is false. The point
// (xm, ym) tells which way round the arc goes from start to end.
void arc(const Image& img, float xs, float ys, float xm, float ym, float xe, float ye, float xc, float yc,
         int32_t max, Profile& p, int32_t& status) {
  MA_ARCSLICE(img.dim, img.data(), img.data(), xs, ys, xm, ym, xe, ye, xc, yc, 0.0f, false, max, p.truncated,
              p.num_points, p.abscissae.data(), p.values.data(), p.errors.data(), status);
}

TEST_F(Slices, LineAlongARamp) {
  Image ramp(10, 1), var(10, 1);
  for (int x = 1; x <= 10; ++x) {
    ramp.at(x, 1) = static_cast<float>(x);
    // A variance of 4 x * x has the exact root 2 x, so the errors can be compared for equality.
    var.at(x, 1) = static_cast<float>(x * x) * 4.0f;
  }
  Profile p(12);
  slice(ramp, var, 0.0f, 0.5f, 10.0f, 0.5f, true, 12, p, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(p.num_points, 10);
  EXPECT_EQ(p.truncated, 0);
  // Samples lie in the middle of unit steps: sample 0 at x = 0.5 reads element 1, sample 9 at x =
  // 9.5 reads element 10.
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(p.values[k], k + 1.0f);
    EXPECT_EQ(p.errors[k], 2.0f * (k + 1));
    EXPECT_EQ(p.abscissae[k], k + 0.5f);
  }
  EXPECT_EQ(p.values[10], -1.0f);

  // Backwards, without variances: the errors are not written.
  Profile back(12);
  slice(ramp, var, 10.0f, 0.0f, 0.0f, 1.0f, false, 12, back, status);
  // The line is sqrt(101), about 10.05 long, and the part step at its end gives no sample.
  EXPECT_EQ(back.num_points, 10);
  EXPECT_EQ(back.values[0], 10.0f);
  EXPECT_EQ(back.values[9], 1.0f);
  EXPECT_EQ(back.errors[0], -1.0f);

  // Room for three: three samples and the truncation flag.
  Profile three(3);
  slice(ramp, var, 0.0f, 0.5f, 10.0f, 0.5f, false, 3, three, status);
  EXPECT_EQ(three.num_points, 3);
  EXPECT_EQ(three.truncated, 1);
  EXPECT_EQ(three.values, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Slices, DiagonalAndShortLines) {
  Image img(5, 5), var(5, 5);
  img.numbered();
  Profile p(8);
  slice(img, var, 0.0f, 0.0f, 3.0f, 4.0f, false, 8, p, status);
  // The length is 5 and each step moves by (0.6, 0.8). Sample 2 falls at (1.5, 2.0), on the border
  // between rows 2 and 3, and is not checked.
  EXPECT_EQ(p.num_points, 5);
  EXPECT_EQ(p.values[0], 101.0f);  // first sample at (0.3, 0.4)
  EXPECT_EQ(p.values[1], 201.0f);  // (0.9, 1.2)
  EXPECT_EQ(p.values[4], 403.0f);  // (2.7, 3.6)
  // A point on the far edge reads the last element.
  Profile edge(8);
  slice(img, var, 5.0f, 5.0f, 5.0f, 3.0f, false, 8, edge, status);
  // The first sample is at (5, 4.5). Column 6 would follow from x = 5, so the index is held at 5.
  EXPECT_EQ(edge.values[0], 505.0f);
  // Shorter than one unit: no samples, nothing written.
  Profile none(2);
  slice(img, var, 1.0f, 1.0f, 1.9f, 1.0f, false, 2, none, status);
  EXPECT_EQ(none.num_points, 0);
  EXPECT_EQ(none.truncated, 0);
  EXPECT_EQ(none.values[0], -1.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Slices, LineChecks) {
  Image img(10, 4), var(10, 4);
  struct Case {
    DIM_RECORD dim;
    float x0, y0, x1, y1;
    int32_t max, expected;
    const char* line;
  };
  // The x coordinates are refused with 20021 and the y coordinates with 20022, NaN included. A
  // null line leaves the console text unchecked, while an empty one requires that nothing was
  // printed.
  const Case cases[] = {
      {{10, 4}, 0.0f, 0.5f, 10.1f, 0.5f, 5, 20021, "xstrco, xendco, dim%x =    0.000  10.100    10\n"},
      {{10, 4}, -0.5f, 0.5f, 3.0f, 0.5f, 5, 20021, "xstrco, xendco, dim%x =   -0.500   3.000    10\n"},
      {{10, 4}, 1.0f, 4.5f, 2.0f, 1.0f, 5, 20022, "ystrco, yendco, dim%y =    4.500   1.000     4\n"},
      {{10, 4}, 1.0f, NAN, 2.0f, 1.0f, 5, 20022, nullptr},
      {{10, 4}, 1.0f, 1.0f, 2.0f, 1.0f, 0, 20001, ""},
      {{0, 4}, 1.0f, 1.0f, 2.0f, 1.0f, 5, 20001, ""},
      {{10, 0}, 1.0f, 1.0f, 2.0f, 1.0f, 5, 20002, ""},
  };
  for (const Case& c : cases) {
    Profile p(5);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_SLICE(c.dim, img.data(), var.data(), c.x0, c.y0, c.x1, c.y1, 0.0f, true, c.max, p.truncated, p.num_points,
             p.abscissae.data(), p.values.data(), p.errors.data(), status);
    const std::string text = cap.text();
    if (c.line) {
      EXPECT_EQ(text, c.line);
    }
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_SLICE V0.2");
    EXPECT_EQ(p.num_points, -7);
    EXPECT_EQ(p.values[0], -1.0f);
  }
}

TEST_F(Slices, HalfCirclesEitherWayRound) {
  // A ramp in y: the profile climbs to the top of the circle or falls to
  // its bottom, and returns.
  Image img(100, 100);
  img.numbered();
  Profile up(40), down(40);
  arc(img, 60, 50, 50, 60, 40, 50, 50, 50, 40, up, status);
  arc(img, 60, 50, 50, 40, 40, 50, 50, 50, 40, down, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Half the circle of radius 10 is 31.4 long, which rounds to 31, plus one sample for the start.
  EXPECT_EQ(up.num_points, 32);
  EXPECT_EQ(down.num_points, 32);
  EXPECT_EQ(up.truncated, 0);
  EXPECT_EQ(up.values[0], 5161.0f);  // element (61, 51) under the start
  EXPECT_EQ(down.values[0], 5161.0f);
  // These undo the 100 * row + column numbering, which holds for columns below 100. The circles
  // here reach column 61 at most.
  auto row = [](float v) { return static_cast<int>(v) / 100; };
  auto column = [](float v) { return static_cast<int>(v) % 100; };
  EXPECT_GE(row(up.values[16]), 60);
  EXPECT_LE(row(down.values[16]), 41);
  EXPECT_NEAR(column(up.values[16]), 50, 1);
  for (int k = 1; k < 32; ++k) {
    // Element i is centred on i - 0.5, so the circle's centre at 50 is 50.5 in element numbers.
    // The tolerance of 1.5 allows for reading whole elements.
    EXPECT_NEAR(std::hypot(column(up.values[k]) - 50.5, row(up.values[k]) - 50.5), 10.0, 1.5) << k;
    EXPECT_NEAR(std::hypot(column(down.values[k]) - 50.5, row(down.values[k]) - 50.5), 10.0, 1.5) << k;
    EXPECT_EQ(up.abscissae[k], k + 0.5f);
  }
  EXPECT_NEAR(column(up.values[31]), 40, 1);
  EXPECT_NEAR(row(up.values[31]), 50, 1);
}

TEST_F(Slices, FullCircleTruncationAndDegenerateArcs) {
  Image img(100, 100);
  img.numbered();
  // An end at the start's angle: the full circle, NINT(2 pi R) + 1 samples.
  Profile full(80);
  arc(img, 60, 50, 50, 60, 70, 50, 50, 50, 80, full, status);
  // The end point lies 20 from the centre, twice the radius. Only its angle counts, and 62.8
  // rounds to 63, plus 1.
  EXPECT_EQ(full.num_points, 64);
  Profile cut(10);
  arc(img, 60, 50, 50, 60, 70, 50, 50, 50, 10, cut, status);
  EXPECT_EQ(cut.num_points, 10);
  EXPECT_EQ(cut.truncated, 1);
  EXPECT_EQ(status, STATUS_GOOD);

  // An arc that leaves the image between its ends reads the edge elements.
  Image small(10, 10);
  small.numbered();
  Profile out(20);
  arc(small, 2, 9, -2, 5, 2, 1, 2, 5, 20, out, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(out.num_points, 14);
  // Taking off 100 * row leaves the column. Sample 7 of 14 is near x = -2, left of the image, and
  // reads column 1.
  EXPECT_EQ(out.values[7] - 100.0f * (static_cast<int>(out.values[7]) / 100), 1.0f);

  struct Case {
    float xs, ys, xe, ye, xc, yc;
    int32_t expected;
  };
  // A point on the centre has no angle, so it is refused. Start and end must lie in the image,
  // although the arc between them may leave it.
  const Case cases[] = {
      {50, 50, 40, 50, 50, 50, 29999},   // start on the centre
      {60, 50, 50, 50, 50, 50, 29999},   // end on the centre
      {60, 50, 40, 50, NAN, 50, 29999},
      {101, 50, 40, 50, 50, 50, 20021},
      {60, 50, 40, -1, 50, 50, 20022},
  };
  for (const Case& c : cases) {
    Profile p(40);
    IO_STATUS_RESET(status);
    arc(img, c.xs, c.ys, 50, 60, c.xe, c.ye, c.xc, c.yc, 40, p, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_ARCSLICE V0.2");
    EXPECT_EQ(p.num_points, -7);
  }
}

}  // namespace
}  // namespace talvo::test::slices_test
