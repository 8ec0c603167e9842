#include "maths/fitting/random_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "function_fixture.h"

using namespace talvo;

namespace random_numbers_test {
namespace {

class RandomNumbers : public talvo::test::FunctionTest {};

TEST_F(RandomNumbers, FirstDeviatesOfARun) {
  // The sequence of a run, from an independent single-precision evaluation
  // of the three generators and the shuffle table.
  const float expected[] = {0.865281701f, 0.396488309f, 0.449007362f, 0.77040869f,
                            0.431390136f, 0.113428228f, 0.120607696f, 0.00387488119f};
  for (const float e : expected) EXPECT_EQ(MA_RAND1(1, status), e);
  // A negative seed starts the sequence again (seed -1 starts where 1 does
  // not, so compare two restarts).
  std::vector<float> first, second;
  first.push_back(MA_RAND1(-5, status));
  for (int i = 0; i < 20; ++i) first.push_back(MA_RAND1(1, status));
  second.push_back(MA_RAND1(-5, status));
  for (int i = 0; i < 20; ++i) second.push_back(MA_RAND1(1, status));
  EXPECT_EQ(first, second);
  // A seed of 1 after the start does not restart the sequence.
  mfit_function_state_reset_for_tests();
  MA_RAND1(1, status);
  EXPECT_EQ(MA_RAND1(1, status), expected[1]);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RandomNumbers, UniformMoments) {
  const int n = 200000;
  double sum = 0.0, sum2 = 0.0;
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float u = MA_RAND1(1, status);
    sum += u;
    sum2 += double{u} * u;
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0.5, 0.003);
  EXPECT_NEAR(sum2 / n - mean * mean, 1.0 / 12.0, 0.002);
  EXPECT_GE(lo, 0.0f);
  EXPECT_LT(hi, 1.0f);
  // A large seed cannot lead outside the shuffle table.
  for (int i = 0; i < 1000; ++i) {
    const float u = MA_RAND1(i == 0 ? -2000000000 : 1, status);
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
}

TEST_F(RandomNumbers, PoissonMomentsInEveryMethod) {
  EXPECT_EQ(MA_POISSON(0.0f, status), 0);
  // Means on both sides of each change of method, and well inside each.
  for (const float m : {0.7f, 5.0f, 29.9f, 30.0f, 86.9f, 87.0f, 200.0f, 499.9f, 500.0f, 5000.0f}) {
    const int n = 20000;
    double sum = 0.0, sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
      const int32_t k = MA_POISSON(m, status);
      ASSERT_GE(k, 0);
      sum += k;
      sum2 += double{1.0 * k * k};
    }
    const double mean = sum / n;
    const double variance = sum2 / n - mean * mean;
    // Five standard errors of the mean and of the variance.
    EXPECT_NEAR(mean, m, 5.0 * std::sqrt(m / n) + 0.02) << m;
    EXPECT_NEAR(variance, m, 5.0 * m * std::sqrt(2.0 / n) + 0.05 * m) << m;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(RandomNumbers, PoissonNoiseOfALargeImageHasTheMeanAndVariance) {
  // A 512 x 512 image of one mean per pass, for means in every method's
  // range and at its ends. The counts' sample mean and variance lie within
  // four standard errors of the mean: (m / N) ** 0.5 for the mean and
  // ((2 m ** 2 + m) / N) ** 0.5 for the variance of Poisson counts.
  const DIM_RECORD dim{512, 512};
  const double n = 512.0 * 512.0;
  for (const float m : {0.5f, 7.0f, 29.9f, 30.0f, 45.0f, 86.9f, 87.0f, 150.0f, 300.0f, 499.9f, 500.0f, 2000.0f}) {
    std::vector<float> image(512 * 512, m);
    MA_2DPOISSON(dim, {1, 1, 512, 512}, -1.0f, image.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    double sum = 0.0, sum2 = 0.0;
    for (const float k : image) {
      sum += k;
      sum2 += double{k} * k;
    }
    const double mean = sum / n;
    const double variance = (sum2 - n * mean * mean) / (n - 1.0);
    EXPECT_NEAR(mean, m, 4.0 * std::sqrt(m / n)) << m;
    EXPECT_NEAR(variance, m, 4.0 * std::sqrt((2.0 * m * m + m) / n)) << m;
  }
}

TEST_F(RandomNumbers, PoissonFailures) {
  EXPECT_EQ(MA_POISSON(-1.0f, status), -1);
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(position(), "Function MA_POISSON V0.1");
  EXPECT_EQ(MA_POISSON(4.0f, status), -1);
  EXPECT_EQ(MA_RAND1(1, status), -1.0f);
}

TEST_F(RandomNumbers, PoissonNoiseOverARegion) {
  const DIM_RECORD dim{6, 5};
  std::vector<float> a(30, 100.0f);
  MA_2DPOISSON(dim, {2, 2, 5, 4}, -1.0f, a.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  int changed = 0;
  for (int y = 1; y <= 5; ++y)
    for (int x = 1; x <= 6; ++x) {
      const float v = a[(y - 1) * 6 + x - 1];
      const bool inside = x >= 2 && x <= 5 && y >= 2 && y <= 4;
      if (!inside) {
        EXPECT_EQ(v, 100.0f);
      } else {
        EXPECT_EQ(v, std::floor(v));
        EXPECT_GE(v, 50.0f);
        changed += v != 100.0f;
      }
    }
  EXPECT_GT(changed, 6);

  // Mode 0 is not available and changes nothing.
  std::vector<float> b(30, 3.0f);
  {
    talvo::test::ConsoleCapture console;
    MA_2DPOISSON(dim, {1, 1, 6, 5}, 0.0f, b.data(), status);
    EXPECT_EQ(console.text(), "NOT IMPLEMENTED YET\n");
  }
  EXPECT_EQ(b, std::vector<float>(30, 3.0f));

  // A negative value: refused before any element is replaced.
  b[17] = -0.5f;
  const std::vector<float> before = b;
  MA_2DPOISSON(dim, {1, 1, 6, 5}, -1.0f, b.data(), status);
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(b, before);
  IO_STATUS_RESET(status);
  talvo::test::ConsoleCapture console;
  MA_2DPOISSON(dim, {1, 1, 6, 6}, -1.0f, b.data(), status);
  EXPECT_EQ(status, 20006);
}

}  // namespace
}  // namespace random_numbers_test
