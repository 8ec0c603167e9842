/*
 * Checks the routines that shift and turn an image or a mask, the dispatcher that picks one of
 * them by angle, and the helpers that move single points. Most tests compare two ways to the same
 * picture: a fast path against plain sharing, one routine against another, or the sum before and
 * after. Coordinates are in pixels, with element i centred on i - 0.5, and angles are in radians.
 * Outputs often start from a negative fill, so that cleared, written and untouched elements can be
 * told apart. Many tests call several routines with the same status, so an error from one call is
 * still there at the next unless it is reset.
 */
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "array_fixture.h"
#include "maths/arrays/point_transform.h"
#include "maths/arrays/rotate.h"
#include "maths/arrays/rotate90.h"
#include "maths/arrays/translate.h"

namespace talvo::test::transform_test {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Transform = ArraysTest;

// The same size and seed give the same image, with values from 0 up to 100. The tolerances in the
// tests are chosen against that range.
Image random_image(int32_t nx, int32_t ny, unsigned seed) {
  Image a(nx, ny);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> v(0.0f, 100.0f);
  for (float& f : a.v) f = v(gen);
  return a;
}

// Compares whole arrays, so elements outside the output region must agree as well. A failed
// assertion here ends this helper, not the test that called it.
void expect_images_near(const Image& a, const Image& b, float tolerance) {
  ASSERT_EQ(a.v.size(), b.v.size());
  for (std::size_t k = 0; k < a.v.size(); ++k)
    ASSERT_NEAR(a.v[k], b.v[k], tolerance) << "element " << (k % a.dim.x) + 1 << "," << (k / a.dim.x) + 1;
}

TEST_F(Transform, WholeShiftsCopyAndClearTheRest) {
  Image in(6, 6), out(6, 6, -7.0f);
  in.numbered();
  // The pixel sizes of 0 are accepted: a translation is given in pixels and does not need them.
  MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 6, 6}, in.data(), 2.0f, -3.0f, 0.0f, 0.0f, out.dim,
                 REGION_RECORD{1, 1, 5, 6}, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 6; ++y)
    for (int x = 1; x <= 6; ++x) {
      float expect = -7.0f;
      // Output (3, 1) takes input (1, 4). Output (1, 1) would need column -1 and is cleared to 0,
      // while column 6 lies outside the region and keeps -7.
      if (x <= 5) expect = (x - 2 >= 1 && y + 3 <= 6) ? in.at(x - 2, y + 3) : 0.0f;
      EXPECT_EQ(out.at(x, y), expect) << x << "," << y;
    }
}

TEST_F(Transform, ShiftsAlongOneRow) {
  struct Case {
    float shift;
    std::vector<float> expected;  // output row for input 0 0 0 8 0 0 0
  };
  // The shift is split into its floor and a fraction. For -0.25 these are -1 and 0.75, so element
  // 3 gets a quarter of the 8 and element 4 the rest. The shift of 1.9999999 counts as a whole 2
  // and leaves nothing in element 5.
  const Case cases[] = {
      {-2.0f, {0, 8, 0, 0, 0, 0, 0}},
      {1.9999999f, {0, 0, 0, 0, 0, 8, 0}},
      {0.5f, {0, 0, 0, 4, 4, 0, 0}},
      {-0.25f, {0, 0, 2, 6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Image in(7, 1), out(7, 1, -1.0f);
    in.at(4, 1) = 8.0f;
    MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 7, 1}, in.data(), c.shift, 0.0f, 0.0f, 0.0f, out.dim,
                   REGION_RECORD{1, 1, 7, 1}, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(out.v, c.expected) << c.shift;
  }
  // A negative shift just short of whole is shared: a sliver stays behind.
  Image in(7, 1), out(7, 1);
  in.at(4, 1) = 1.0f;
  MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 7, 1}, in.data(), -1.9999999f, 0.0f, 0.0f, 0.0f, out.dim,
                 REGION_RECORD{1, 1, 7, 1}, out.data(), status);
  // The floor is -2 and the fraction about 1.2e-7, so element 2 takes nearly the whole value and
  // element 3 that tiny part.
  EXPECT_NEAR(out.at(2, 1), 1.0f, 1e-6);
  EXPECT_GT(out.at(3, 1), 0.0f);
  EXPECT_LT(out.at(3, 1), 1e-6f);
}

TEST_F(Transform, FractionalShiftInBothDirections) {
  Image in(8, 8), out(8, 8, -1.0f);
  in.at(5, 5) = 4.0f;
  MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 8, 8}, in.data(), 0.5f, 0.5f, 1.0f, 1.0f, out.dim,
                 REGION_RECORD{1, 1, 8, 8}, out.data(), status);
  // Each direction halves the value, so four elements get 4 * 0.5 * 0.5 = 1.
  EXPECT_EQ(out.at(5, 5), 1.0f);
  EXPECT_EQ(out.at(6, 5), 1.0f);
  EXPECT_EQ(out.at(5, 6), 1.0f);
  EXPECT_EQ(out.at(6, 6), 1.0f);
  EXPECT_DOUBLE_EQ(out.sum(), 4.0);
  // A smaller output region drops what falls outside it and keeps the rest
  // of the array.
  Image part(8, 8, -1.0f);
  MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 8, 8}, in.data(), 0.5f, 0.5f, 1.0f, 1.0f, part.dim,
                 REGION_RECORD{1, 1, 5, 8}, part.data(), status);
  EXPECT_EQ(part.at(5, 6), 1.0f);
  EXPECT_EQ(part.at(6, 6), -1.0f);
}

