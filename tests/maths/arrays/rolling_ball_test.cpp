#include <cmath>
#include <vector>

#include "array_fixture.h"
#include "maths/arrays/region_frame.h"
#include "filter_images.h"
#include "maths/arrays/rolling_ball.h"

namespace talvo::test::rolling_ball_test {
namespace {

using RollingBall = ArraysTest;

TEST_F(RollingBall, BallProfile) {
  std::vector<float> b(9, -1.0f);
  MA_DEFINEBALL(3, 3, 3, 3, 0.0f, 3, 3, b.data(), status);
  const float side = std::sqrt(5.0f) / 3.0f, diagonal = 1.0f / 3.0f;
  const float expected[9] = {diagonal, side, diagonal, side, 1.0f, side, diagonal, side, diagonal};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(b[i], expected[i], 1e-6) << i;

  // A quarter turn swaps the two diameters.
  std::vector<float> turned(35), plain(35);
  MA_DEFINEBALL(5, 7, 5, 3, 1.5707964f, 5, 7, turned.data(), status);
  MA_DEFINEBALL(5, 7, 3, 5, 0.0f, 5, 7, plain.data(), status);
  for (int i = 0; i < 35; ++i) EXPECT_NEAR(turned[i], plain[i], 1e-5) << i;

  // Into a wider array: the columns beyond nx are not touched. A diameter
  // of 0 gives zeros; nx below 1 touches nothing.
  std::vector<float> wide(12, -1.0f);
  MA_DEFINEBALL(3, 3, 3, 3, 0.0f, 4, 3, wide.data(), status);
  EXPECT_NEAR(wide[5], 1.0f, 1e-6);
  EXPECT_EQ(wide[3], -1.0f);
  EXPECT_EQ(wide[11], -1.0f);
  MA_DEFINEBALL(3, 3, 0, 3, 0.0f, 4, 3, wide.data(), status);
  EXPECT_EQ(wide[5], 0.0f);
  MA_DEFINEBALL(0, 3, 3, 3, 0.0f, 4, 3, wide.data(), status);
  EXPECT_EQ(wide[5], 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RollingBall, FlatImagesLoseTheirLevel) {
  struct Case {
    int32_t fx, fy, dx, dy;
    float level, expected;
  };
  const Case cases[] = {
      {1, 1, 1, 1, 6.5f, 0.0f},
      {1, 1, 7, 2, 6.5f, 0.0f},
      {9, 9, 5, 5, 6.5f, 0.0f},   // window larger than the ball
      {2, 2, 1, 1, 6.5f, 6.5f},   // no profile value counts: the data stay
      {1, 1, 3, 3, -4.0f, 0.0f},
  };
  for (const Case& c : cases) {
    Record in(8, 7, c.level), out(8, 7, -1.0f);
    in.r.roi = REGION_RECORD{2, 2, 7, 6};
    IO_STATUS_RESET(status);
    MA_ROLLINGBALL(in.r, c.fx, c.fy, c.dx, c.dy, out.r, status);
    ASSERT_EQ(status, STATUS_GOOD);
    for (int y = 1; y <= 7; ++y)
      for (int x = 1; x <= 8; ++x)
        EXPECT_EQ(out.at(x, y), inside_region(in.r.roi, x, y) ? c.expected : -1.0f) << c.fx << " " << c.dx;
  }
  // Negative data give a negative ball height: the output rises above the
  // input (the diagonal neighbours decide: -4 / (1/3)).
  Record neg(5, 5, -4.0f), out(5, 5);
  MA_ROLLINGBALL(neg.r, 3, 3, 3, 3, out.r, status);
  EXPECT_NEAR(out.at(3, 3), 8.0f, 1e-4);
}

TEST_F(RollingBall, SpikeOnAFlatBackground) {
  const float c = 10.0f, d = 1000.0f;
  Record in(7, 7, c), out(7, 7);
  in.at(4, 4) = c + d;
  MA_ROLLINGBALL(in.r, 3, 3, 3, 3, out.r, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 7; ++y)
    for (int x = 1; x <= 7; ++x) {
      if (x == 4 && y == 4) {
        EXPECT_NEAR(out.at(x, y), c + d - 3.0f * c / std::sqrt(5.0f), 1e-3);
      } else {
        EXPECT_EQ(out.at(x, y), 0.0f) << x << "," << y;
      }
    }
}

TEST_F(RollingBall, SmoothBackgroundIsRemovedAndPeaksStay) {
  // A gentle slope under two narrow peaks: every element off the peaks ends
  // at 0, each peak keeps most of its height.
  Record in(16, 12), out(16, 12);
  for (int y = 1; y <= 12; ++y)
    for (int x = 1; x <= 16; ++x) in.at(x, y) = 100.0f + 0.5f * x + 0.25f * y;
  in.at(5, 5) += 50.0f;
  in.at(11, 8) += 80.0f;
  MA_ROLLINGBALL(in.r, 5, 5, 5, 5, out.r, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 1; y <= 12; ++y)
    for (int x = 1; x <= 16; ++x) {
      if ((x == 5 && y == 5) || (x == 11 && y == 8)) continue;
      EXPECT_EQ(out.at(x, y), 0.0f) << x << "," << y;
    }
  EXPECT_GT(out.at(5, 5), 30.0f);
  EXPECT_LT(out.at(5, 5), 50.0f);
  EXPECT_GT(out.at(11, 8), 60.0f);
  EXPECT_LT(out.at(11, 8), 80.0f);
}

TEST_F(RollingBall, WindowsReachBeforeTheRegionButNotBeyondIt) {
  Record in(7, 7, 10.0f), out(7, 7);
  in.r.roi = REGION_RECORD{3, 3, 5, 5};
  in.at(2, 3) = 1.0f;  // before the region's first column, beside (3, 3)
  in.at(6, 4) = 1.0f;  // beyond its last column, beside (5, 4)
  MA_ROLLINGBALL(in.r, 3, 3, 3, 3, out.r, status);
  EXPECT_NEAR(out.at(3, 3), 10.0f - 3.0f / std::sqrt(5.0f), 1e-5);
  EXPECT_EQ(out.at(5, 4), 0.0f);
}

TEST_F(RollingBall, FilterFarWiderThanTheImage) {
  // Only the part of the profile that a window can reach is formed; the
  // result is that of the whole profile.
  Record in(6, 5), out(6, 5);
  in.scrambled(11);
  for (float& v : in.r.data) v += 1.0f;
  in.r.roi = REGION_RECORD{2, 2, 5, 4};
  const int32_t f = 41, dball = 37;
  std::vector<float> ball(static_cast<std::size_t>(f) * f);
  MA_DEFINEBALL(f, f, dball, dball, 0.0f, f, f, ball.data(), status);
  MA_ROLLINGBALL(in.r, f, f, dball, dball, out.r, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int y = 2; y <= 4; ++y)
    for (int x = 2; x <= 5; ++x) {
      float s = 1.7e38f;
      for (int v = 1; v <= 4; ++v)
        for (int u = 1; u <= 5; ++u) {
          const float w = ball[static_cast<std::size_t>(v - y + 20) * f + (u - x + 20)];
          if (w > 0.15f) s = std::min(s, in.at(u, v) / w);
        }
      EXPECT_EQ(out.at(x, y), in.at(x, y) - s) << x << "," << y;
    }
  // A filter of a million elements each way costs no more.
  MA_ROLLINGBALL(in.r, 1000001, 1000001, 1000001, 1000001, out.r, status);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RollingBall, BadArgumentsLeaveTheOutputUnchanged) {
  struct Case {
    int32_t fx, fy, dx, dy, out_x, out_y;
    int32_t expected;
  };
  const Case cases[] = {
      {3, 3, 0, 3, 6, 5, 20017}, {0, 3, 3, 3, 6, 5, 20017}, {3, 3, 3, -1, 6, 5, 20018},
      {3, 0, 3, 3, 6, 5, 20018}, {3, 3, 3, 3, 5, 5, 20005}, {3, 3, 3, 3, 6, 4, 20006},
  };
  for (const Case& c : cases) {
    Record in(6, 5, 1.0f), out(c.out_x, c.out_y, -1.0f);
    IO_STATUS_RESET(status);
    MA_ROLLINGBALL(in.r, c.fx, c.fy, c.dx, c.dy, out.r, status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_ROLLINGBALL V0.2");
    for (float v : out.r.data) EXPECT_EQ(v, -1.0f);
  }
  // An input record whose region starts before the array.
  Record in(6, 5, 1.0f), out(6, 5, -1.0f);
  in.r.roi.x_start = 0;
  IO_STATUS_RESET(status);
  MA_ROLLINGBALL(in.r, 3, 3, 3, 3, out.r, status);
  EXPECT_EQ(status, 20005);
  IO_STATUS_RESET(status);
  status = 20005;
  std::vector<float> b(4, -1.0f);
  MA_DEFINEBALL(2, 2, 2, 2, 0.0f, 2, 2, b.data(), status);
  EXPECT_EQ(position(), "Subroutine MA_DEFINEBALL V0.1");
  EXPECT_EQ(b[0], -1.0f);
}

}  // namespace
}  // namespace talvo::test::rolling_ball_test
