/*
 * Checks the two-dimensional Chebyshev fit and its evaluation against surfaces whose values are
 * known in closed form. Rows gathers points row by row, fit() turns them into coefficients and
 * ranges, and evaluate() feeds those results to MA_CAL_2DCHEBYSHEV, so the reproduction tests
 * exercise both routines as a pair. Rows must be added before fitting, and fitting must precede
 * evaluation. The error tests call the routines directly with tables of bad arguments and compare
 * status codes, and for the fit also the printed lines.
 */
#include "maths/fitting/chebyshev_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace chebyshev_surface_test {
namespace {

class ChebyshevSurface : public talvo::test::FreshRun {};

// Rows of points for MA_2DCHEBYSHEV and the results of one fit.
struct Rows {
  // Length of each row. The points of all rows lie end to end in x, z and w, so counts {3, 2} puts
  // the second row at index 3.
  std::vector<int32_t> counts;
  std::vector<float> row_y, x, z, w;
  int32_t xmax = 4, ymax = 4, kx = 0, ky = 0, result = 9;
  float x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  // Holds the default 4 * 4 coefficients. Its size does not follow xmax and ymax, so raising
  // either limit needs a larger array here too.
  std::vector<float> c = std::vector<float>(16, -1.0f);
  void row(float y, const std::vector<float>& xs, float (*f)(float, float)) {
    counts.push_back(static_cast<int32_t>(xs.size()));
    row_y.push_back(y);
    for (float px : xs) {
      x.push_back(px);
      z.push_back(f(px, y));
      w.push_back(1.0f);
    }
  }
  // A negative limit is replaced by the actual size; 0 is passed on as given.
  void fit(int32_t& status, int32_t max_coordinates = -1, int32_t max_rows = -1) {
    MA_2DCHEBYSHEV(false, 0, max_rows < 0 ? static_cast<int32_t>(counts.size()) : max_rows,
                   static_cast<int32_t>(counts.size()), counts.data(), row_y.data(),
                   max_coordinates < 0 ? static_cast<int32_t>(x.size()) : max_coordinates, x.data(), z.data(), w.data(),
                   xmax, ymax, kx, ky, result, x_min, y_min, x_max, y_max, c.data(), status);
  }
  // The y degree j runs fastest and the stride is the limit ymax, not ky + 1: with ymax 4, coef(0,
  // 1) reads c[4].
  float coef(int j, int i) const { return c[static_cast<std::size_t>(i * ymax + j)]; }
};

// Evaluates a fitted surface over a whole nx x ny array.
std::vector<float> evaluate(const Rows& r, const std::vector<float>& xc, const std::vector<float>& yc, int32_t& status,
                            bool add = false, std::vector<float> data = {}) {
  const DIM_RECORD dim{static_cast<int32_t>(xc.size()), static_cast<int32_t>(yc.size())};
  // An empty array becomes a zero image. With add set, the values handed in are the base of the
  // sum and must number xc.size() * yc.size().
  if (data.empty()) data.assign(xc.size() * yc.size(), 0.0f);
  // The workspace has one value per y coordinate for each x degree 0 to kx, which is why dim.y and
  // kx + 1 are passed below as its sizes. The region there counts from 1 and includes its ends.
  std::vector<float> work(yc.size() * static_cast<std::size_t>(r.kx + 1)), vec(static_cast<std::size_t>(r.kx + 1));
  MA_CAL_2DCHEBYSHEV(add, r.x_min, r.y_min, r.x_max, r.y_max, r.xmax, r.ymax, r.c.data(), r.kx, r.ky, dim,
                     {1, 1, dim.x, dim.y}, r.kx + 1, dim.y, xc.data(), yc.data(), data.data(), work.data(), vec.data(),
                     status);
  return data;
}

float line(float x, float) { return 3.0f + 2.0f * x; }
float five(float, float) { return 5.0f; }
float quadratic(float x, float y) {
  return 1.0f + 0.5f * x - 0.25f * y + 0.1f * x * y - 0.05f * x * x + 0.02f * x * x * y * y;
}

TEST_F(ChebyshevSurface, SingleRowSurfaceEqualsTheRowFit) {
  Rows r;
  r.kx = 1;
  r.ky = 0;
  r.row(4.0f, {-1.0f, 0.0f, 1.0f}, line);
  r.fit(status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The degree 0 term is halved in each direction, so the constant 3 is stored as 3 * 2 * 2 = 12.
  // The x term is halved only by the y series: 2 * 2 = 4, since x from -1 to 1 already is the
  // normalised coordinate.
  EXPECT_NEAR(r.coef(0, 0), 12.0f, 1e-5f);
  EXPECT_NEAR(r.coef(0, 1), 4.0f, 1e-5f);
  EXPECT_EQ(r.y_min, 4.0f);
  EXPECT_EQ(r.y_max, 4.0f);
  // y_min = y_max is accepted for a y series of degree 0.
  const std::vector<float> data = evaluate(r, {-1.0f, -0.5f, 0.25f, 1.0f}, {-3.0f, 4.0f, 100.0f}, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // A y series of degree 0 is constant, so y = -3 and y = 100 give the same row as y = 4. At x =
  // -0.5 the value is 12/4 + (4/2) * -0.5 = 2.
  for (int j = 0; j < 3; ++j) {
    EXPECT_NEAR(data[j * 4 + 0], 1.0f, 1e-5f);
    EXPECT_NEAR(data[j * 4 + 1], 2.0f, 1e-5f);
    EXPECT_NEAR(data[j * 4 + 2], 3.5f, 1e-5f);
    EXPECT_NEAR(data[j * 4 + 3], 5.0f, 1e-5f);
  }
}

TEST_F(ChebyshevSurface, ConstantRows) {
  Rows r;
  r.row(0.0f, {0.0f, 1.0f, 3.0f}, five);
  r.row(2.0f, {0.5f, 2.0f}, five);
  r.row(5.0f, {1.0f, 1.5f, 2.5f, 3.0f}, five);
  r.fit(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(r.coef(0, 0), 20.0f, 1e-5f);
  // The x range is that of all rows together, although the second row covers only 0.5 to 2.
  EXPECT_EQ(r.x_min, 0.0f);
  EXPECT_EQ(r.x_max, 3.0f);
  // x = 7 and y = -1 lie outside the fitted ranges, where a surface of degree 0 still gives 5.
  for (float v : evaluate(r, {0.0f, 1.0f, 7.0f}, {-1.0f, 2.0f, 5.0f}, status)) EXPECT_NEAR(v, 5.0f, 1e-5f);
}

TEST_F(ChebyshevSurface, KnownSurfaceIsReproduced) {
  // A surface of x degree 2 and y degree 2 sampled on rows of uneven
  // lengths: the fit of those degrees reproduces it everywhere inside the
  // ranges, and evaluation adds onto the array when asked.
  Rows r;
  r.kx = 2;
  r.ky = 2;
  // Three points fix a row of x degree 2, so the shortest rows have just enough.
  r.row(-1.0f, {0.0f, 1.0f, 2.5f, 4.0f}, quadratic);
  r.row(0.5f, {0.0f, 2.0f, 4.0f}, quadratic);
  r.row(1.0f, {0.0f, 0.5f, 1.0f, 3.0f, 4.0f}, quadratic);
  r.row(3.0f, {0.0f, 1.5f, 4.0f}, quadratic);
  r.fit(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<float> xc{0.0f, 0.7f, 2.2f, 4.0f}, yc{-1.0f, 0.0f, 2.4f, 3.0f};
  // The array starts at 1 and add is true, hence the 1 added to each expected value.
  const std::vector<float> data = evaluate(r, xc, yc, status, true, std::vector<float>(16, 1.0f));
  ASSERT_EQ(status, STATUS_GOOD);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(data[j * 4 + i], 1.0f + quadratic(xc[i], yc[j]), 2e-4f) << i << "," << j;
}

TEST_F(ChebyshevSurface, FitArgumentErrors) {
  struct Case {
    std::vector<int32_t> counts;
    int32_t max_coordinates, max_rows, xmax, ymax, kx, ky, expected;
    std::vector<std::string> lines;
  };
  // Degree k takes k + 1 coefficients, so order 4 is already too high for a limit of 4. The counts
  // {4, -2, 2} sum to 4, within the 6 allowed, so the total alone would not reveal the negative
  // entry.
  const std::vector<Case> cases{
      {{2, 2, 2},
       6,
       0,
       4,
       4,
       0,
       0,
       20001,
       {"MA_2DCHEBYSHEV: max_rows =        0", "MA_2DCHEBYSHEV: max_coordinates =        6",
        "MA_2DCHEBYSHEV: xmax_coefficients =        4"}},
      {{2, 2, 2}, 6, 3, 4, 0, 0, 0, 20002, {"MA_2DCHEBYSHEV: ymax_coefficients =        0"}},
      {{2, 2, 2},
       6,
       3,
       4,
       4,
       4,
       0,
       20017,
       {"MA_2DCHEBYSHEV: x_order =        4", "MA_2DCHEBYSHEV: xmax_coefficients =        4"}},
      {{2, 2, 2},
       6,
       3,
       4,
       4,
       0,
       4,
       20018,
       {"MA_2DCHEBYSHEV: y_order =        4", "MA_2DCHEBYSHEV: ymax_coefficients =        4"}},
      {{2, 2, 2},
       5,
       3,
       4,
       4,
       0,
       0,
       20005,
       {"MA_2DCHEBYSHEV: num_coordinates =        6", "MA_2DCHEBYSHEV: max_coordinates =        5",
        "MA_2DCHEBYSHEV: num_rows =        3"}},
      // More rows than the row arrays hold, and a negative count.
      {{2, 2, 2},
       6,
       2,
       4,
       4,
       0,
       0,
       20005,
       {"MA_2DCHEBYSHEV: num_coordinates =        0", "MA_2DCHEBYSHEV: max_coordinates =        6",
        "MA_2DCHEBYSHEV: num_rows =        3"}},
      {{4, -2, 2},
       6,
       3,
       4,
       4,
       0,
       0,
       20005,
       {"MA_2DCHEBYSHEV: num_coordinates =        4", "MA_2DCHEBYSHEV: max_coordinates =        6",
        "MA_2DCHEBYSHEV: num_rows =        3"}},
      // A row of one point fails in its one-dimensional fit.
      {{2, 1, 3}, 6, 3, 4, 4, 0, 0, 20017, {}},
      // Too few distinct rows for the y degree.
      {{2, 2, 2}, 6, 3, 4, 4, 1, 2, 21014, {}},
  };
  // The last two rows share y = 1, which leaves two distinct rows where y degree 2 needs three.
  const std::vector<float> row_y{0.0f, 1.0f, 1.0f}, x{0, 1, 0, 1, 0, 1, 2}, z(7, 1.0f), w(7, 1.0f);
  for (const Case& c : cases) {
    // Status and capture are new for each case, so no error or line carries over from the one
    // before.
    int32_t st = STATUS_GOOD;
    std::vector<float> coef(16, -1.0f);
    float a = 0, b = 0, d = 0, e = 0;
    int32_t result = 3;
    talvo::test::ConsoleCapture capture;
    MA_2DCHEBYSHEV(false, 0, c.max_rows, 3, c.counts.data(), row_y.data(), c.max_coordinates, x.data(), z.data(),
                   w.data(), c.xmax, c.ymax, c.kx, c.ky, result, a, b, d, e, coef.data(), st);
    EXPECT_EQ(capture.lines(), c.lines);
    EXPECT_EQ(st, c.expected);
  }
}

TEST_F(ChebyshevSurface, EvaluationErrorsLeaveTheImage) {
  Rows r;
  r.kx = 1;
  r.ky = 1;
  r.x_min = 0;
  r.x_max = 1;
  r.y_min = 0;
  r.y_max = 1;
  // Coefficients and ranges are set by hand, so these cases do not depend on a fit.
  r.c.assign(16, 1.0f);
  const DIM_RECORD dim{3, 2};
  const std::vector<float> xc{0, 0.5f, 1}, yc{0, 1};
  struct Case {
    REGION_RECORD roi;
    int32_t xmax, ymax, kx, ky, work_size, work_dim1;
    float x_min, x_max, y_min, y_max;
    int32_t expected;
  };
  // Work sizes of 2 and 2 just suit kx = 1 and two image rows, so raising kx to 2 or lowering
  // work_dim1 to 1 breaks a limit. Equal range ends are errors here because both degrees are 1.
  const Case cases[] = {
      {{1, 1, 3, 2}, 0, 4, 1, 1, 2, 2, 0, 1, 0, 1, 20001}, {{1, 1, 3, 2}, 4, 4, 1, 1, 0, 2, 0, 1, 0, 1, 20001},
      {{1, 1, 3, 2}, 4, 0, 1, 1, 2, 2, 0, 1, 0, 1, 20002}, {{1, 1, 3, 2}, 4, 4, 2, 1, 2, 2, 0, 1, 0, 1, 20005},
      {{1, 1, 3, 2}, 4, 4, 1, 4, 2, 2, 0, 1, 0, 1, 20006}, {{1, 1, 3, 2}, 4, 4, 1, 1, 2, 1, 0, 1, 0, 1, 20006},
      {{1, 1, 3, 2}, 4, 4, 1, 1, 2, 2, 1, 1, 0, 1, 20013}, {{1, 1, 3, 2}, 4, 4, 1, 1, 2, 2, 0, 1, 1, 1, 20014},
      {{1, 1, 4, 2}, 4, 4, 1, 1, 2, 2, 0, 1, 0, 1, 20005},  // region beyond the array
      {{1, 1, 4, 2}, 0, 4, 1, 1, 2, 2, 0, 1, 0, 1, 20001},  // an argument error replaces it
  };
  for (const Case& c : cases) {
    int32_t st = STATUS_GOOD;
    // The 8 marks untouched pixels: after an error all six must still hold it.
    std::vector<float> data(6, 8.0f), work(8), vec(4);
    talvo::test::ConsoleCapture capture;
    MA_CAL_2DCHEBYSHEV(false, c.x_min, c.y_min, c.x_max, c.y_max, c.xmax, c.ymax, r.c.data(), c.kx, c.ky, dim, c.roi,
                       c.work_size, c.work_dim1, xc.data(), yc.data(), data.data(), work.data(), vec.data(), st);
    EXPECT_EQ(st, c.expected);
    for (float v : data) EXPECT_EQ(v, 8.0f);
  }
  // A sub-region is written, the rest of the image is not.
  int32_t st = STATUS_GOOD;
  std::vector<float> data(6, 8.0f), work(8), vec(4);
  MA_CAL_2DCHEBYSHEV(false, 0, 0, 1, 1, 4, 4, r.c.data(), 1, 1, dim, {2, 2, 3, 2}, 2, 2, xc.data(), yc.data(),
                     data.data(), work.data(), vec.data(), st);
  ASSERT_EQ(st, STATUS_GOOD);
  // Columns 2 to 3 of row 2 in an image 3 wide are indices 4 and 5, so the first four pixels keep
  // their 8.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(data[i], 8.0f);
  // C all ones: (1/2 + s)(1/2 + t) at s = 0 and 1, t = 1.
  EXPECT_NEAR(data[4], 0.5f * 1.5f, 1e-6f);
  EXPECT_NEAR(data[5], 1.5f * 1.5f, 1e-6f);
}

}  // namespace
}  // namespace chebyshev_surface_test