// The gathered fractional translation equals the element-by-element sharing.
TEST_F(Transform, FractionalShiftMatchesSharingPerElement) {
  const Image in = random_image(9, 7, 3);
  for (float sx : {0.3f, -1.7f, 2.25f}) {
    for (float sy : {0.6f, -0.4f}) {
      Image out(10, 9, -3.0f), ref(10, 9, -3.0f);
      // The outputs are larger than this region, and the input region leaves out the border of the
      // image, so the comparison also catches reads and writes beyond either region.
      const REGION_RECORD o_region{2, 1, 9, 8};
      MA_2DTRANSLATE(in.dim, REGION_RECORD{2, 2, 8, 6}, in.data(), sx, sy, 0.0f, 0.0f, out.dim, o_region,
                     out.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int y = o_region.y_start; y <= o_region.y_end; ++y)
        for (int x = o_region.x_start; x <= o_region.x_end; ++x) ref.at(x, y) = 0.0f;
      // Rounding down keeps the fraction between 0 and 1 for negative shifts too: -1.7 becomes -2
      // and 0.3, so 70% of a value moves two columns left and 30% one column left.
      const float ix = std::floor(sx), iy = std::floor(sy), fx = sx - ix, fy = sy - iy;
      for (int y = 2; y <= 6; ++y)
        for (int x = 2; x <= 8; ++x) {
          const float v = in.at(x, y);
          const int tx = x + static_cast<int>(ix), ty = y + static_cast<int>(iy);
          // Drops the shares that fall outside the output region. The bounds repeat o_region and
          // must change with it.
          auto put = [&](int i, int j, float s) {
            if (i >= 2 && i <= 9 && j >= 1 && j <= 8) ref.at(i, j) += s;
          };
          put(tx, ty, v * (1 - fx) * (1 - fy));
          put(tx + 1, ty, v * fx * (1 - fy));
          put(tx, ty + 1, v * (1 - fx) * fy);
          put(tx + 1, ty + 1, v * fx * fy);
        }
      expect_images_near(out, ref, 1e-4f);
    }
  }
}

TEST_F(Transform, TranslationChecksBothArrays) {
  struct Case {
    DIM_RECORD out_dim;
    REGION_RECORD out_region;
    int32_t expected;
  };
  // An empty output gives 20001 in x and 20002 in y, and a region beyond the output gives 20005 in
  // x and 20006 in y.
  const Case cases[] = {{{0, 4}, {1, 1, 1, 1}, 20001},
                        {{4, 0}, {1, 1, 1, 1}, 20002},
                        {{4, 4}, {1, 1, 5, 4}, 20005},
                        {{4, 4}, {1, 0, 4, 4}, 20006}};
  for (const Case& c : cases) {
    Image in(4, 4, 1.0f), out(4, 4, -1.0f);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 4, 4}, in.data(), 0.5f, 0.0f, 0.0f, 0.0f, c.out_dim, c.out_region,
                   out.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_2DTRANSLATE V0.1");
    // The output still holds its sixteen values of -1, so nothing was written before the refusal.
    EXPECT_DOUBLE_EQ(out.sum(), -16.0);
  }
}

TEST_F(Transform, QuarterTurnsOfASmallImage) {
  struct Case {
    float angle;
    int (*ox)(int x, int y);
    int (*oy)(int x, int y);
  };
  // The functions give the output element for each input element. For the quarter turn, element
  // (1, 1) has its centre at (-1.5, -1.5) from (2, 2), which turns to (1.5, -1.5) and so lands in
  // element (4, 1).
  const Case cases[] = {
      {kPi / 2, [](int, int y) { return 5 - y; }, [](int x, int) { return x; }},
      {kPi, [](int x, int) { return 5 - x; }, [](int, int y) { return 5 - y; }},
      {3 * kPi / 2, [](int, int y) { return y; }, [](int x, int) { return 5 - x; }},
  };
  for (const Case& c : cases) {
    Image in(4, 4), out(4, 4, -1.0f);
    in.numbered();
    MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 4, 4}, in.data(), 2.0f, 2.0f, c.angle, 0.0f, 0.0f, 1.0f, 1.0f,
                  out.dim, REGION_RECORD{1, 1, 4, 4}, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 4; ++y)
      for (int x = 1; x <= 4; ++x) EXPECT_EQ(out.at(c.ox(x, y), c.oy(x, y)), in.at(x, y)) << c.angle;
  }
}

