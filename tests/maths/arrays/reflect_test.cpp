#include <cmath>
#include <random>

#include "array_fixture.h"
#include "maths/arrays/intersect.h"
#include "maths/arrays/reflect.h"

namespace talvo::test::reflect_test {
namespace {

using Reflect = ArraysTest;

TEST_F(Reflect, LineIntersections) {
  struct Case {
    float p[8];
    int32_t code;
    float x, y;
  };
  const Case cases[] = {
      {{0, 0, 2, 2, 0, 2, 2, 0}, 0, 1, 1},      // crossing diagonals
      {{3, 0, 3, 6, 0, 1, 1, 2}, 0, 3, 4},      // first line vertical
      {{0, 1, 1, 2, 3, 6, 3, 0}, 0, 3, 4},      // second line vertical
      {{1, 0, 1, 5, 1, 2, 1, 9}, 1, -7, -7},    // the same vertical line
      {{1, 0, 1, 5, 2, 2, 2, 9}, 2, -7, -7},    // two vertical lines apart
      {{0, 0, 1, 1, 2, 2, 3, 3}, 1, -7, -7},    // coinciding lines
      {{0, 0, 1, 1, 0, 1, 1, 2}, 2, -7, -7},    // parallel lines
      {{1, 1, 1, 1, 0, 1, 1, 2}, -1, -7, -7},   // first line undefined
  };
  for (const Case& c : cases) {
    int32_t code = 99;
    float x = -7, y = -7;
    MA_INTERSECT(c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5], c.p[6], c.p[7], code, x, y, status);
    EXPECT_EQ(code, c.code);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_FLOAT_EQ(y, c.y);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Reflect, FootOfThePerpendicular) {
  float fx = -1, fy = -1;
  MA_PERINTERSECT(0, 0, 4, 0, 1.5f, 3.0f, fx, fy, status);
  EXPECT_FLOAT_EQ(fx, 1.5f);
  EXPECT_FLOAT_EQ(fy, 0.0f);
  MA_PERINTERSECT(0, 0, 2, 2, 2, 0, fx, fy, status);
  EXPECT_FLOAT_EQ(fx, 1.0f);
  EXPECT_FLOAT_EQ(fy, 1.0f);
  ConsoleCapture cap;
  fx = fy = -1;
  MA_PERINTERSECT(1, 1, 1, 1, 2, 0, fx, fy, status);
  EXPECT_EQ(cap.text(), "PANIC: This should not be possible\n");
  EXPECT_EQ(fx, -1.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Reflect, ReflectPoints) {
  float rx = 0, ry = 0;
  MA_REFLECT(3, 0, 3, 6, 1.5f, 2.0f, rx, ry, status);
  EXPECT_FLOAT_EQ(rx, 4.5f);
  EXPECT_FLOAT_EQ(ry, 2.0f);
  MA_REFLECT(0, 0, 1, 1, 2, 0, rx, ry, status);
  EXPECT_FLOAT_EQ(rx, 0.0f);
  EXPECT_FLOAT_EQ(ry, 2.0f);
  MA_REFLECT(2, 2, 2, 2, 2, 0, rx, ry, status);
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(position(), "Subroutine MA_REFLECT V0.1");
  EXPECT_FLOAT_EQ(rx, 0.0f);
}

TEST_F(Reflect, SubPixelPathLandsWholeValues) {
  Image in(6, 3), out(6, 3, -1.0f);
  in.numbered();
  MA_RREFLECT(in.dim, REGION_RECORD{2, 1, 4, 3}, in.data(), 3, 0, 3, 6, 2, 2, out.dim, REGION_RECORD{1, 1, 6, 3},
              out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 3; ++y) {
    EXPECT_FLOAT_EQ(out.at(5, y), in.at(2, y));
    EXPECT_FLOAT_EQ(out.at(4, y), in.at(3, y));
    EXPECT_FLOAT_EQ(out.at(3, y), in.at(4, y));
    EXPECT_EQ(out.at(1, y), 0.0f);
    EXPECT_EQ(out.at(6, y), 0.0f);
  }
}

TEST_F(Reflect, AreaPathLandsWholeElementsWhereTheSubPixelPathDoes) {
  // Element 2 covers x 1 .. 2; mirrored in x = 3 it covers 4 .. 5, column 5.
  Image in(6, 4), out(6, 4);
  in.at(2, 2) = 8.0f;
  MA_RREFLECT(in.dim, REGION_RECORD{2, 1, 4, 3}, in.data(), 3, 0, 3, 6, 0, 0, out.dim, REGION_RECORD{1, 1, 6, 4},
              out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(out.at(5, 2), 8.0f);
  EXPECT_NEAR(out.sum(), 8.0, 1e-5);
  // A region two columns wide steps by one reflected element as well.
  Image two(6, 4);
  MA_RREFLECT(in.dim, REGION_RECORD{2, 1, 3, 3}, in.data(), 3, 0, 3, 6, 0, 0, two.dim, REGION_RECORD{1, 1, 6, 4},
              two.data(), status);
  EXPECT_FLOAT_EQ(two.at(5, 2), 8.0f);
  EXPECT_NEAR(two.sum(), 8.0, 1e-5);
}

// Lines that map the pixel grid onto itself, with the output region exactly
// the mirror image of the input region, flush with it on every side: the
// area path must keep the whole sum and put every value where the sub-pixel
// path puts it. A cell displaced by any fraction of an element loses the
// part that crosses the output region's edge.
TEST_F(Reflect, ExactMirrorImagesKeepTheWholeSum) {
  struct Case {
    const char* name;
    int32_t n;
    REGION_RECORD in_region;
    float x1, y1, x2, y2;
    REGION_RECORD out_region;
  };
  const Case cases[] = {
      {"even, vertical middle", 10, {1, 1, 10, 10}, 5, 0, 5, 1, {1, 1, 10, 10}},
      {"even, horizontal middle", 10, {1, 1, 10, 10}, 0, 5, 1, 5, {1, 1, 10, 10}},
      {"even, diagonal", 10, {1, 1, 10, 10}, 0, 0, 1, 1, {1, 1, 10, 10}},
      {"even, anti-diagonal", 10, {1, 1, 10, 10}, 0, 10, 1, 9, {1, 1, 10, 10}},
      {"even, vertical off the middle", 10, {2, 3, 4, 8}, 5.5f, 0, 5.5f, 1, {8, 3, 10, 8}},
      {"even, horizontal off the middle", 10, {1, 2, 10, 4}, 0, 5.5f, 1, 5.5f, {1, 8, 10, 10}},
      {"even, oblique off the middle", 10, {1, 3, 4, 6}, 0, 2, 1, 3, {1, 3, 4, 6}},
      {"odd, vertical middle", 9, {1, 1, 9, 9}, 4.5f, 0, 4.5f, 1, {1, 1, 9, 9}},
      {"odd, horizontal middle", 9, {1, 1, 9, 9}, 0, 4.5f, 1, 4.5f, {1, 1, 9, 9}},
      {"odd, diagonal", 9, {1, 1, 9, 9}, 0, 0, 1, 1, {1, 1, 9, 9}},
      {"odd, vertical off the middle", 9, {1, 1, 3, 9}, 4, 0, 4, 1, {6, 1, 8, 9}},
      {"odd, oblique off the middle", 9, {2, 1, 4, 3}, 0, 4, 1, 3, {2, 1, 4, 3}},
  };
  std::mt19937 gen(5);
  std::uniform_real_distribution<float> v(1.0f, 10.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image in(c.n, c.n);
    for (float& f : in.v) f = v(gen);
    double in_sum = 0.0;
    for (int y = c.in_region.y_start; y <= c.in_region.y_end; ++y)
      for (int x = c.in_region.x_start; x <= c.in_region.x_end; ++x) in_sum += in.at(x, y);
    Image area(c.n, c.n), sub(c.n, c.n);
    MA_RREFLECT(in.dim, c.in_region, in.data(), c.x1, c.y1, c.x2, c.y2, 0, 0, area.dim, c.out_region, area.data(),
                status);
    MA_RREFLECT(in.dim, c.in_region, in.data(), c.x1, c.y1, c.x2, c.y2, 2, 2, sub.dim, c.out_region, sub.data(),
                status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_NEAR(area.sum(), in_sum, 1e-5 * in_sum);
    EXPECT_NEAR(sub.sum(), in_sum, 1e-5 * in_sum);
    for (int y = 1; y <= c.n; ++y)
      for (int x = 1; x <= c.n; ++x) EXPECT_NEAR(area.at(x, y), sub.at(x, y), 1e-4f) << x << "," << y;
  }
}

// Lines through the middle of the region at several angles: the reflected
// region lies inside the output, so the sum is kept by both paths.
TEST_F(Reflect, ReflectionsConserveTheSum) {
  Image in(60, 60);
  std::mt19937 gen(17);
  std::uniform_real_distribution<float> v(0.0f, 50.0f);
  for (float& f : in.v) f = v(gen);
  const REGION_RECORD region{25, 25, 36, 34};
  double in_sum = 0.0;
  for (int y = 25; y <= 34; ++y)
    for (int x = 25; x <= 36; ++x) in_sum += in.at(x, y);
  const float directions[][2] = {{0, 1}, {1, 1}, {1, 0.2f}, {0.3f, 1}, {1, -0.7f}};
  for (const auto& d : directions) {
    for (int32_t sub : {0, 3}) {
      Image out(60, 60);
      MA_RREFLECT(in.dim, region, in.data(), 30.3f, 29.7f, 30.3f + d[0], 29.7f + d[1], sub, sub, out.dim,
                  REGION_RECORD{1, 1, 60, 60}, out.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      EXPECT_NEAR(out.sum(), in_sum, 2e-6 * in_sum) << d[0] << "," << d[1] << " sub-pixels " << sub;
    }
  }
}

TEST_F(Reflect, FailuresLeaveTheOutputAlone) {
  struct Case {
    float x1, y1, x2, y2;
    int32_t xs, ys;
    DIM_RECORD out_dim;
    REGION_RECORD out_region;
    int32_t expected;
  };
  const Case cases[] = {
      {2, 2, 2, 2, 2, 2, {6, 6}, {1, 1, 6, 6}, 20021}, {3, 0, 3, 6, 2, 2, {0, 6}, {1, 1, 6, 6}, 20001},
      {3, 0, 3, 6, 2, 2, {6, 0}, {1, 1, 6, 6}, 20002}, {3, 0, 3, 6, 2, 2, {6, 6}, {1, 1, 7, 6}, 20005},
      {3, 0, 3, 6, 0, 2, {6, 6}, {1, 1, 6, 7}, 20006}, {3, 0, 3, 6, -1, 2, {6, 6}, {1, 1, 6, 6}, 20017},
  };
  for (const Case& c : cases) {
    Image in(6, 6, 1.0f), out(6, 6, -1.0f);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_RREFLECT(in.dim, REGION_RECORD{1, 1, 6, 6}, in.data(), c.x1, c.y1, c.x2, c.y2, c.xs, c.ys, c.out_dim,
                c.out_region, out.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_DOUBLE_EQ(out.sum(), -36.0);
  }
}

TEST_F(Reflect, MaskReflection) {
  Mask in(6, 3), out(6, 3, 7);
  in.at(2, 2) = 0xFF;
  MA_L1REFLECT(in.dim, REGION_RECORD{2, 1, 4, 3}, in.data(), 3, 0, 3, 6, out.dim, REGION_RECORD{1, 1, 6, 3},
               out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 3; ++y)
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(out.at(x, y), (x == 5 && y == 2) ? 0xFF : 0) << x << "," << y;
  // Samples of two elements in one output element: the later element decides,
  // even when its flag is clear. A line at 45 degrees folds rows onto columns.
  Mask diag(4, 4), o2(8, 8);
  diag.at(1, 1) = 0xFF;
  MA_L1REFLECT(diag.dim, REGION_RECORD{1, 1, 4, 4}, diag.data(), 0, 0, 1, 1, o2.dim, REGION_RECORD{1, 1, 8, 8},
               o2.data(), status);
  EXPECT_EQ(o2.at(1, 1), 0xFF);
  Mask one(4, 4), o3(8, 8, 5);
  one.at(2, 1) = 0xFF;
  MA_L1REFLECT(one.dim, REGION_RECORD{1, 1, 4, 4}, one.data(), 0, 0, 1, 1, o3.dim, REGION_RECORD{1, 1, 8, 8},
               o3.data(), status);
  EXPECT_EQ(o3.at(1, 2), 0xFF);
  EXPECT_EQ(o3.at(2, 1), 0);
  EXPECT_EQ(o3.at(5, 5), 0);
}

TEST_F(Reflect, OneColumnRegionCollapsesOntoASegment) {
  Image in(4, 4), out(8, 4);
  in.at(2, 2) = 4.0f;
  MA_RREFLECT(in.dim, REGION_RECORD{2, 1, 2, 3}, in.data(), 3, 0, 3, 6, 0, 0, out.dim, REGION_RECORD{1, 1, 8, 4},
              out.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(out.sum(), 4.0, 1e-5);
  // The sub-pixel path puts every sub-pixel column at the first one's place.
  Image sub(8, 4);
  MA_RREFLECT(in.dim, REGION_RECORD{2, 1, 2, 3}, in.data(), 3, 0, 3, 6, 2, 2, sub.dim, REGION_RECORD{1, 1, 8, 4},
              sub.data(), status);
  EXPECT_FLOAT_EQ(sub.at(5, 2), 4.0f);
}

}  // namespace
}  // namespace talvo::test::reflect_test
