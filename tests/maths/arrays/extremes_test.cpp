#include <climits>
#include <cmath>
#include <limits>
#include <utility>

#include "array_fixture.h"
#include "maths/arrays/extremes.h"

namespace talvo::test::extremes_test {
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

// A region large enough to be shared out between threads and scanned four
// elements at a time, rows not a multiple of four long: the extremes are
// those of a plain scan, wherever they lie, with NaNs and masked elements
// (lowest mask bit set) passed over.
TEST_F(Extremes, LargeRegionsAgreeWithAPlainScan) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Image a(1103, 601);
  for (std::size_t i = 0; i < a.v.size(); ++i) a.v[i] = static_cast<float>((i * 7919) % 10007) - 5000.0f;
  Mask m(1103, 601);
  struct Case {
    int32_t x, y;
    float value;
    uint8_t mask;
  };
  // Masked outliers, an outlier whose mask byte has only another bit set,
  // NaNs, and extremes in the last elements of a row and region.
  const Case cases[] = {{5, 7, 9.0e6f, 1},   {1100, 600, -9.0e6f, 3}, {17, 300, 8.0e6f, 2},
                        {1101, 2, nan, 0},   {3, 3, nan, 0},          {1101, 599, -7.0e6f, 0},
                        {1102, 1, 1.0e7f, 0}};
  for (const Case& c : cases) {
    a.at(c.x, c.y) = c.value;
    m.at(c.x, c.y) = c.mask;
  }
  const REGION_RECORD region{3, 2, 1101, 600};
  float want_lo = 1.7e38f, want_hi = -1.7e38f, want_masked_hi = -1.7e38f;
  for (int32_t y = region.y_start; y <= region.y_end; ++y)
    for (int32_t x = region.x_start; x <= region.x_end; ++x) {
      const float v = a.at(x, y);
      if (v < want_lo) want_lo = v;
      if (v > want_hi) want_hi = v;
      if ((m.at(x, y) & 1u) == 0 && v > want_masked_hi) want_masked_hi = v;
    }
  ASSERT_EQ(want_lo, -9.0e6f);
  ASSERT_EQ(want_hi, 9.0e6f);
  ASSERT_EQ(want_masked_hi, 8.0e6f);
  float lo = 0, hi = 0, masked_hi = 0;
  MA_RMINMAX(a.dim, region, a.data(), lo, hi, status);
  MA_MRMAX(a.dim, region, a.data(), m.data(), masked_hi, status);
  EXPECT_EQ(lo, want_lo);
  EXPECT_EQ(hi, want_hi);
  EXPECT_EQ(masked_hi, want_masked_hi);
  // Every element masked: the start values stay.
  Mask all(1103, 601, 1);
  MA_MRMAX(a.dim, region, a.data(), all.data(), masked_hi, status);
  EXPECT_EQ(masked_hi, -1.7e38f);
  EXPECT_EQ(status, STATUS_GOOD);
}

// Values beyond 1.7e38, up to the largest of single precision, are found as
// extremes of either sign, in a small region and in one large enough to be
// scanned four at a time and shared out between threads; a region of
// nothing but masked elements and NaNs, and extremes that are infinite
// alone, give 1.7e38 and -1.7e38.
TEST_F(Extremes, EveryFiniteValueCanBeAnExtreme) {
  const float largest = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float base, low, high;  // every element, then one lower and one higher
    float minimum, maximum;
  } cases[] = {
      {"flat 3E38", 3.0e38f, 3.0e38f, 3.0e38f, 3.0e38f, 3.0e38f},
      {"3E38 +- 1E32", 3.0e38f, 3.0e38f - 1.0e32f, 3.0e38f + 1.0e32f, 3.0e38f - 1.0e32f, 3.0e38f + 1.0e32f},
      {"flat -3E38", -3.0e38f, -3.0e38f, -3.0e38f, -3.0e38f, -3.0e38f},
      {"the largest values", 0.0f, -largest, largest, -largest, largest},
      {"2E38 to the largest", 2.0e38f, 2.0e38f, largest, 2.0e38f, largest},
      {"NaN apart from two", nan, 1.8e38f, 3.3e38f, 1.8e38f, 3.3e38f},
      {"+Inf alone", inf, inf, inf, 1.7e38f, inf},
      {"-Inf alone", -inf, -inf, -inf, -inf, -1.7e38f},
      {"NaN alone", nan, nan, nan, 1.7e38f, -1.7e38f},
  };
  for (const auto& [nx, ny] : {std::pair<int32_t, int32_t>{5, 3}, {1103, 601}}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " over " << nx << " x " << ny);
      Image a(nx, ny, c.base);
      a.at(nx - 1, ny) = c.low;
      a.at(2, 1) = c.high;
      const REGION_RECORD all{1, 1, nx, ny};
      float lo = 0, hi = 0, only_lo = 0, only_hi = 0, masked_hi = 0;
      MA_RMINMAX(a.dim, all, a.data(), lo, hi, status);
      MA_RMIN(a.dim, all, a.data(), only_lo, status);
      MA_RMAX(a.dim, all, a.data(), only_hi, status);
      Mask m(nx, ny);
      MA_MRMAX(a.dim, all, a.data(), m.data(), masked_hi, status);
      EXPECT_EQ(lo, c.minimum);
      EXPECT_EQ(hi, c.maximum);
      EXPECT_EQ(only_lo, c.minimum);
      EXPECT_EQ(only_hi, c.maximum);
      EXPECT_EQ(masked_hi, c.maximum);
      // Every element masked.
      Mask every(nx, ny, 1);
      MA_MRMAX(a.dim, all, a.data(), every.data(), masked_hi, status);
      EXPECT_EQ(masked_hi, -1.7e38f);
    }
  }
  EXPECT_EQ(status, STATUS_GOOD);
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
}  // namespace talvo::test::extremes_test