TEST_F(Transform, QuarterTurnPlacementAndSharing) {
  Image in(4, 4), out(8, 8);
  in.numbered();
  const REGION_RECORD all{1, 1, 4, 4}, o_all{1, 1, 8, 8};
  // Centre (2.5, 2): every centre lands on a grid line; whole placement.
  MA_2DROTATE90(in.dim, all, in.data(), 2.5f, 2.0f, kPi / 2, 0.0f, 0.0f, 1.0f, 1.0f, out.dim, o_all, out.data(),
                status);
  // The centre of element (1, 1) turns to (4, 0), a corner between elements. The value is not
  // shared out but goes whole to the element on the upper side, (5, 1).
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(out.at(6 - y, x), in.at(x, y));
  // Translation (1, 0) moves the same picture one column further.
  Image moved(8, 8);
  MA_2DROTATE90(in.dim, all, in.data(), 2.5f, 2.0f, kPi / 2, 1.0f, 0.0f, 1.0f, 1.0f, moved.dim, o_all,
                moved.data(), status);
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 4; ++x) EXPECT_EQ(moved.at(7 - y, x), in.at(x, y));
  // Translation (0.5, 0): each value is split between two columns.
  Image split(8, 8);
  MA_2DROTATE90(in.dim, all, in.data(), 2.0f, 2.0f, kPi / 2, 0.5f, 0.0f, 1.0f, 1.0f, split.dim, o_all,
                split.data(), status);
  // Without the half-pixel shift, input (1, 4) lands in column 1, (1, 2) in column 3 and (1, 1) in
  // column 4. The shift gives half of each to the next column, so column 4 holds halves of two
  // values.
  EXPECT_EQ(split.at(1, 1), 0.5f * in.at(1, 4));
  EXPECT_EQ(split.at(4, 1), 0.5f * in.at(1, 2) + 0.5f * in.at(1, 1));
  EXPECT_EQ(split.at(5, 1), 0.5f * in.at(1, 1));
  // The output is large enough to hold every share, so the total is unchanged.
  EXPECT_DOUBLE_EQ(split.sum(), in.sum());
}

// Whole-pixel placement is computed by whole-number steps when the centre
// and the translation are exact halves, element by element otherwise; a
// centre off by a rounding error must give the same picture, also in an
// output region that cuts through the turned data.
TEST_F(Transform, WholePlacementPathsAgree) {
  const Image in = random_image(13, 9, 12);
  for (int32_t n = 1; n <= 3; ++n) {
    Image exact(16, 16, -1.0f), near(16, 16, -1.0f);
    const REGION_RECORD o_region{3, 2, 12, 14};
    MA_2DROTATE90(in.dim, REGION_RECORD{2, 1, 12, 8}, in.data(), 6.5f, 5.5f, n * kPi / 2, 2.0f, -1.0f, 1.0f, 1.0f,
                  exact.dim, o_region, exact.data(), status);
    // The float nearest 6.5000005 is one step above 6.5, about 4.8e-7 away. The centre is then no
    // longer an exact half, which sends the call down the element-by-element path.
    MA_2DROTATE90(in.dim, REGION_RECORD{2, 1, 12, 8}, in.data(), 6.5000005f, 5.5f, n * kPi / 2, 2.0f, -1.0f, 1.0f,
                  1.0f, near.dim, o_region, near.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Values are placed whole on both paths, so the arrays must be equal, including the -1 outside
    // the region.
    EXPECT_EQ(exact.v, near.v) << n;
  }
}

TEST_F(Transform, WholeTurnIsATranslationWithSquarePixels) {
  Image in(4, 4), out(6, 6, -1.0f), ref(6, 6, -1.0f);
  in.numbered();
  MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 4, 4}, in.data(), 2.0f, 2.0f, 2 * kPi, 1.0f, -1.0f, 1.0f, 1.0f, out.dim,
                REGION_RECORD{1, 1, 6, 6}, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  // A whole turn leaves just the shift (1, -1), which takes element (2, 2) to (3, 1).
  EXPECT_EQ(out.at(3, 1), in.at(2, 2));
  MA_2DTRANSLATE(in.dim, REGION_RECORD{1, 1, 4, 4}, in.data(), 1.0f, -1.0f, 1.0f, 1.0f, ref.dim,
                 REGION_RECORD{1, 1, 6, 6}, ref.data(), status);
  EXPECT_EQ(out.v, ref.v);
  // Non-square pixels have no whole-turn branch.
  Image ns(6, 6, -1.0f);
  MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 4, 4}, in.data(), 2.0f, 2.0f, 2 * kPi, 1.0f, -1.0f, 100e-6f, 50e-6f,
                ns.dim, REGION_RECORD{1, 1, 6, 6}, ns.data(), status);
  EXPECT_EQ(status, 20017);
  // The sum is 0 and not -36: the output region is cleared before this refusal, unlike the
  // refusals of bad regions.
  EXPECT_DOUBLE_EQ(ns.sum(), 0.0);
}

// The non-square computation with equal pixel sizes agrees with the square
// sharing, for each turn count.
TEST_F(Transform, NonSquareComputationAgreesWithSquareSharing) {
  const Image in = random_image(6, 5, 11);
  for (int32_t n = 1; n <= 3; ++n) {
    Image square(12, 12, -1.0f), general(12, 12, -1.0f);
    const REGION_RECORD o_region{1, 1, 12, 12};
    MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 6, 5}, in.data(), 4.3f, 3.8f, n * kPi / 2, 0.25f, 0.6f, 1.0f, 1.0f,
                  square.dim, o_region, square.data(), status);
    // This routine takes the number of quarter turns where MA_2DROTATE90 takes the angle.
    MA_SUB2DROT90(in.dim, REGION_RECORD{1, 1, 6, 5}, in.data(), 4.3f, 3.8f, n, 0.25f, 0.6f, 1.0f, 1.0f,
                  general.dim, o_region, general.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    expect_images_near(square, general, 2e-4f);
    // The turned 6 by 5 block stays within the 12 by 12 output for each of the three turns, so no
    // share is lost.
    EXPECT_NEAR(square.sum(), in.sum(), 1e-3);
  }
}

