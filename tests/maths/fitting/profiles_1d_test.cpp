#include "maths/fitting/profiles_1d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "function_fixture.h"

using namespace talvo;

namespace profiles_1d_test {
namespace {

class Profiles1D : public talvo::test::FunctionTest {};

double gauss(double x) { return std::exp(-x * x / 2.0); }

TEST_F(Profiles1D, GaussianValueAgainstFormula) {
  // Exact in mode 9; the table gives the formula to its interpolation or
  // rounding error in modes 1 and 0, and 0.0 from 5 standard deviations on.
  for (int i = 0; i <= 600; ++i) {
    const float x = 0.00937f * static_cast<float>(i);
    const double exact = gauss(x);
    EXPECT_EQ(MA_GAUSSIAN(x, 9, status), std::exp(-x * x / 2.0f)) << x;
    if (x < 5.0f) {
      EXPECT_NEAR(MA_GAUSSIAN(x, 1, status), exact, 6e-5) << x;
      EXPECT_NEAR(MA_GAUSSIAN(x, 0, status), exact, 6.1e-3) << x;
    } else {
      EXPECT_EQ(MA_GAUSSIAN(x, 1, status), 0.0f) << x;
      EXPECT_EQ(MA_GAUSSIAN(x, 0, status), 0.0f) << x;
    }
  }
  EXPECT_EQ(MA_GAUSSIAN(0.0f, 1, status), 1.0f);
  EXPECT_EQ(MA_GAUSSIAN(0.0f, 0, status), 1.0f);
  // 4.99 lies between the last two table values.
  const float g249 = std::exp(-4.98f * 4.98f / 2.0f);
  const float g250 = std::exp(-5.0f * 5.0f / 2.0f);
  const float v = MA_GAUSSIAN(4.99f, 1, status);
  EXPECT_LT(v, g249);
  EXPECT_GT(v, g250);
  EXPECT_NEAR(v, 0.5f * (g249 + g250), 1e-7);
  EXPECT_FLOAT_EQ(MA_GAUSSIAN(5.0f, 9, status), std::exp(-12.5f));
  EXPECT_EQ(MA_GAUSSIAN(1.0f, 2, status), 0.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Profiles1D, GaussianValueFailures) {
  EXPECT_EQ(MA_GAUSSIAN(-0.1f, 9, status), 0.0f);
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(position(), "Function Ma_gaussian V0.2");
  IO_STATUS_RESET(status);
  EXPECT_EQ(MA_GAUSSIAN(1.0f, 3, status), 0.0f);
  EXPECT_EQ(status, 20017);
  // Entered with a bad status: -1.0 and the status kept.
  EXPECT_EQ(MA_GAUSSIAN(1.0f, 1, status), -1.0f);
  EXPECT_EQ(status, 20017);
}

TEST_F(Profiles1D, GaussianFeatureVisitsOnlyItsCutOff) {
  // Centre 10.5, sigma 1, cut-off 5: elements 5 to 16 are visited; 5, 6 and
  // 16 lie 6, 5 and 5 sigma away and gain nothing from the table.
  std::vector<float> p(100, 1.0f);
  MA_1DGAUSSIAN(100, 1, 100, 3.0f, 10.5f, 1.0f, 5.0f, 1, p.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int i = 1; i <= 100; ++i) {
    const float got = p[i - 1];
    if (i <= 6 || i >= 16) {
      EXPECT_EQ(got, 1.0f) << i;
    } else {
      EXPECT_NEAR(got, 1.0 + 3.0 * gauss(i - 0.5 - 10.5), 2e-4) << i;
    }
  }
  EXPECT_EQ(p[10], 4.0f);

  // Mode 9 with a wide cut-off follows the formula everywhere it reaches.
  std::vector<float> q(40, 0.0f);
  MA_1DGAUSSIAN(40, 3, 38, 2.0f, 17.3f, 2.5f, 7.0f, 9, q.data(), status);
  for (int i = 1; i <= 40; ++i) {
    const double expected = (i >= 3 && i <= 38) ? 2.0 * gauss((i - 0.5 - 17.3) / 2.5) : 0.0;
    EXPECT_NEAR(q[i - 1], expected, 1e-6) << i;
  }

  // A feature whose cut-off range misses the element range adds nothing.
  std::vector<float> r(40, 0.0f);
  MA_1DGAUSSIAN(40, 20, 30, 1.0f, 5.0f, 1.0f, 5.0f, 1, r.data(), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(r, std::vector<float>(40, 0.0f));
}

TEST_F(Profiles1D, LorentzianAgainstFormula) {
  const float w = 1.5f;
  std::vector<float> exact(60, 0.5f), table(60, 0.5f);
  MA_1DLORENTZIAN(60, 2, 59, 4.0f, 3.2f, w, 9, exact.data(), status);
  MA_1DLORENTZIAN(60, 2, 59, 4.0f, 3.2f, w, 1, table.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(exact[0], 0.5f);
  EXPECT_EQ(exact[59], 0.5f);
  for (int i = 2; i <= 59; ++i) {
    const double d = i - 0.5 - 3.2;
    const double lorentz = 4.0 * w * w / (d * d + w * w);
    // Mode 9 reaches every element of the range, also far out.
    EXPECT_NEAR(exact[i - 1], 0.5 + lorentz, 1e-6) << i;
    EXPECT_GT(exact[i - 1], 0.5f);
    if (std::fabs(d) / w < 15.0) {
      EXPECT_NEAR(table[i - 1], 0.5 + lorentz, 4e-4) << i;
    } else {
      EXPECT_EQ(table[i - 1], 0.5f) << i;
    }
  }
}

TEST_F(Profiles1D, ComplexErrorFunction) {
  double re = 0.0, im = 0.0;
  // On the imaginary axis w(iy) = exp(y^2) erfc(y), both inside and outside
  // the region of the series.
  for (const double y : {0.05, 0.5, 1.0, 2.5, 4.0, 4.5, 8.0, 12.0}) {
    MA_COMPLEX_ERRFUN(0.0, y, re, im, status);
    EXPECT_NEAR(re, std::exp(y * y) * std::erfc(y), 1e-7 * std::exp(y * y) * std::erfc(y) + 1e-9) << y;
    EXPECT_EQ(im, 0.0) << y;
  }
  // Published values: w(1 + i) and w(1) = exp(-1) + 2i/sqrt(pi) D(1).
  MA_COMPLEX_ERRFUN(1.0, 1.0, re, im, status);
  EXPECT_NEAR(re, 0.3047442052569126, 1e-7);
  EXPECT_NEAR(im, 0.2082189382028316, 1e-7);
  MA_COMPLEX_ERRFUN(1.0, 0.0, re, im, status);
  EXPECT_DOUBLE_EQ(re, std::exp(-1.0));
  EXPECT_NEAR(im, 0.6071577058413937, 1e-7);
  // Mirror in x: only the imaginary part changes sign.
  for (const double x : {0.3, 2.0, 6.0}) {
    double re_neg = 0.0, im_neg = 0.0;
    MA_COMPLEX_ERRFUN(x, 0.7, re, im, status);
    MA_COMPLEX_ERRFUN(-x, 0.7, re_neg, im_neg, status);
    EXPECT_EQ(re_neg, re);
    EXPECT_EQ(im_neg, -im);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Profiles1D, VoigtLimitsAndShape) {
  // A zero width gives exactly the other pure shape.
  std::vector<float> voigt(50, 0.0f), pure(50, 0.0f);
  MA_1DVOIGTIAN(50, 1, 50, 5.0f, 20.2f, 0.0f, 2.0f, 0, voigt.data(), status);
  MA_1DLORENTZIAN(50, 1, 50, 5.0f, 20.2f, 2.0f, 1, pure.data(), status);
  EXPECT_EQ(voigt, pure);
  std::fill(voigt.begin(), voigt.end(), 0.0f);
  std::fill(pure.begin(), pure.end(), 0.0f);
  MA_1DVOIGTIAN(50, 1, 50, 5.0f, 20.2f, 1.7f, 0.0f, 0, voigt.data(), status);
  MA_1DGAUSSIAN(50, 1, 50, 5.0f, 20.2f, 1.7f, 5.0f, 1, pure.data(), status);
  EXPECT_EQ(voigt, pure);

  // Both widths: the convolution of a Gaussian and a Lorentzian, with its
  // height, at the element whose centre is the position, equal to the
  // intensity. The convolution is integrated numerically here.
  const double sigma = 1.3, gamma = 0.8, centre = 20.5;
  std::vector<float> v(41, 0.0f);
  MA_1DVOIGTIAN(41, 1, 41, 7.0f, static_cast<float>(centre), static_cast<float>(sigma), static_cast<float>(gamma), 0,
                v.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  auto convolution = [&](double d) {
    double sum = 0.0;
    const double step = 0.01;
    for (double t = -12.0; t <= 12.0; t += step) {
      const double u = d - t;
      sum += std::exp(-t * t / (2 * sigma * sigma)) * gamma / (u * u + gamma * gamma) * step;
    }
    return sum;
  };
  const double peak = convolution(0.0);
  EXPECT_NEAR(v[20], 7.0f, 1e-5);
  for (int i = 1; i <= 41; ++i)
    EXPECT_NEAR(v[i - 1], 7.0 * convolution(i - 0.5 - centre) / peak, 2e-4) << i;
}

TEST_F(Profiles1D, DecayAndSinusoid) {
  std::vector<float> p(6, 0.0f);
  MA_1DEXPDECAY(6, 1, 6, 8.0f, 0.5f, 2.0f, 0, p.data(), status);
  EXPECT_FLOAT_EQ(p[0], 8.0f);
  EXPECT_FLOAT_EQ(p[2], 4.0f);
  EXPECT_FLOAT_EQ(p[4], 2.0f);
  // Before the position the value exceeds the intensity.
  std::vector<float> q(4, 0.0f);
  MA_1DEXPDECAY(4, 1, 4, 1.0f, 2.5f, 1.0f, 0, q.data(), status);
  EXPECT_FLOAT_EQ(q[0], 4.0f);
  std::vector<float> s(6, 1.0f);
  MA_1DSINUSOIDAL(6, 1, 4, 3.0f, 0.5f, 4.0f, 0, s.data(), status);
  EXPECT_FLOAT_EQ(s[0], 4.0f);
  EXPECT_NEAR(s[1], 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(s[2], -2.0f);
  EXPECT_NEAR(s[3], 1.0f, 1e-6);
  EXPECT_EQ(s[4], 1.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Profiles1D, ArgumentChecks) {
  struct Case {
    const char* what;
    int32_t n, first, last;
    float width, cut;
    int32_t mode, expected;
  };
  const Case cases[] = {
      {"n below 1", 0, 1, 1, 1.0f, 5.0f, 1, 20001},
      {"last above n", 10, 1, 11, 1.0f, 5.0f, 1, 20005},
      {"last below first", 10, 5, 4, 1.0f, 5.0f, 1, 20005},
      {"first below 1", 10, 0, 4, 1.0f, 5.0f, 1, 20005},
      {"zero width", 10, 1, 10, 0.0f, 5.0f, 1, 20021},
      {"zero cut-off", 10, 1, 10, 1.0f, 0.0f, 1, 20021},
      {"bad mode", 10, 1, 10, 1.0f, 5.0f, 2, 20017},
      {"width before mode", 10, 1, 10, -1.0f, 5.0f, 7, 20021},
  };
  for (const Case& c : cases) {
    std::vector<float> p(12, 0.5f);
    IO_STATUS_RESET(status);
    MA_1DGAUSSIAN(c.n, c.first, c.last, 1.0f, 5.0f, c.width, c.cut, c.mode, p.data(), status);
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(position(), "Subroutine MA_1DGAUSSIAN V0.1") << c.what;
    if (c.cut > 0.0f) {
      IO_STATUS_RESET(status);
      MA_1DLORENTZIAN(c.n, c.first, c.last, 1.0f, 5.0f, c.width, c.mode, p.data(), status);
      EXPECT_EQ(status, c.expected) << c.what;
    }
    EXPECT_EQ(p, std::vector<float>(12, 0.5f)) << c.what;
  }
  std::vector<float> p(12, 0.5f);
  IO_STATUS_RESET(status);
  MA_1DVOIGTIAN(12, 1, 12, 1.0f, 5.0f, -1.0f, 1.0f, 0, p.data(), status);
  EXPECT_EQ(status, 20021);
  // Both widths zero: handed to the Lorentzian, which refuses width 0.
  IO_STATUS_RESET(status);
  MA_1DVOIGTIAN(12, 1, 12, 1.0f, 5.0f, 0.0f, 0.0f, 0, p.data(), status);
  EXPECT_EQ(status, 20021);
  EXPECT_EQ(position(), "Subroutine MA_1DLORENTZIAN V0.1");
  IO_STATUS_RESET(status);
  MA_1DEXPDECAY(12, 1, 12, 1.0f, 5.0f, 0.0f, 0, p.data(), status);
  EXPECT_EQ(status, 20021);
  IO_STATUS_RESET(status);
  MA_1DSINUSOIDAL(12, 1, 13, 1.0f, 5.0f, 2.0f, 0, p.data(), status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(p, std::vector<float>(12, 0.5f));

  // Entered with a bad status: nothing changes, the first position stays.
  MA_1DEXPDECAY(12, 1, 12, 1.0f, 5.0f, 1.0f, 0, p.data(), status);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(position(), "Subroutine MA_1DSINUSOIDAL V0.1");
  EXPECT_EQ(p, std::vector<float>(12, 0.5f));
}

}  // namespace
}  // namespace profiles_1d_test
