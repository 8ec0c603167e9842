#include <climits>
#include <cmath>

#include "array_fixture.h"
#include "maths/arrays/extremes.h"

namespace talvo::test {
namespace {

using Extremes = ArraysTest;

TEST_F(Extremes, MinimumMaximumAndMean) {
  Image a(3, 2, 100.0f);
  a.at(1, 1) = 3.0f;
  a.at(2, 1) = -2.0f;
  a.at(3, 1) = 7.5f;
  float lo = 0, hi = 0;
  MA_RMINMAX(a.dim, REGION_RECORD{1, 1, 3, 1}, a.data(), lo, hi, status);
  EXPECT_EQ(lo, -2.0f);
  EXPECT_EQ(hi, 7.5f);
  MA_RMINMAX(a.dim, REGION_RECORD{3, 1, 3, 1}, a.data(), lo, hi, status);
  EXPECT_EQ(lo, 7.5f);
  EXPECT_EQ(hi, 7.5f);
  MA_RMIN(a.dim, REGION_RECORD{1, 1, 3, 2}, a.data(), lo, status);
  MA_RMAX(a.dim, REGION_RECORD{1, 1, 3, 2}, a.data(), hi, status);
  EXPECT_EQ(lo, -2.0f);
  EXPECT_EQ(hi, 100.0f);

  Image b(2, 2);
  b.v = {1, 2, 3, 4};
  float mean = 0;
  MA_RMEAN(b.dim, REGION_RECORD{1, 1, 2, 2}, b.data(), mean, status);
  EXPECT_EQ(mean, 2.5f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Extremes, MaskedMaximum) {
  Image a(3, 1);
  a.v = {1.0f, 50.0f, 2.0f};
  Mask m(3, 1, 0xFF);
  float hi = 0;
  MA_MRMAX(a.dim, REGION_RECORD{1, 1, 3, 1}, a.data(), m.data(), hi, status);
  EXPECT_EQ(hi, -1.7e38f);
  m.at(3, 1) = 0;
  MA_MRMAX(a.dim, REGION_RECORD{1, 1, 3, 1}, a.data(), m.data(), hi, status);
  EXPECT_EQ(hi, 2.0f);
}

TEST_F(Extremes, BadRegionLeavesResultsUnwritten) {
  Image a(3, 1);
  float lo = 9, hi = 9;
  ConsoleCapture cap;
  MA_RMINMAX(a.dim, REGION_RECORD{1, 1, 3, 2}, a.data(), lo, hi, status);
  EXPECT_EQ(status, 20006);
  EXPECT_EQ(position(), "Subroutine MA_RMINMAX V0.2");
  EXPECT_EQ(lo, 9.0f);
  EXPECT_EQ(hi, 9.0f);
}

TEST_F(Extremes, LinearRamp) {
  std::vector<float> x = {1.0f, 100.0f, 50.5f}, v = {2.0f, 2.0f, 2.0f};
  MA_1DINTERCORR(3, 1, 3, 1.0f, 100.0f, 1.1f, x.data(), v.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(v[0], 2.0f);
  EXPECT_FLOAT_EQ(v[1], 2.2f);
  EXPECT_FLOAT_EQ(v[2], 2.1f);
  struct Case {
    int32_t n, first, last;
    float ref, scal;
    int32_t expected;
  };
  const Case cases[] = {{0, 1, 1, 1.0f, 2.0f, 20001}, {3, 1, 4, 1.0f, 2.0f, 20005}, {3, 3, 2, 1.0f, 2.0f, 20005},
                        {3, 0, 2, 1.0f, 2.0f, 20005}, {3, 1, 3, 5.0f, 5.0f, 20021}};
  for (const Case& c : cases) {
    std::vector<float> w = {1.0f, 1.0f, 1.0f};
    IO_STATUS_RESET(status);
    MA_1DINTERCORR(c.n, c.first, c.last, c.ref, c.scal, 2.0f, x.data(), w.data(), status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(position(), "Subroutine MA_1DINTERCORR V0.1");
    EXPECT_EQ(w, (std::vector<float>{1.0f, 1.0f, 1.0f}));
  }
}

TEST_F(Extremes, DigitOfAnInteger) {
  struct Case {
    int32_t value, digit, expected;
  };
  const Case cases[] = {{12345, 1, 5}, {12345, 3, 3}, {12345, 6, 0}, {-4321, 2, 2},
                        {INT_MIN, 1, 8}, {INT_MIN, 10, 2}, {2147483647, 10, 2}};
  for (const Case& c : cases) EXPECT_EQ(MA_EXDIGIT(c.value, c.digit, status), c.expected) << c.value;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(MA_EXDIGIT(12345, 11, status), -1);
  EXPECT_EQ(status, 20017);
  EXPECT_EQ(position(), "Function Ma_exdigit V0.2");
  EXPECT_EQ(MA_EXDIGIT(12345, 1, status), -1);
}

TEST_F(Extremes, PowerOfTen) {
  EXPECT_NEAR(MA_POWEROFTEN(0.0372), 0.01, 1e-15);
  EXPECT_EQ(MA_POWEROFTEN(5.0), 1.0);
  EXPECT_EQ(MA_POWEROFTEN(-250.0), 100.0);
  EXPECT_EQ(MA_POWEROFTEN(10.0), 10.0);
  // Values with no leading digit end at once.
  EXPECT_EQ(MA_POWEROFTEN(0.0), 1.0);
  EXPECT_EQ(MA_POWEROFTEN(INFINITY), 1.0);
  EXPECT_EQ(MA_POWEROFTEN(NAN), 1.0);
}

}  // namespace
}  // namespace talvo::test