TEST_F(Transform, NonSquarePixelsConserveTheSum) {
  const Image in = random_image(6, 6, 5);
  for (float angle : {kPi / 2, kPi, 3 * kPi / 2}) {
    Image out(30, 30);
    // The pixels are twice as wide as they are tall. A quarter turn makes the 6 by 6 block 3
    // columns wide and 12 rows high, and the shift of 12 puts it around (15, 15), well inside the
    // output.
    MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 6, 6}, in.data(), 3.0f, 3.0f, angle, 12.0f, 12.0f, 100e-6f, 50e-6f,
                  out.dim, REGION_RECORD{1, 1, 30, 30}, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NEAR(out.sum(), in.sum(), 1e-5 * in.sum()) << angle;
  }
  // With a = 2, b = 0.5 a quarter turn spreads a value over one or two
  // columns and two or three rows.
  Image one(3, 3), out(20, 20);
  // The pixel's width of 100e-6 becomes 2 rows of 50e-6 and its height becomes half a column.
  // Where it falls on the grid decides whether a further row or column is touched.
  one.at(2, 2) = 1.0f;
  MA_2DROTATE90(one.dim, REGION_RECORD{1, 1, 3, 3}, one.data(), 2.0f, 2.0f, kPi / 2, 5.0f, 5.0f, 100e-6f, 50e-6f,
                out.dim, REGION_RECORD{1, 1, 20, 20}, out.data(), status);
  int cols = 0, rows = 0;
  for (int x = 1; x <= 20; ++x) {
    bool any = false;
    for (int y = 1; y <= 20; ++y) any |= out.at(x, y) != 0.0f;
    // Adds 1 for a column with at least one nonzero element, however many it holds.
    cols += any;
  }
  for (int y = 1; y <= 20; ++y) {
    bool any = false;
    for (int x = 1; x <= 20; ++x) any |= out.at(x, y) != 0.0f;
    rows += any;
  }
  EXPECT_GE(cols, 1);
  EXPECT_LE(cols, 2);
  EXPECT_GE(rows, 2);
  EXPECT_LE(rows, 3);
  EXPECT_NEAR(out.sum(), 1.0, 1e-6);
}

TEST_F(Transform, NonSquareHalfTurnEqualsSquareSharing) {
  const Image in = random_image(5, 5, 9);
  Image sq(12, 12), ns(12, 12);
  MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 5, 5}, in.data(), 4.2f, 4.7f, kPi, 0.0f, 0.0f, 1.0f, 1.0f, sq.dim,
                REGION_RECORD{1, 1, 12, 12}, sq.data(), status);
  MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 5, 5}, in.data(), 4.2f, 4.7f, kPi, 0.0f, 0.0f, 100e-6f, 50e-6f, ns.dim,
                REGION_RECORD{1, 1, 12, 12}, ns.data(), status);
  // A half turn keeps each axis along itself, so the pixel sizes cancel and the results must be
  // identical.
  EXPECT_EQ(sq.v, ns.v);
}

TEST_F(Transform, BadPixelSizesAreRefusedWhereTheyMatter) {
  const Image in = random_image(3, 3, 1);
  Image out(6, 6, -1.0f);
  // A pixel size of 0 leaves no ratio to compute with. The sum of -36 shows that the refusal comes
  // before the output is cleared.
  MA_SUB2DROT90(in.dim, REGION_RECORD{1, 1, 3, 3}, in.data(), 2.0f, 2.0f, 1, 0.0f, 0.0f, 0.0f, 50e-6f, out.dim,
                REGION_RECORD{1, 1, 6, 6}, out.data(), status);
  EXPECT_EQ(status, 20021);
  EXPECT_DOUBLE_EQ(out.sum(), -36.0);
  // Without the reset, the 20021 from the first call would satisfy the second check whatever
  // MA_2DROTATE did.
  IO_STATUS_RESET(status);
  MA_2DROTATE(in.dim, REGION_RECORD{1, 1, 3, 3}, in.data(), 2.0f, 2.0f, 0.3f, 0.0f, 0.0f, 1.0f, NAN, out.dim,
              REGION_RECORD{1, 1, 6, 6}, out.data(), status);
  EXPECT_EQ(status, 20021);
  EXPECT_DOUBLE_EQ(out.sum(), -36.0);
}

// The general rotation by a quarter turn gives the quarter-turn result.
TEST_F(Transform, GeneralRotationByQuarterTurnMatchesQuarterTurn) {
  const Image in = random_image(9, 8, 21);
  for (int32_t n = 1; n <= 3; ++n) {
    const float angle = n * kPi / 2;
    Image general(24, 24, -1.0f), quarter(24, 24, -1.0f);
    const REGION_RECORD o_region{1, 1, 24, 24};
    MA_2DROTATE(in.dim, REGION_RECORD{1, 1, 9, 8}, in.data(), 10.0f, 10.0f, angle, 1.0f, 0.0f, 1.0f, 1.0f,
                general.dim, o_region, general.data(), status);
    MA_2DROTATE90(in.dim, REGION_RECORD{1, 1, 9, 8}, in.data(), 10.0f, 10.0f, angle, 1.0f, 0.0f, 1.0f, 1.0f,
                  quarter.dim, o_region, quarter.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    // The sine and cosine of the rounded angle are not exactly 0 and 1, so tiny slivers reach
    // neighbouring elements and the match is close, not exact.
    expect_images_near(general, quarter, 2e-3f);
    EXPECT_NEAR(general.sum(), in.sum(), 1e-5 * in.sum());
  }
}

// Centre of intensity of an image, in pixel coordinates (element i centred
// on i - 0.5).
struct Centroid {
  // The sums are kept in double, so rounding stays far below the tolerance of 0.05 pixel used on
  // the results.
  double x = 0.0, y = 0.0, total = 0.0;
};
Centroid centroid(const Image& a) {
  Centroid c;
  for (int32_t y = 1; y <= a.dim.y; ++y)
    for (int32_t x = 1; x <= a.dim.x; ++x) {
      const double v = a.at(x, y);
      c.total += v;
      c.x += v * (x - 0.5);
      c.y += v * (y - 0.5);
    }
  // The total must not be 0. An empty image gives NaN here, which fails the comparisons that use
  // it.
  c.x /= c.total;
  c.y /= c.total;
  return c;
}

// A small round spot of total 100 whose centre of intensity is the centre of
// element (x, y).
Image spot(int32_t nx, int32_t ny, int32_t x, int32_t y) {
  Image a(nx, ny);
  // The weights add up to 6 in each direction and to 36 together. The middle gets 100 * 16 / 36,
  // about 44.4, and each corner about 2.8. The spot needs one element of room on every side.
  const float w[3] = {1.0f, 4.0f, 1.0f};
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) a.at(x + i, y + j) = 100.0f * w[i + 1] * w[j + 1] / 36.0f;
  return a;
}

