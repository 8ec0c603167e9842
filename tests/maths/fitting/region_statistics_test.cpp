#include "maths/fitting/region_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "function_fixture.h"
#include "maths/fitting/display_range.h"

using namespace talvo;

namespace region_statistics_test {
namespace {

class RegionStatistics : public talvo::test::FunctionTest {};

struct Figures {
  float maximum = 9, minimum = 9, mean = 9, total = 9, rms = 9, sigma = 9, skew = 9;
  float e1 = 9, e2 = 9, e3 = 9, e4 = 9;
};

Figures statistics(const DIM_RECORD& dim, const REGION_RECORD& r, const std::vector<float>& a, int32_t& status) {
  Figures f;
  MA_STATISTICS(dim, r, a.data(), f.maximum, f.minimum, f.mean, f.total, f.rms, f.sigma, f.skew, f.e1, f.e2, f.e3,
                f.e4, status);
  return f;
}

TEST_F(RegionStatistics, KnownRegions) {
  // A 4 x 3 array; the region (2,2)-(3,3) holds 1, 2, 3, 4, the rest 100.
  const DIM_RECORD dim{4, 3};
  std::vector<float> a(12, 100.0f);
  a[5] = 1.0f, a[6] = 2.0f, a[9] = 3.0f, a[10] = 4.0f;
  Figures f = statistics(dim, {2, 2, 3, 3}, a, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(f.maximum, 4.0f);
  EXPECT_EQ(f.minimum, 1.0f);
  EXPECT_EQ(f.mean, 2.5f);
  EXPECT_EQ(f.total, 10.0f);
  EXPECT_FLOAT_EQ(f.rms, std::sqrt(7.5f));
  EXPECT_FLOAT_EQ(f.sigma, std::sqrt(5.0f / 3.0f));
  EXPECT_NEAR(f.skew, 0.0f, 1e-7);
  EXPECT_EQ(f.e1, 0.0f);
  EXPECT_EQ(f.e4, 0.0f);

  // A skewed sample: 0, 0, 0, 6 has mean 1.5, sigma 3 and skewness
  // sum (v - mean)^3 / (n sigma^3) = (3 x -3.375 + 91.125) / 108 = 0.75.
  const std::vector<float> b{0, 0, 0, 6};
  f = statistics({4, 1}, {1, 1, 4, 1}, b, status);
  EXPECT_FLOAT_EQ(f.sigma, 3.0f);
  EXPECT_FLOAT_EQ(f.skew, 0.75f);

  // A constant region, and a single element: no spread, no skewness.
  const std::vector<float> c(6, -2.5f);
  f = statistics({3, 2}, {1, 1, 3, 2}, c, status);
  EXPECT_EQ(f.minimum, -2.5f);
  EXPECT_EQ(f.maximum, -2.5f);
  EXPECT_EQ(f.mean, -2.5f);
  EXPECT_EQ(f.rms, 2.5f);
  EXPECT_EQ(f.sigma, 0.0f);
  EXPECT_EQ(f.skew, 0.0f);
  f = statistics({3, 2}, {2, 2, 2, 2}, c, status);
  EXPECT_EQ(f.sigma, 0.0f);
  EXPECT_EQ(f.skew, 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RegionStatistics, MaskedRegions) {
  const DIM_RECORD dim{3, 2};
  const std::vector<float> a{1, 2, 3, 4, 5, 60};
  std::vector<uint8_t> mask{0, 0xFF, 0, 0, 2, 1};  // lowest bit: 2 and 60 masked, 5 not
  int32_t n = -5;
  Figures f;
  MA_MSTATISTICS(dim, {1, 1, 3, 2}, a.data(), mask.data(), n, f.maximum, f.minimum, f.mean, f.total, f.rms, f.sigma,
                 f.skew, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(f.maximum, 5.0f);
  EXPECT_EQ(f.minimum, 1.0f);
  EXPECT_EQ(f.total, 13.0f);
  EXPECT_EQ(f.mean, 3.25f);
  EXPECT_FLOAT_EQ(f.rms, std::sqrt(51.0f / 4.0f));
  EXPECT_FLOAT_EQ(f.sigma, std::sqrt((51.0f - 4.0f * 3.25f * 3.25f) / 3.0f));

  // One unmasked element: sigma -1 and skewness 0.
  const std::vector<uint8_t> one{1, 1, 1, 0, 1, 1};
  MA_MSTATISTICS(dim, {1, 1, 3, 2}, a.data(), one.data(), n, f.maximum, f.minimum, f.mean, f.total, f.rms, f.sigma,
                 f.skew, status);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(f.mean, 4.0f);
  EXPECT_EQ(f.sigma, -1.0f);
  EXPECT_EQ(f.skew, 0.0f);

  // All masked: count 0, the starting extremes, the rest untouched.
  const std::vector<uint8_t> all(6, 1);
  Figures g;
  MA_MSTATISTICS(dim, {1, 1, 3, 2}, a.data(), all.data(), n, g.maximum, g.minimum, g.mean, g.total, g.rms, g.sigma,
                 g.skew, status);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(g.maximum, -1.7e38f);
  EXPECT_EQ(g.minimum, 1.7e38f);
  EXPECT_EQ(g.mean, 9.0f);
  EXPECT_EQ(g.sigma, 9.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

// Extremes beyond 1.7E38, up to the largest value of either sign, are
// found by both routines; a region of +Inf alone keeps the minimum a
// region without counted elements gives.
TEST_F(RegionStatistics, ExtremesBeyond1Point7E38AreFound) {
  constexpr float greatest = std::numeric_limits<float>::max();
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    std::vector<float> values;
    float minimum, maximum;
  } cases[] = {
      {{3.0e38f, 3.0e38f, 3.0e38f}, 3.0e38f, 3.0e38f},
      {{2.0e38f, greatest, 3.0e38f}, 2.0e38f, greatest},
      {{-3.0e38f, -3.0e38f, -3.0e38f}, -3.0e38f, -3.0e38f},
      {{-2.0e38f, -greatest, -3.0e38f}, -greatest, -2.0e38f},
      {{inf, inf, inf}, 1.7e38f, inf},
  };
  const std::vector<uint8_t> none(3, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values[1]);
    const Figures f = statistics({3, 1}, {1, 1, 3, 1}, c.values, status);
    EXPECT_EQ(f.minimum, c.minimum);
    EXPECT_EQ(f.maximum, c.maximum);
    int32_t n = 0;
    Figures g;
    MA_MSTATISTICS({3, 1}, {1, 1, 3, 1}, c.values.data(), none.data(), n, g.maximum, g.minimum, g.mean, g.total, g.rms,
                   g.sigma, g.skew, status);
    EXPECT_EQ(g.minimum, c.minimum);
    EXPECT_EQ(g.maximum, c.maximum);
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(RegionStatistics, ValuesNotAllFiniteLeaveTheSpreadUndefined) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::vector<float> values;
    float mean;  // NaN where the sum is NaN
  } cases[] = {
      {{1, nan, 3}, nan}, {{1, inf, 3}, inf}, {{-inf, 2, 3}, -inf}, {{inf, -inf}, nan}, {{nan}, nan}, {{inf}, inf},
  };
  for (const Case& c : cases) {
    const int32_t n = static_cast<int32_t>(c.values.size());
    const Figures f = statistics({n, 1}, {1, 1, n, 1}, c.values, status);
    ASSERT_EQ(status, STATUS_GOOD);
    if (std::isnan(c.mean)) {
      EXPECT_TRUE(std::isnan(f.mean)) << c.values[0];
    } else {
      EXPECT_EQ(f.mean, c.mean);
    }
    EXPECT_TRUE(std::isnan(f.rms)) << n << " values from " << c.values[0];
    EXPECT_TRUE(std::isnan(f.sigma)) << n << " values from " << c.values[0];
    EXPECT_TRUE(std::isnan(f.skew)) << n << " values from " << c.values[0];
    // The masked statistics agree.
    const std::vector<uint8_t> none(c.values.size(), 0);
    int32_t count = 0;
    Figures g;
    MA_MSTATISTICS({n, 1}, {1, 1, n, 1}, c.values.data(), none.data(), count, g.maximum, g.minimum, g.mean, g.total,
                   g.rms, g.sigma, g.skew, status);
    EXPECT_EQ(count, n);
    EXPECT_TRUE(std::isnan(g.rms));
    EXPECT_TRUE(std::isnan(g.sigma));
    EXPECT_TRUE(std::isnan(g.skew));
  }
  // Huge finite values still have a root mean square.
  const Figures f = statistics({2, 1}, {1, 1, 2, 1}, {1.7e38f, -1.7e38f}, status);
  EXPECT_EQ(f.mean, 0.0f);
  EXPECT_FLOAT_EQ(f.rms, 1.7e38f);
}

TEST_F(RegionStatistics, SaturatedCountsTheLevelItself) {
  const std::vector<float> a{1, 5, 5.5f, 7, 4.9999f, 5};
  int32_t n = -1;
  MA_SATURATED({3, 2}, {1, 1, 3, 2}, a.data(), 5.0f, n, status);
  EXPECT_EQ(n, 4);
  MA_SATURATED({3, 2}, {2, 2, 3, 2}, a.data(), 5.0f, n, status);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RegionStatistics, BadRegionWritesNothing) {
  const std::vector<float> a(6, 1.0f);
  Figures f;
  talvo::test::ConsoleCapture console;
  f = statistics({3, 2}, {1, 1, 4, 2}, a, status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_STATISTICS V0.1");
  EXPECT_EQ(f.mean, 9.0f);
  EXPECT_EQ(f.maximum, 9.0f);
  IO_STATUS_RESET(status);
  int32_t n = -1;
  MA_SATURATED({3, 2}, {1, 0, 3, 2}, a.data(), 0.0f, n, status);
  EXPECT_EQ(status, 20006);
  EXPECT_EQ(n, -1);
}

class DisplayRange : public talvo::test::FunctionTest {};

struct Levels {
  float lower = -99, upper = -99;
};

Levels display_range(int nx, int ny, const std::vector<float>& a, int32_t& status) {
  Levels l;
  MA_DIFZSCALE({nx, ny}, {1, 1, nx, ny}, a.data(), l.lower, l.upper, status);
  return l;
}

TEST_F(DisplayRange, Examples) {
  // A constant region.
  Levels l = display_range(300, 200, std::vector<float>(60000, 7.0f), status);
  EXPECT_EQ(l.lower, 7.0f);
  EXPECT_EQ(l.upper, 7.0f);

  // 80 x 2000: only the centre box (x all, y 1000 +- 399) counts; a large
  // value outside it, in a corner, is not seen.
  {
    std::vector<float> a(80 * 2000);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i % 7);
    a[0] = 1000.0f;
    l = display_range(80, 2000, a, status);
    EXPECT_EQ(l.lower, 0.0f);
    EXPECT_EQ(l.upper, 6.0f);
  }

  // 256 x 256: the corner boxes are sampled (seven boxes), the middle of an
  // edge is not.
  {
    std::vector<float> a(256 * 256, 1.0f);
    auto at = [&](int x, int y) -> float& { return a[static_cast<std::size_t>((y - 1) * 256 + x - 1)]; };
    at(128, 1) = 1000.0f;
    l = display_range(256, 256, a, status);
    EXPECT_EQ(l.upper, 1.0f);
    at(256, 256) = 50.0f;  // the last corner box: 3600 pixels, one at 50
    l = display_range(256, 256, a, status);
    const double mean = (3599.0 + 50.0) / 3600.0;
    const double sigma = std::sqrt((3599.0 * (1 - mean) * (1 - mean) + (50 - mean) * (50 - mean)) / 3599.0);
    const double skew = ((3599.0 * std::pow(1 - mean, 3) + std::pow(50 - mean, 3)) / 3600.0) / std::pow(sigma, 3);
    EXPECT_NEAR(l.upper, mean + 5.0 * sigma / skew, 1e-4);
    EXPECT_EQ(l.lower, 1.0f);
  }

  // 2048 x 2048: the boxes on the falling diagonal far out are sampled too.
  {
    std::vector<float> a(2048 * 2048, 2.0f);
    // Box from x 764..824, y 1224..1284 (cx = cy = 1024).
    for (int y = 1224; y <= 1284; ++y)
      for (int x = 764; x <= 824; ++x) a[static_cast<std::size_t>((y - 1) * 2048 + x - 1)] = (x + y) % 2 ? 1.0f : 3.0f;
    l = display_range(2048, 2048, a, status);
    EXPECT_EQ(l.lower, 1.0f);
    EXPECT_EQ(l.upper, 3.0f);
  }

  // One hot pixel in the centre box: the upper level stays at most
  // mean + 5 sigma/s and below the hot value.
  {
    std::vector<float> a(200 * 200);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i % 3);
    a[100 * 200 + 100] = 1.0e6f;
    l = display_range(200, 200, a, status);
    EXPECT_LT(l.upper, 1.0e6f);
    EXPECT_EQ(l.lower, 0.0f);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace region_statistics_test
