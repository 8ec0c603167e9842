/*
 * Checks least-squares fits by Chebyshev series, and the evaluation of such series, against
 * hand-worked numbers, an independent cosine formula and tables of bad arguments. Poly owns the
 * inputs, outputs and scratch arrays of one fit: a test fills x and y, calls run, then reads the
 * results through coef and s. The successful fits use the status inherited from the fixture, while
 * each table row starts from its own fresh status, so one row's error can't carry into the next.
 * Outputs are filled beforehand with values such as -1, 9 or 77, which makes an untouched output
 * visible.
 */
#include "maths/fitting/polynomial_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace polynomial_fit_test {
namespace {

class PolynomialFit : public talvo::test::FreshRun {};

// One MA_POLYNOMIAL call with its work arrays, degree k, d1 = d2 = k + 1.
struct Poly {
  int32_t k = 1;
  // With automatic true the fit takes the range from the data and writes it back to x_min and
  // x_max; with false the caller must set both before run.
  bool weighted = false, automatic = true;
  std::vector<float> x, y, w;
  float x_min = 0.0f, x_max = 0.0f;
  // Neither 0, which a successful fit stores here, nor a likely result, so a fit that leaves it
  // alone shows.
  int32_t result = 77;
  std::vector<float> a, s;
  void run(int32_t& status, int32_t method = 0) {
    const int32_t n = static_cast<int32_t>(x.size());
    const int32_t d = k + 1;
    // Refilled on each run, so no coefficients survive from an earlier one and an entry the fit
    // skips stays -1.
    a.assign(static_cast<std::size_t>(d * d), -1.0f);
    s.assign(static_cast<std::size_t>(d), -1.0f);
    std::vector<float> p1(x.size() + 1), p2(x.size() + 1), p3(x.size() + 1), c1(d), c2(d);
    // Weights are passed even to an unweighted fit, so missing ones are filled with 1; entries
    // already set by the test are kept.
    if (w.size() < x.size()) w.resize(x.size(), 1.0f);
    MA_POLYNOMIAL(weighted, automatic, method, n, n, x.data(), y.data(), w.data(), d, d, k, n, d, x_min, x_max, result,
                  a.data(), s.data(), p1.data(), p2.data(), p3.data(), c1.data(), c2.data(), status);
  }
  // Each degree has its own row of k + 1 entries, lowest term first. With k = 2, coefficient 1 of
  // the degree-2 fit is a[2 * 3 + 1] = a[7].
  float coef(int degree, int j) const { return a[static_cast<std::size_t>(degree * (k + 1) + j)]; }
};

// a0/2 + sum aj Tj(t), Tj(t) = cos(j acos t), evaluated independently of the
// routines under test.
double series(const std::vector<double>& c, double t) {
  double v = 0.5 * c[0];
  // t must lie in [-1, 1], since acos gives NaN outside it.
  for (std::size_t j = 1; j < c.size(); ++j) v += c[j] * std::cos(j * std::acos(t));
  return v;
}

TEST_F(PolynomialFit, ThreePointExample) {
  Poly p;
  p.x = {0, 1, 2};
  p.y = {1, 3, 5};
  p.run(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(p.x_min, 0.0f);
  EXPECT_EQ(p.x_max, 2.0f);
  // The abscissae 0, 1, 2 map to t = -1, 0, 1, where the data are 3 + 2t. The constant is stored
  // doubled, hence 6, and the slope is 2.
  EXPECT_NEAR(p.coef(0, 0), 6.0f, 1e-6f);
  EXPECT_EQ(p.coef(0, 1), 0.0f);  // below the degree-0 series
  EXPECT_NEAR(p.coef(1, 0), 6.0f, 1e-6f);
  EXPECT_NEAR(p.coef(1, 1), 2.0f, 1e-6f);
  // About the mean 3 the residuals are -2, 0, 2: their squares sum to 8, and sqrt(8 / (3 - 1)) =
  // 2.
  EXPECT_NEAR(p.s[0], 2.0f, 1e-6f);
  EXPECT_NEAR(p.s[1], 0.0f, 1e-6f);
}

TEST_F(PolynomialFit, ExactSeriesDataRecoverTheirCoefficients) {
  // Data of a degree-4 series on a given range that is wider than the data;
  // fits up to degree 6 find it from degree 4 on, with zero residuals.
  const std::vector<double> c{1.5, -0.75, 0.4, 0.2, -0.1};
  Poly p;
  p.k = 6;
  p.automatic = false;
  p.x_min = -3.0f;
  p.x_max = 5.0f;
  for (int i = 0; i < 25; ++i) {
    const float x = -2.5f + 0.3f * i;
    p.x.push_back(x);
    // Maps x to t as the fit does: -2.5 gives (-5 + 3 - 5) / 8 = -0.875 and the last point, 4.7,
    // gives 0.925, so neither end of the range is reached.
    p.y.push_back(static_cast<float>(series(c, (2.0 * x - p.x_min - p.x_max) / (p.x_max - p.x_min))));
  }
  p.run(status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int degree = 4; degree <= 6; ++degree) {
    for (int j = 0; j <= degree; ++j) EXPECT_NEAR(p.coef(degree, j), j < 5 ? c[j] : 0.0, 2e-5) << degree << " " << j;
    EXPECT_LT(p.s[degree], 1e-5f);
  }
  // A cubic can't reproduce the -0.1 term of degree 4, so its residual must stay clearly above
  // rounding.
  EXPECT_GT(p.s[3], 1e-3f);
  // Evaluated with MA_CAL_POLYNOMIAL the fit gives back the data.
  std::vector<float> values(p.x.size(), 0.0f);
  // Row 6 of the coefficients starts at 6 * 7 and holds 7 values, which is why 7 is passed as the
  // array size with degree 6.
  MA_CAL_POLYNOMIAL(false, p.x_min, p.x_max, 7, 6, p.a.data() + 6 * 7, static_cast<int32_t>(p.x.size()),
                    static_cast<int32_t>(p.x.size()), p.x.data(), values.data(), status);
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], p.y[i], 1e-5f);
}

