#include <algorithm>
#include <cmath>
#include <limits>

#include "array_fixture.h"
#include "maths/arrays/region_frame.h"
#include "filter_images.h"
#include "maths/arrays/box_smooth.h"

namespace talvo::test::box_smooth_test {
namespace {

using BoxSmooth = ArraysTest;

// Mean (or sum) of the finite values of the box on (x, y) cut to the region,
// formed directly; NaN when the box holds none.
double cut_box(const Image& in, const REGION_RECORD& r, int x, int y, int wx, int wy, bool average) {
  double sum = 0.0;
  int n = 0;
  for (int v = std::max(r.y_start, y - (wy - 1) / 2); v <= std::min(r.y_end, y + wy / 2); ++v)
    for (int u = std::max(r.x_start, x - (wx - 1) / 2); u <= std::min(r.x_end, x + wx / 2); ++u) {
      if (!std::isfinite(in.at(u, v))) continue;
      sum += in.at(u, v);
      ++n;
    }
  if (n == 0) return std::nan("");
  return average ? sum / n : sum;
}

// True when the box on (x, y) reaches element (u, v).
bool box_holds(int x, int y, int wx, int wy, int u, int v) {
  return u >= x - (wx - 1) / 2 && u <= x + wx / 2 && v >= y - (wy - 1) / 2 && v <= y + wy / 2;
}

TEST_F(BoxSmooth, ConstantImageStaysConstantAndOutsideIsUntouched) {
  const int32_t boxes[][2] = {{1, 1}, {2, 3}, {3, 3}, {4, 1}, {5, 5}, {6, 4}};
  for (const auto& b : boxes) {
    Image in(9, 8, 7.25f), out(10, 9, -1.0f);
    const REGION_RECORD r{2, 3, 8, 7};
    IO_STATUS_RESET(status);
    MA_TOPHATCON(in.dim, r, in.data(), b[0], b[1], true, out.dim, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 10; ++x)
        EXPECT_FLOAT_EQ(out.at(x, y), inside_region(r, x, y) ? 7.25f : -1.0f) << b[0] << "x" << b[1];
  }
}

TEST_F(BoxSmooth, SumsAreNotScaledUpAtTheEdges) {
  Image in(5, 4, 1.0f), out(5, 4);
  MA_TOPHATCON(in.dim, REGION_RECORD{1, 1, 5, 4}, in.data(), 3, 3, false, out.dim, out.data(), status);
  const float expected[4][5] = {{4, 6, 6, 6, 4}, {6, 9, 9, 9, 6}, {6, 9, 9, 9, 6}, {4, 6, 6, 6, 4}};
  for (int y = 1; y <= 4; ++y)
    for (int x = 1; x <= 5; ++x) EXPECT_EQ(out.at(x, y), expected[y - 1][x - 1]);
}

TEST_F(BoxSmooth, HandWorkedBoxes) {
  // 1 x 3 averaging: the mean of an element and its neighbours above and
  // below, of two on the region's first and last rows.
  Image col(1, 4), out(1, 4);
  col.v = {1, 2, 4, 8};
  MA_TOPHATCON(col.dim, REGION_RECORD{1, 1, 1, 4}, col.data(), 1, 3, true, out.dim, out.data(), status);
  EXPECT_EQ(out.v, (std::vector<float>{1.5f, 7.0f / 3.0f, 14.0f / 3.0f, 6.0f}));
  // 2 x 1: an even box reaches one element upwards.
  Image row(5, 1), out2(5, 1);
  row.v = {1, 5, 2, 8, 3};
  MA_TOPHATCON(row.dim, REGION_RECORD{1, 1, 5, 1}, row.data(), 2, 1, true, out2.dim, out2.data(), status);
  EXPECT_EQ(out2.v, (std::vector<float>{3.0f, 3.5f, 5.0f, 5.5f, 3.0f}));
  // 1 x 1 copies the region with the switch either way.
  for (bool average : {true, false}) {
    Image out3(5, 1, -1.0f);
    MA_TOPHATCON(row.dim, REGION_RECORD{2, 1, 4, 1}, row.data(), 1, 1, average, out3.dim, out3.data(), status);
    EXPECT_EQ(out3.v, (std::vector<float>{-1, 5, 2, 8, -1}));
  }
  ASSERT_EQ(status, STATUS_GOOD);
}

TEST_F(BoxSmooth, RunningSumsMatchTheCutBoxFormedDirectly) {
  // Boxes up to the region's size, odd and even, sums and means; the output
  // array has dimensions of its own.
  Image in(11, 9), out(13, 10);
  for (std::size_t i = 0; i < in.v.size(); ++i) in.v[i] = static_cast<float>((i * 37) % 23) - 5.0f;
  const REGION_RECORD r{3, 2, 10, 8};
  const int32_t boxes[][2] = {{1, 2}, {2, 2}, {3, 5}, {4, 4}, {8, 1}, {8, 7}, {7, 7}};
  for (const auto& b : boxes)
    for (bool average : {true, false}) {
      out.v.assign(out.v.size(), -1.0f);
      MA_TOPHATCON(in.dim, r, in.data(), b[0], b[1], average, out.dim, out.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      for (int y = r.y_start; y <= r.y_end; ++y)
        for (int x = r.x_start; x <= r.x_end; ++x)
          EXPECT_NEAR(out.at(x, y), cut_box(in, r, x, y, b[0], b[1], average), 1e-4)
              << b[0] << "x" << b[1] << " at " << x << "," << y;
      EXPECT_EQ(out.at(2, 2), -1.0f);
      EXPECT_EQ(out.at(11, 8), -1.0f);
    }
  // A box as large as an odd region gives its centre the whole region's mean.
  const REGION_RECORD odd{3, 2, 9, 8};
  MA_TOPHATCON(in.dim, odd, in.data(), 7, 7, true, out.dim, out.data(), status);
  EXPECT_NEAR(out.at(6, 5), cut_box(in, odd, 6, 5, 99, 99, true), 1e-5);
}

TEST_F(BoxSmooth, OneBadOrHugeValueChangesOnlyTheBoxesThatHoldIt) {
  // Values near 100 with one value that is not finite, or finite but huge:
  // every box that does not hold it has the plain mean of its values, to
  // float precision; a box that holds a NaN or an infinity has the mean of
  // its finite values, and one that holds the huge value its plain mean.
  const float bad_values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3.4e38f, -3.4e38f};
  const int32_t boxes[][2] = {{3, 3}, {5, 5}, {4, 2}, {1, 7}, {9, 1}};
  const int bad_x = 7, bad_y = 6;
  Image in(24, 20);
  for (int y = 1; y <= 20; ++y)
    for (int x = 1; x <= 24; ++x) in.at(x, y) = 100.0f + static_cast<float>((x * 7 + y * 13) % 17) * 0.37f;
  const REGION_RECORD r{2, 2, 23, 19};
  for (float bad : bad_values) {
    Image image = in;
    image.at(bad_x, bad_y) = bad;
    for (const auto& b : boxes) {
      Image out(24, 20, -1.0f);
      IO_STATUS_RESET(status);
      MA_TOPHATCON(image.dim, r, image.data(), b[0], b[1], true, out.dim, out.data(), status);
      ASSERT_EQ(status, STATUS_GOOD);
      int wrong = 0;
      for (int y = r.y_start; y <= r.y_end; ++y)
        for (int x = r.x_start; x <= r.x_end; ++x) {
          const float expected = static_cast<float>(cut_box(image, r, x, y, b[0], b[1], true));
          const bool holds = box_holds(x, y, b[0], b[1], bad_x, bad_y);
          if (!holds && std::fabs(expected - 100.0f) > 10.0f) ADD_FAILURE() << "the reference holds the bad value";
          if (!(out.at(x, y) == expected || std::fabs(out.at(x, y) - expected) <= 4e-7f * std::fabs(expected)))
            ++wrong;
        }
      EXPECT_EQ(wrong, 0) << bad << " with a " << b[0] << "x" << b[1] << " box";
    }
  }
}

TEST_F(BoxSmooth, BoxWithoutAFiniteValueGivesNaN) {
  // Sums and means alike; the 1 x 1 box copies the region as it is.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Image row(5, 1);
  row.v = {nan, inf, 5.0f, 2.0f, -inf};
  for (bool average : {true, false}) {
    Image out(5, 1, -1.0f);
    MA_TOPHATCON(row.dim, REGION_RECORD{1, 1, 5, 1}, row.data(), 2, 1, average, out.dim, out.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_TRUE(std::isnan(out.v[0]));
    EXPECT_EQ(out.v[1], 5.0f);
    EXPECT_EQ(out.v[2], average ? 3.5f : 7.0f);
    EXPECT_EQ(out.v[3], 2.0f);
    EXPECT_TRUE(std::isnan(out.v[4]));
  }
}

TEST_F(BoxSmooth, SameArrayInAndOutGivesTheResultOfSeparateArrays) {
  Image in(7, 6), separate(7, 6);
  in.numbered();
  Image same = in;
  const REGION_RECORD r{2, 2, 6, 5};
  MA_TOPHATCON(in.dim, r, in.data(), 3, 2, true, separate.dim, separate.data(), status);
  MA_TOPHATCON(same.dim, r, same.data(), 3, 2, true, same.dim, same.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = r.y_start; y <= r.y_end; ++y)
    for (int x = r.x_start; x <= r.x_end; ++x) EXPECT_EQ(same.at(x, y), separate.at(x, y));
}

TEST_F(BoxSmooth, BadArgumentsLeaveTheOutputUnchanged) {
  struct Case {
    DIM_RECORD in_dim;
    REGION_RECORD region;
    int32_t wx, wy;
    DIM_RECORD out_dim;
    int32_t expected;
    const char* position;
  };
  const char* own = "Subroutine MA_TOPHATCON V0.6";
  const Case cases[] = {
      {{6, 5}, {1, 1, 6, 5}, 7, 1, {6, 5}, 20017, own},          // wider than the region
      {{6, 5}, {1, 1, 6, 5}, 0, 1, {6, 5}, 20017, own},
      {{6, 5}, {1, 1, 6, 5}, 2, 6, {6, 5}, 20018, own},
      {{6, 5}, {1, 1, 6, 5}, 2, 2, {0, 5}, 20001, own},
      {{6, 5}, {1, 1, 6, 5}, 2, 2, {6, -1}, 20002, own},
      {{6, 5}, {0, 1, 3, 5}, 2, 2, {6, 5}, 20005, own},           // region check reported last
      {{6, 5}, {1, 2, 6, 6}, 7, 2, {6, 5}, 20017, own},           // box test first
      {{6, 5}, {1, 1, 6, 5}, 2, 2, {5, 5}, 20009, own},           // output smaller than the region
      {{6, 5}, {1, 1, 6, 5}, 3, 1, {6, 4}, 20010, own},
      {{6, 5}, {1, 1, 6, 5}, 1, 1, {5, 5}, 20009, "Subroutine MA_RCOPY V0.2"},
  };
  for (const Case& c : cases) {
    Image in(6, 5, 1.0f), out(6, 5, -1.0f);
    IO_STATUS_RESET(status);
    ConsoleCapture cap;
    MA_TOPHATCON(c.in_dim, c.region, in.data(), c.wx, c.wy, true, c.out_dim, out.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), c.position);
    EXPECT_DOUBLE_EQ(out.sum(), -30.0);
  }
  // Entered with a bad status: only the position is recorded.
  IO_STATUS_RESET(status);
  status = 20017;
  Image in(2, 2), out(2, 2, -1.0f);
  MA_TOPHATCON(in.dim, REGION_RECORD{1, 1, 2, 2}, in.data(), 2, 2, true, out.dim, out.data(), status);
  EXPECT_EQ(status, 20017);
  EXPECT_EQ(position(), "Subroutine MA_TOPHATCON V0.6");
}

}  // namespace
}  // namespace talvo::test::box_smooth_test