// Every path of the dispatcher turns about the given centre: a spot on the
// centre stays there, a spot beside it goes round it, and the intensity is
// kept, just below, at and above the quarter-turn threshold alike.
TEST_F(Transform, RotationKeepsTheCentreAtEveryAngle) {
  // The threshold of 0.001 radians is about 0.0573 degrees, so 0.0572 and 0.0574 fall on either
  // side of it. Negative angles and angles just past a quarter turn are covered too.
  const float degrees[] = {0.04f, 0.05f, 0.0572f, 0.0574f, 0.06f, 1.0f,   30.0f, 45.0f,  89.99f,
                           90.0f, 90.5f, 135.0f,  180.3f,  270.02f, 300.0f, -30.0f, -91.0f};
  const REGION_RECORD all{1, 1, 32, 32};
  const float xc = 15.5f, yc = 15.5f;  // the centre of element (16, 16)
  for (float d : degrees) {
    const float angle = d * kPi / 180.0f;
    // The second spot lies six columns to the right of the centre.
    const Image on = spot(32, 32, 16, 16), beside = spot(32, 32, 22, 16);
    Image out_on(32, 32), out_beside(32, 32);
    MA_2DTRANSFORM(on.dim, all, on.data(), xc, yc, angle, 0.0f, 0.0f, 1.0f, 1.0f, out_on.dim, all, out_on.data(),
                   status);
    MA_2DTRANSFORM(beside.dim, all, beside.data(), xc, yc, angle, 0.0f, 0.0f, 1.0f, 1.0f, out_beside.dim, all,
                   out_beside.data(), status);
    ASSERT_EQ(status, STATUS_GOOD) << d;
    const Centroid a = centroid(out_on), b = centroid(out_beside);
    EXPECT_NEAR(a.x, xc, 0.05) << d;
    EXPECT_NEAR(a.y, yc, 0.05) << d;
    // At 30 degrees the spot is expected at (20.70, 18.50). Where the quarter-turn path leaves out
    // up to 0.001 radians, a spot 6 pixels away is off by at most 0.006, well within the
    // tolerance.
    EXPECT_NEAR(b.x, xc + 6.0 * std::cos(angle), 0.05) << d;
    EXPECT_NEAR(b.y, yc + 6.0 * std::sin(angle), 0.05) << d;
    EXPECT_NEAR(a.total, 100.0, 1e-3) << d;
    EXPECT_NEAR(b.total, 100.0, 1e-3) << d;
  }
}