TEST_F(PolynomialFit, WeightsActAsRepeatedPoints) {
  // A weight of sqrt(2) counts a point twice: the weighted fit equals the
  // unweighted fit of the data with that point repeated.
  Poly weighted;
  weighted.k = 2;
  weighted.weighted = true;
  weighted.x = {0, 1, 2, 3, 4, 5};
  weighted.y = {1.0f, 0.2f, 2.5f, 1.1f, 3.9f, 2.0f};
  // Weights multiply the residuals before squaring, so sqrt(2) contributes a factor of 2 to the
  // sum.
  weighted.w = {1, 1, std::sqrt(2.0f), 1, 1, 1};
  weighted.run(status);
  Poly repeated;
  repeated.k = 2;
  repeated.x = {0, 1, 2, 2, 3, 4, 5};
  repeated.y = {1.0f, 0.2f, 2.5f, 2.5f, 1.1f, 3.9f, 2.0f};
  repeated.run(status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int j = 0; j <= 2; ++j) EXPECT_NEAR(weighted.coef(2, j), repeated.coef(2, j), 1e-5f);
}

TEST_F(PolynomialFit, LastResidualOfAnInterpolatingFitIsZero) {
  Poly p;
  p.k = 3;
  p.x = {0, 1, 2, 4};
  p.y = {3, -1, 7, 2};
  p.run(status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Four points and four coefficients leave 4 - 4 = 0 degrees of freedom, so the comparison is
  // with exactly zero, not within a tolerance.
  EXPECT_EQ(p.s[3], 0.0f);
  EXPECT_GT(p.s[2], 0.0f);
}

TEST_F(PolynomialFit, ErrorsInTheirOrder) {
  struct Case {
    const char* what;
    int32_t max_points, n, d1, d2, k, point_work, coef_work, method;
    std::vector<float> x, w;
    bool weighted, automatic;
    float x_min, x_max;
    int32_t expected;
  };
  const std::vector<float> x3{0, 1, 2};
  const std::vector<float> ones{1, 1, 1};
  // Several rows break more than one rule and so pin the order of the checks. The first has 3
  // points for a declared size of 0 yet expects 20001, not the 20017 for too many points;
  // abscissae {1, 0, 0} both descend and offer two distinct values for degree 2, and expect 21014.
  // Weights {0, 1, 0} leave one usable point where degree 1 needs two.
  const std::vector<Case> cases{
      {"declared size", 0, 3, 2, 2, 1, 3, 2, 0, x3, ones, false, true, 0, 0, 20001},
      {"second dimension", 3, 3, 2, 0, 1, 3, 2, 0, x3, ones, false, true, 0, 0, 20002},
      {"negative degree", 3, 3, 2, 2, -1, 3, 2, 0, x3, ones, false, true, 0, 0, 20005},
      {"first dimension", 3, 3, 1, 2, 1, 3, 2, 0, x3, ones, false, true, 0, 0, 20005},
      {"one point", 3, 1, 2, 2, 1, 3, 2, 0, x3, ones, false, true, 0, 0, 20017},
      {"more points than room", 2, 3, 2, 2, 1, 3, 2, 0, x3, ones, false, true, 0, 0, 20017},
      {"method", 3, 3, 2, 2, 1, 3, 2, 1, x3, ones, false, true, 0, 0, 20017},
      {"point work", 3, 3, 2, 2, 1, 2, 2, 0, x3, ones, false, true, 0, 0, 20037},
      {"coefficient work", 3, 3, 2, 2, 1, 3, 1, 0, x3, ones, false, true, 0, 0, 20037},
      {"two distinct abscissae", 3, 3, 3, 3, 2, 3, 3, 0, {0, 0, 1}, ones, false, true, 0, 0, 21014},
      {"distinct before order", 3, 3, 3, 3, 2, 3, 3, 0, {1, 0, 0}, ones, false, true, 0, 0, 21014},
      {"descending abscissa", 3, 3, 2, 2, 1, 3, 2, 0, {0, 2, 1}, ones, false, true, 0, 0, 20021},
      {"negative weight", 3, 3, 2, 2, 1, 3, 2, 0, x3, {1, -1, 1}, true, true, 0, 0, 20021},
      {"weights of zero", 3, 3, 2, 2, 1, 3, 2, 0, x3, {0, 1, 0}, true, true, 0, 0, 21014},
      {"weights unread", 3, 3, 2, 2, 1, 3, 2, 0, x3, {1, -1, 0}, false, true, 0, 0, STATUS_GOOD},
      {"empty range", 3, 3, 2, 2, 1, 3, 2, 0, x3, ones, false, false, 5, 5, 20013},
  };
  const std::vector<float> y{1, 2, 4};
  for (const Case& c : cases) {
    int32_t st = STATUS_GOOD;
    // The max keeps the coefficient array non-empty for the row whose second dimension is 0.
    std::vector<float> a(static_cast<std::size_t>(c.d1 * std::max(c.d2, 1)), -1.0f), s(3, -1.0f), p1(3), p2(3), p3(3),
        c1(3), c2(3);
    float lo = c.x_min, hi = c.x_max;
    int32_t result = 77;
    MA_POLYNOMIAL(c.weighted, c.automatic, c.method, c.max_points, c.n, c.x.data(), y.data(), c.w.data(), c.d1, c.d2,
                  c.k, c.point_work, c.coef_work, lo, hi, result, a.data(), s.data(), p1.data(), p2.data(), p3.data(),
                  c1.data(), c2.data(), st);
    EXPECT_EQ(st, c.expected) << c.what;
    if (c.expected != STATUS_GOOD) {
      EXPECT_EQ(result, 77) << c.what;
      for (float v : a) EXPECT_EQ(v, -1.0f) << c.what;
    }
  }
}

TEST_F(PolynomialFit, SeriesEvaluation) {
  // Degree 0 gives a0/2; t is clipped at the ends of the range.
  const std::vector<float> c0{4.0f};
  const std::vector<float> xs{-100.0f, 0.0f, 3.0f, 10.0f, 12.0f};
  std::vector<float> v(xs.size(), 0.0f);
  MA_CAL_POLYNOMIAL(false, 0.0f, 10.0f, 1, 0, c0.data(), 5, 5, xs.data(), v.data(), status);
  for (float value : v) EXPECT_EQ(value, 2.0f);

  const std::vector<double> cd{0.5, 1.0, -2.0, 0.25};
  const std::vector<float> c(cd.begin(), cd.end());
  MA_CAL_POLYNOMIAL(false, 0.0f, 10.0f, 4, 3, c.data(), 5, 5, xs.data(), v.data(), status);
  // On the range 0 to 10, x = 3 gives (6 - 10) / 10 = -0.4; -100 and 12 are clipped to -1 and 1.
  const double ts[] = {-1.0, -1.0, -0.4, 1.0, 1.0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(v[i], series(cd, ts[i]), 1e-5) << i;
  EXPECT_EQ(v[3], v[4]);
  // Adding onto ones.
  std::vector<float> added(5, 1.0f);
  MA_CAL_POLYNOMIAL(true, 0.0f, 10.0f, 4, 3, c.data(), 5, 5, xs.data(), added.data(), status);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(added[i], 1.0f + v[i], 1e-6f);
  ASSERT_EQ(status, STATUS_GOOD);

  struct Case {
    int32_t max_coef, degree, max_coordinates, num;
    float lo, hi;
    int32_t expected;
    const char* line;
  };
  // Only a bad number of coordinates prints a line. The last row shares its status 20005 but must
  // print nothing: degree 3 needs 4 coefficients and only 3 are declared.
  const Case cases[] = {
      {4, 3, 0, 1, 0, 10, 20001, ""},
      {0, 0, 5, 5, 0, 10, 20001, ""},
      {4, 3, 5, 0, 0, 10, 20005, "num_coordinates, max_coordinates =      0     5\n"},
      {4, 3, 5, 6, 0, 10, 20005, "num_coordinates, max_coordinates =      6     5\n"},
      {4, 3, 5, 5, 10, 10, 20021, ""},
      {4, -1, 5, 5, 0, 10, 20017, ""},
      {3, 3, 5, 5, 0, 10, 20005, ""},  // the series would reach beyond its array
  };
  for (const Case& k : cases) {
    int32_t st = STATUS_GOOD;
    std::vector<float> out(5, 9.0f);
    // Created anew for each row, so the text compared below belongs to that call alone.
    talvo::test::ConsoleCapture capture;
    MA_CAL_POLYNOMIAL(false, k.lo, k.hi, k.max_coef, k.degree, c.data(), k.max_coordinates, k.num, xs.data(),
                      out.data(), st);
    EXPECT_EQ(capture.text(), k.line);
    EXPECT_EQ(st, k.expected);
    for (float value : out) EXPECT_EQ(value, 9.0f);
  }
}

TEST_F(PolynomialFit, ChebyshevEntryReturnsTheTopDegree) {
  const std::vector<float> x{0, 1, 2, 3, 4}, y{1, 0, 2, 5, 4}, w(5, 1.0f);
  std::vector<float> c(6, -1.0f);
  float lo = 0, hi = 0, rms = -1;
  int32_t result = 5;
  MA_1DCHEBYSHEV(false, true, 0, 5, 5, x.data(), y.data(), w.data(), 6, 2, lo, hi, result, c.data(), rms, status);
  ASSERT_EQ(status, STATUS_GOOD);
  Poly p;
  p.k = 2;
  p.x = x;
  p.y = y;
  int32_t st = STATUS_GOOD;
  p.run(st);
  // Exact equality: both entries must produce the same floats for the same data, not merely close
  // ones.
  for (int j = 0; j <= 2; ++j) EXPECT_EQ(c[j], p.coef(2, j));
  // The array has room for 6 coefficients, but degree 2 fills just three; the rest must be left
  // alone.
  EXPECT_EQ(c[3], -1.0f);
  EXPECT_EQ(rms, p.s[2]);
  EXPECT_EQ(hi, 4.0f);
  EXPECT_EQ(result, 0);

  struct Case {
    int32_t max_points, n, max_coef, degree, method, expected;
  };
  // One point is refused as too few with 20017, whereas two points pass that check and fail with
  // 21014, as degree 2 needs three distinct abscissae.
  const Case cases[] = {{0, 5, 6, 2, 0, 20001}, {5, 5, 6, -1, 0, 20005}, {5, 5, 2, 2, 0, 20005}, {5, 1, 6, 2, 0, 20017},
                        {4, 5, 6, 2, 0, 20017}, {5, 5, 6, 2, 3, 20017},  {5, 2, 6, 2, 0, 21014}};
  for (const Case& k : cases) {
    int32_t status2 = STATUS_GOOD;
    std::vector<float> out(6, -1.0f);
    float r = -1;
    MA_1DCHEBYSHEV(false, true, k.method, k.max_points, k.n, x.data(), y.data(), w.data(), k.max_coef, k.degree, lo, hi,
                   result, out.data(), r, status2);
    EXPECT_EQ(status2, k.expected);
    for (float value : out) EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(r, -1.0f);
  }
}

}  // namespace
}  // namespace polynomial_fit_test