// Either side of the quarter-turn threshold the image differs only by the
// tiny change of angle.
TEST_F(Transform, RotationIsContinuousAcrossTheQuarterTurnThreshold) {
  const Image in = random_image(12, 12, 5);
  const REGION_RECORD all{1, 1, 12, 12};
  // The threshold is tested near no turn and near one quarter turn. The corners lie about 8.5
  // pixels from the centre (6, 6), which bounds how far the small angle can move anything.
  for (float turn : {0.0f, kPi / 2}) {
    Image quarter(12, 12), general(12, 12);
    MA_2DTRANSFORM(in.dim, all, in.data(), 6.0f, 6.0f, turn + 0.00099f, 0.0f, 0.0f, 1.0f, 1.0f, quarter.dim, all,
                   quarter.data(), status);
    MA_2DTRANSFORM(in.dim, all, in.data(), 6.0f, 6.0f, turn + 0.00101f, 0.0f, 0.0f, 1.0f, 1.0f, general.dim, all,
                   general.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    // The quarter-turn path leaves the small angle out; turning by 0.001
    // radians moves nothing in this image by more than 0.009 pixels.
    expect_images_near(quarter, general, 2.5f);
  }
}

TEST_F(Transform, GeneralRotationConservesTheSum) {
  struct Case {
    float angle, x_size, y_size;
  };
  const Case cases[] = {{0.3f, 1.0f, 1.0f},          {7.0f * kPi / 180.0f, 1.0f, 1.0f}, {kPi / 4, 1.0f, 1.0f},
                        {2.5f, 1.0f, 1.0f},          {kPi / 4, 100e-6f, 80e-6f},        {-1.2f, 80e-6f, 100e-6f},
                        {4.0f, 1.0f, 1.0f}};
  for (const Case& c : cases) {
    const Image in = random_image(16, 12, 4);
    // The shift takes the image centre (8, 6) to the middle of the output, (24, 24). The corners
    // lie 10 pixels from the centre, or 12.5 where the pixel ratio stretches them, so nothing
    // leaves the array.
    Image out(48, 48);
    MA_2DROTATE(in.dim, REGION_RECORD{1, 1, 16, 12}, in.data(), 8.0f, 6.0f, c.angle, 16.0f, 18.0f, c.x_size,
                c.y_size, out.dim, REGION_RECORD{1, 1, 48, 48}, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NEAR(out.sum(), in.sum(), 2e-6 * in.sum()) << c.angle;
    // Shares are differences of areas in float, so an element may end slightly below 0.
    for (float f : out.v) ASSERT_GE(f, -1e-3f);
  }
  // Pixels of ratio 0.5 make some triangles too tall: their shares are lost.
  const Image in = random_image(8, 8, 4);
  Image out(48, 48);
  MA_2DROTATE(in.dim, REGION_RECORD{1, 1, 8, 8}, in.data(), 4.0f, 4.0f, kPi / 4, 20.0f, 20.0f, 100e-6f, 50e-6f,
              out.dim, REGION_RECORD{1, 1, 48, 48}, out.data(), status);
  EXPECT_LT(out.sum(), 0.99 * in.sum());
}

TEST_F(Transform, RotatedBlockOfOnes) {
  Image in(3, 3, 1.0f), out(12, 12);
  // The rotated block is a diamond centred on element (6, 6); that element
  // and its four neighbours lie wholly inside it.
  MA_2DROTATE(in.dim, REGION_RECORD{1, 1, 3, 3}, in.data(), 1.5f, 1.5f, kPi / 4, 4.0f, 4.0f, 1.0f, 1.0f, out.dim,
              REGION_RECORD{1, 1, 12, 12}, out.data(), status);
  EXPECT_NEAR(out.sum(), 9.0, 1e-5);
  int full = 0;
  for (float f : out.v) {
    // Above 1 would mean that the shares of neighbouring pixels overlap.
    EXPECT_LE(f, 1.0f + 1e-5f);
    full += std::fabs(f - 1.0f) < 1e-5f;
  }
  // The diamond reaches 1.5 * sqrt(2), about 2.12, from its centre along the axes. The far corner
  // of a side neighbour is at 1.5 + 0.5 = 2.0 and fits, while that of a diagonal neighbour is at
  // 3.0 and does not.
  EXPECT_EQ(full, 5);
  EXPECT_NEAR(out.at(6, 6), 1.0f, 1e-5);
  EXPECT_NEAR(out.at(5, 6), 1.0f, 1e-5);
  // A region one column wide: every pixel still carries its whole value.
  Image col(12, 12);
  MA_2DROTATE(in.dim, REGION_RECORD{2, 1, 2, 3}, in.data(), 1.5f, 1.5f, 0.3f, 4.0f, 4.0f, 1.0f, 1.0f, col.dim,
              REGION_RECORD{1, 1, 12, 12}, col.data(), status);
  EXPECT_NEAR(col.sum(), 3.0, 1e-5);
}

TEST_F(Transform, DispatcherChoosesByAngle) {
  const Image in = random_image(6, 6, 8);
  const REGION_RECORD all{1, 1, 6, 6}, o_all{1, 1, 16, 16};
  // Runs any routine that takes the dispatcher's arguments on the same image about (3, 3) and
  // returns the output, so two routines can be compared for exact equality.
  auto run = [&](auto routine, float angle, float sx, float sy) {
    Image out(16, 16);
    routine(in.dim, all, in.data(), 3.0f, 3.0f, angle, sx, sy, 1.0f, 1.0f, out.dim, o_all, out.data(), status);
    EXPECT_EQ(status, STATUS_GOOD);
    return out;
  };
  // Gives the translation the same argument list as the rotations, dropping the centre and the
  // angle.
  auto translate = [](const DIM_RECORD& d, const REGION_RECORD& r, const float* a, float, float, float, float sx,
                      float sy, float px, float py, const DIM_RECORD& od, const REGION_RECORD& orr, float* o,
                      int32_t& st) { MA_2DTRANSLATE(d, r, a, sx, sy, px, py, od, orr, o, st); };
  // An angle this small is treated as no turn at all.
  EXPECT_EQ(run(MA_2DTRANSFORM, 0.000005f, 3.0f, 0.0f).v, run(translate, 0.0f, 3.0f, 0.0f).v);
  EXPECT_EQ(run(MA_2DTRANSFORM, 4.712389f, 4.0f, 4.0f).v, run(MA_2DROTATE90, 4.712389f, 4.0f, 4.0f).v);
  // A negative angle has 6.283185 added. Here that gives a value just under three quarter turns,
  // which goes to the general rotation, although the previous line's angle, a hair larger, takes
  // the quarter-turn path.
  EXPECT_EQ(run(MA_2DTRANSFORM, -1.5707964f, 4.0f, 4.0f).v, run(MA_2DROTATE, 4.7123885f, 4.0f, 4.0f).v);
  // The quarter-turn path takes angles from a multiple of a quarter turn to 0.001 above it, but
  // not below: plus 0.0005 goes there, and minus 0.0005 in the next check goes to the general
  // rotation.
  EXPECT_EQ(run(MA_2DTRANSFORM, kPi / 2 + 0.0005f, 4.0f, 4.0f).v,
            run(MA_2DROTATE90, kPi / 2 + 0.0005f, 4.0f, 4.0f).v);
  EXPECT_EQ(run(MA_2DTRANSFORM, kPi / 2 - 0.0005f, 4.0f, 4.0f).v,
            run(MA_2DROTATE, kPi / 2 - 0.0005f, 4.0f, 4.0f).v);
  EXPECT_EQ(run(MA_2DTRANSFORM, 0.00002f, 2.0f, 1.0f).v, run(translate, 0.0f, 2.0f, 1.0f).v);
  // Angles beyond a whole turn are reduced first: 7.0 becomes 0.716815, and -7.0 becomes -0.716815
  // and then 5.56637. The expected angles use the same constant 6.283185, as a more exact one
  // could change the last bits.
  EXPECT_EQ(run(MA_2DTRANSFORM, 7.0f, 4.0f, 4.0f).v, run(MA_2DROTATE, std::fmod(7.0f, 6.283185f), 4.0f, 4.0f).v);
  EXPECT_EQ(run(MA_2DTRANSFORM, -7.0f, 4.0f, 4.0f).v,
            run(MA_2DROTATE, std::fmod(-7.0f, 6.283185f) + 6.283185f, 4.0f, 4.0f).v);
  // The quarter-turn branch with non-square pixels and a turn count of 0.
  Image out(16, 16);
  MA_2DTRANSFORM(in.dim, all, in.data(), 3.0f, 3.0f, 0.00002f, 0.0f, 0.0f, 100e-6f, 50e-6f, out.dim, o_all,
                 out.data(), status);
  EXPECT_EQ(status, 20017);
}

TEST_F(Transform, MaskTransformBySampling) {
  Mask in(7, 7), out(12, 12, 9);
  in.at(4, 4) = 0xFF;
  MA_L1TRANSFORM(in.dim, REGION_RECORD{1, 1, 7, 7}, in.data(), 4.0f, 4.0f, 0.3f, 0.0f, 0.0f, 1.0f, 1.0f, out.dim,
                 REGION_RECORD{1, 1, 10, 10}, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  int masked = 0;
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 10; ++x) {
      if (out.at(x, y) == 0) continue;
      ++masked;
      // Mask elements are sampled, not shared out, so no value between 0 and 0xFF may appear.
      EXPECT_EQ(out.at(x, y), 0xFF);
      // The masked element's centre is only about 0.7 pixel from the turning point (4, 4), so a
      // turn of 0.3 radians cannot carry it further than a neighbouring element.
      EXPECT_LE(std::abs(x - 4), 1);
      EXPECT_LE(std::abs(y - 4), 1);
    }
  EXPECT_GE(masked, 1);
  EXPECT_LE(masked, 4);
  EXPECT_EQ(out.at(11, 11), 9);  // outside the output region
  // An output region one column wide takes only the samples in that column.
  Mask all(5, 5, 0xFF), narrow(5, 5, 3);
  MA_L1TRANSFORM(all.dim, REGION_RECORD{1, 1, 5, 5}, all.data(), 3.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                 narrow.dim, REGION_RECORD{2, 1, 2, 5}, narrow.data(), status);
  for (int y = 1; y <= 5; ++y) {
    EXPECT_EQ(narrow.at(2, y), 0xFF);
    EXPECT_EQ(narrow.at(3, y), 3);
  }
}

TEST_F(Transform, SubPixelRotation) {
  Image in(5, 3), out(8, 3, -1.0f);
  in.numbered();
  MA_RROTATE(in.dim, REGION_RECORD{1, 1, 5, 3}, in.data(), 2.0f, 2.0f, 0.0f, 1.0f, 0.0f, 1, 1, out.dim,
             REGION_RECORD{1, 1, 8, 3}, out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 3; ++y) {
    // Column 1 receives nothing after the shift by one, but it lies in the output region and is
    // therefore cleared.
    EXPECT_EQ(out.at(1, y), 0.0f);
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(out.at(x + 1, y), in.at(x, y));
  }
  Image half(8, 3);
  MA_RROTATE(in.dim, REGION_RECORD{1, 1, 5, 3}, in.data(), 2.0f, 2.0f, 0.0f, 0.5f, 0.0f, 2, 2, half.dim,
             REGION_RECORD{1, 1, 8, 3}, half.data(), status);
  // With two sub-pixels across, a shift of half a pixel moves one of them into the next column.
  // Column 3 then holds half of input column 2 and half of column 3.
  EXPECT_FLOAT_EQ(half.at(3, 2), (in.at(2, 2) + in.at(3, 2)) / 2);
  // A one-column region gives that column's part of the wider result.
  const Image rnd = random_image(5, 4, 2);
  Image wide(12, 12), narrow(12, 12), rest(12, 12);
  MA_RROTATE(rnd.dim, REGION_RECORD{1, 1, 5, 4}, rnd.data(), 3.0f, 2.0f, 0.4f, 3.0f, 3.0f, 2, 2, wide.dim,
             REGION_RECORD{1, 1, 12, 12}, wide.data(), status);
  MA_RROTATE(rnd.dim, REGION_RECORD{3, 1, 3, 4}, rnd.data(), 3.0f, 2.0f, 0.4f, 3.0f, 3.0f, 2, 2, narrow.dim,
             REGION_RECORD{1, 1, 12, 12}, narrow.data(), status);
  // Column 3 alone and the image without column 3 must add up to the full result, since each pixel
  // contributes independently of the others.
  Image others = rnd;
  for (int y = 1; y <= 4; ++y) others.at(3, y) = 0.0f;
  MA_RROTATE(others.dim, REGION_RECORD{1, 1, 5, 4}, others.data(), 3.0f, 2.0f, 0.4f, 3.0f, 3.0f, 2, 2, rest.dim,
             REGION_RECORD{1, 1, 12, 12}, rest.data(), status);
  for (std::size_t k = 0; k < wide.v.size(); ++k) ASSERT_NEAR(wide.v[k], narrow.v[k] + rest.v[k], 1e-4);
  // Sub-pixel counts below 1.
  IO_STATUS_RESET(status);
  MA_RROTATE(in.dim, REGION_RECORD{1, 1, 5, 3}, in.data(), 2.0f, 2.0f, 0.0f, 1.0f, 0.0f, 0, 1, out.dim,
             REGION_RECORD{1, 1, 8, 3}, out.data(), status);
  // A count of 0 across is refused with 20017, and a count of 0 down, in the next call, with
  // 20018.
  EXPECT_EQ(status, 20017);
  IO_STATUS_RESET(status);
  MA_RROTATE(in.dim, REGION_RECORD{1, 1, 5, 3}, in.data(), 2.0f, 2.0f, 0.0f, 1.0f, 0.0f, 1, 0, out.dim,
             REGION_RECORD{1, 1, 8, 3}, out.data(), status);
  EXPECT_EQ(status, 20018);
  EXPECT_EQ(position(), "Subroutine MA_RROTATE V0.4");
}

TEST_F(Transform, OutputRegionOutsideTheOutputIsRefusedBeforeWriting) {
  const Image in = random_image(4, 4, 6);
  // Reaches column 5 of an output that has 4 columns; the rows are in range.
  const REGION_RECORD bad{1, 1, 5, 4};
  struct Case {
    const char* name;
    std::function<void(float*)> run;
  };
  const DIM_RECORD od{4, 4};
  const Case cases[] = {
      {"translate", [&](float* o) { MA_2DTRANSLATE(in.dim, {1, 1, 4, 4}, in.data(), 1, 0, 1, 1, od, bad, o, status); }},
      {"rotate90",
       [&](float* o) { MA_2DROTATE90(in.dim, {1, 1, 4, 4}, in.data(), 2, 2, kPi, 0, 0, 1, 1, od, bad, o, status); }},
      {"rotate", [&](float* o) { MA_2DROTATE(in.dim, {1, 1, 4, 4}, in.data(), 2, 2, 1, 0, 0, 1, 1, od, bad, o, status); }},
      {"rrotate", [&](float* o) { MA_RROTATE(in.dim, {1, 1, 4, 4}, in.data(), 2, 2, 1, 0, 0, 1, 1, od, bad, o, status); }},
  };
  for (const Case& c : cases) {
    Image out(4, 4, -1.0f);
    // Each routine must raise the error itself; a 20005 left by the one before would hide a
    // missing check.
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    c.run(out.data());
    EXPECT_EQ(status, 20005) << c.name;
    EXPECT_DOUBLE_EQ(out.sum(), -16.0) << c.name;
  }
}

TEST_F(Transform, PointMoves) {
  float x = 0, y = 0;
  MA_TRANSFORM(10.0f, 10.0f, kPi / 2, 0.0f, 0.0f, 11.0f, 10.0f, x, y, status);
  // The point one pixel to the right of the centre moves to one pixel above it in y, so positive
  // angles turn from x towards y.
  EXPECT_NEAR(x, 10.0f, 1e-6);
  EXPECT_NEAR(y, 11.0f, 1e-6);
  struct Case {
    float x1, y1, x2, y2, n1x, n1y, n2x, n2y;
    float xc, yc, angle, sx, sy, mismatch;
  };
  // Each case gives two points before and after a move. The centre is the midpoint of the old
  // pair, and the shift leads to the midpoint of the new one. In the second case the distance
  // grows from 2 to 4, and the mismatch of 1 is half that difference.
  const Case cases[] = {
      {0, 0, 2, 0, 1, 1, 1, 3, 1, 0, kPi / 2, 0, 2, 0},
      {0, 0, 2, 0, 1, 1, 1, 5, 1, 0, kPi / 2, 0, 3, 1},
      {0, 0, 1, 0, 0, 0, -1, 0, 0.5f, 0, kPi, -1.0f, 0, 0},
      {0, 0, 1, 0, 0, 0, 0, -1, 0.5f, 0, -kPi / 2, -0.5f, -0.5f, 0},
      {0, 0, -1, 0.3f, 0, 0, -1, -0.3f, -0.5f, 0.15f, 0.5829f, 0, -0.3f, 0},
      {0, 0, -1, -0.3f, 0, 0, -1, 0.3f, -0.5f, -0.15f, 5.7003f, 0, 0.3f, 0},
  };
  for (const Case& c : cases) {
    float xc, yc, angle, sx, sy, mismatch;
    MA_CAL_2DTRANSFORMATION(c.x1, c.y1, c.x2, c.y2, c.n1x, c.n1y, c.n2x, c.n2y, xc, yc, angle, sx, sy, mismatch,
                            status);
    EXPECT_FLOAT_EQ(xc, c.xc);
    EXPECT_FLOAT_EQ(yc, c.yc);
    // Angles are not brought into a single range: -kPi / 2 stays negative, while 5.7003 stands for
    // the same turn as -0.5829.
    EXPECT_NEAR(angle, c.angle, 2e-4);
    EXPECT_NEAR(sx, c.sx, 1e-6);
    EXPECT_NEAR(sy, c.sy, 1e-6);
    EXPECT_NEAR(mismatch, c.mismatch, 1e-6);
  }
}

}  // namespace
}  // namespace talvo::test::transform_test
