/*
 * Fits polynomials by building, degree by degree, a set of polynomials that are orthogonal over
 * the data points, so that raising the degree adds one term and leaves the earlier ones as they
 * are. MA_POLYNOMIAL does this in arrays supplied by its caller and keeps the series of each
 * degree on the way; MA_1DCHEBYSHEV allocates those arrays, calls it and hands back the last
 * series only. MA_CAL_POLYNOMIAL evaluates such a series and needs the same x_min and x_max that
 * the fit used or returned.
 */
#include "maths/fitting/polynomial_fit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace {

// Value of the series c[0..degree] (first coefficient halved) at t, by
// Clenshaw's recurrence.
double clenshaw(const float* c, int32_t degree, double t) {
  // b1 and b2 carry the two latest terms, from the highest coefficient down. For degree 0 the loop
  // is skipped and the result is c[0] / 2, which is why the starting series with c[0] = 1 stands
  // for the value 1/2.
  double b1 = 0.0;
  double b2 = 0.0;
  for (int32_t j = degree; j >= 1; --j) {
    const double b0 = 2.0 * t * b1 - b2 + c[j];
    b2 = b1;
    b1 = b0;
  }
  return 0.5 * c[0] + t * b1 - b2;
}

}  // namespace

// Up to the line that clears result, a failure leaves the outputs untouched. A failure inside the
// main loop comes later: the columns of the lower degrees are then already filled.
void MA_POLYNOMIAL(bool weighted, bool automatic_range, int32_t method, int32_t max_points, int32_t num_points,
                   const float* x, const float* y, const float* w, int32_t dim1, int32_t dim2, int32_t max_degree,
                   int32_t point_work_size, int32_t coefficient_work_size, float& x_min, float& x_max, int32_t& result,
                   float* coefficients, float* residuals, float* point_work1, float* point_work2, float* point_work3,
                   float* coefficient_work1, float* coefficient_work2, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_POLYNOMIAL V0.3";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  auto fail = [&](int32_t error) { talvo::status_fail(status, talvo::MA_BASE + error, kPosition); };
  const int32_t k = max_degree;
  const int32_t n = num_points;
  if (max_points < 1) return fail(1);
  if (dim2 < 1) return fail(2);
  if (k < 0 || dim1 <= k || dim2 <= k) return fail(5);
  if (n < 2 || n > max_points) return fail(17);
  if (method != 0) return fail(17);
  if (point_work_size < n || coefficient_work_size <= k) return fail(37);

  // The number of distinct abscissae bounds the degree that can be fitted;
  // a point of zero weight adds nothing to the fit and is not counted.
  bool disordered = false;
  int32_t distinct = 0;
  float last = 0.0f;
  for (int32_t r = 0; r < n; ++r) {
    if (weighted && w[r] < 0.0f) disordered = true;
    if (r > 0 && x[r] < x[r - 1]) disordered = true;
    if (weighted && !(w[r] > 0.0f)) continue;
    // Equal abscissae count once: 1, 1, 2 gives distinct = 2, enough for degree 1 but not for
    // degree 2.
    if (distinct == 0 || x[r] > last) {
      ++distinct;
      last = x[r];
    }
  }
  // This test precedes the one for order, and an unsorted list is undercounted: 3, 1, 2 gives
  // distinct = 1, so with k = 1 it ends with code 1014 and not 21.
  if (distinct <= k) return fail(1014);
  if (disordered) return fail(21);
  if (automatic_range) {
    // The end elements are the extremes only because the order has just been verified. Points of
    // zero weight still widen the range.
    x_min = x[0];
    x_max = x[n - 1];
  } else if (!(x_max > x_min)) {
    return fail(13);
  }
  result = 0;

  // Normalised abscissae (t = 0 throughout when an automatic range is empty,
  // which only a degree-0 fit can meet), running residuals, and the
  // orthogonal polynomials p0 = 1/2, p(i+1) = (2t - alpha) p(i) - beta p(i-1)
  // as Chebyshev series.
  float* t = point_work1;
  float* res = point_work2;
  float* qv = point_work3;
  const double span = double{x_max} - x_min;
  for (int32_t r = 0; r < n; ++r) {
    // A given range need not enclose the data: with 2 to 4, x = 3 becomes t = 0 and x = 4.5
    // becomes t = 1.5.
    t[r] = span > 0.0 ? static_cast<float>((2.0 * x[r] - x_min - x_max) / span) : 0.0f;
    // The weight is multiplied in here and again in qr below, so the sums are plain products and
    // each weight acts squared.
    res[r] = weighted ? w[r] * y[r] : y[r];
  }
  float* cur = coefficient_work1;
  float* prev = coefficient_work2;
  std::fill(cur, cur + k + 1, 0.0f);
  std::fill(prev, prev + k + 1, 0.0f);
  cur[0] = 1.0f;
  const std::size_t ld = static_cast<std::size_t>(dim1);
  double d_prev = 0.0;
  for (int32_t i = 0; i <= k; ++i) {
    double di = 0.0, rq = 0.0, tq = 0.0;
    for (int32_t r = 0; r < n; ++r) {
      const double p = clenshaw(cur, i, t[r]);
      const double qr = weighted ? w[r] * p : p;
      qv[r] = static_cast<float>(qr);
      // One sweep gathers the squared length of the weighted polynomial (di), its product with the
      // residuals (rq) and the t-weighted length (tq) that alpha needs.
      di += qr * qr;
      rq += double{res[r]} * qr;
      tq += double{t[r]} * qr * qr;
    }
    // With fewer distinct points than degrees the polynomial vanishes at
    // every point and the fit is undetermined.
    if (!(di > 0.0)) return fail(1014);
    // The projection uses the running residuals, not the data. In exact arithmetic the coefficient
    // is the same, since the terms already removed are orthogonal to this polynomial, but less is
    // lost to rounding.
    const double c = rq / di;

    float* column = coefficients + static_cast<std::size_t>(i) * ld;
    const float* previous = i > 0 ? column - ld : nullptr;
    for (int32_t j = 0; j <= k; ++j) {
      const double before = j < i ? double{previous[j]} : 0.0;
      column[j] = j <= i ? static_cast<float>(before + c * cur[j]) : 0.0f;
    }
    double sum = 0.0;
    for (int32_t r = 0; r < n; ++r) {
      res[r] = static_cast<float>(res[r] - c * qv[r]);
      sum += double{res[r]} * res[r];
    }
    // Five points and degree 2 give the divisor 2. With as many coefficients as points the divisor
    // would be 0, and the curve passes through every point, so 0 is stored.
    residuals[i] = i + 1 >= n ? 0.0f : static_cast<float>(std::sqrt(sum / (n - 1 - i)));
    if (i == k) break;

    // 2t T0 = 2 T1 in the halved form, 2t Tj = T(j+1) + T(j-1); the next
    // polynomial overwrites the previous one element by element.
    const double alpha = 2.0 * tq / di;
    // beta is the ratio of two successive squared lengths, so d_prev must still hold the value of
    // the round before; it is updated only after the swap.
    const double beta = i > 0 ? di / d_prev : 0.0;
    // For i = 0, cur = {1} yields {-alpha, 1}, the series of t - alpha / 2. Only prev is written,
    // so cur[j - 1] and cur[j + 1] stay intact, and prev[j] is read before it is replaced.
    for (int32_t j = 0; j <= i + 1; ++j) {
      const double pj = j <= i ? cur[j] : 0.0;
      const double up = j + 1 <= i ? cur[j + 1] : 0.0;
      const double two_t = j == 0 ? 2.0 * up : double{cur[j - 1]} + up;
      const double older = j <= i - 1 ? double{prev[j]} : 0.0;
      prev[j] = static_cast<float>(two_t - alpha * pj - beta * older);
    }
    std::swap(cur, prev);
    d_prev = di;
  }
}

// When the fit fails, coefficients and residual keep their old contents, but x_min and x_max may
// already hold the automatic range.
void MA_1DCHEBYSHEV(bool weighted, bool automatic_range, int32_t method, int32_t max_points, int32_t num_points,
                    const float* x, const float* y, const float* w, int32_t max_coefficients, int32_t degree,
                    float& x_min, float& x_max, int32_t& result, float* coefficients, float& residual,
                    int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_1DCHEBYSHEV V0.4";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (max_points < 1) return talvo::status_fail(status, talvo::MA_BASE + 1, kPosition);
  // Besides protecting the caller's array, this keeps degree + 1 within 32 bits.
  if (degree < 0 || degree >= max_coefficients) return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);
  if (num_points < 2 || num_points > max_points || method != 0)
    return talvo::status_fail(status, talvo::MA_BASE + 17, kPosition);

  const std::size_t order = static_cast<std::size_t>(degree) + 1;
  const std::size_t points = static_cast<std::size_t>(num_points);
  std::vector<float> fits, rms, work1, work2, work3, cwork1, cwork2;
  try {
    fits.resize(order * order);
    rms.resize(order);
    work1.resize(points);
    work2.resize(points);
    work3.resize(points);
    cwork1.resize(order);
    cwork2.resize(order);
  } catch (const std::exception&) {
    return talvo::status_fail(status, talvo::MA_BASE + 1002, kPosition);
  }
  const int32_t d = degree + 1;
  MA_POLYNOMIAL(weighted, automatic_range, method, max_points, num_points, x, y, w, d, d, degree, num_points, d, x_min,
                x_max, result, fits.data(), rms.data(), work1.data(), work2.data(), work3.data(), cwork1.data(),
                cwork2.data(), status);
  if (status != talvo::STATUS_GOOD) return;
  // The last column starts at degree * order: for degree 3 the matrix is 4 x 4 and the series is
  // elements 12 to 15.
  std::copy(fits.begin() + static_cast<std::ptrdiff_t>(degree * order), fits.end(), coefficients);
  residual = rms[static_cast<std::size_t>(degree)];
}

void MA_CAL_POLYNOMIAL(bool add, float x_min, float x_max, int32_t max_coefficients, int32_t degree,
                       const float* coefficients, int32_t max_coordinates, int32_t num_coordinates,
                       const float* abscissae, float* values, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_CAL_POLYNOMIAL V0.3";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (max_coordinates < 1 || max_coefficients < 1) return talvo::status_fail(status, talvo::MA_BASE + 1, kPosition);
  if (num_coordinates < 1 || num_coordinates > max_coordinates) {
    talvo::console_write("num_coordinates, max_coordinates = " + talvo::format_i(num_coordinates, 6) +
                             talvo::format_i(max_coordinates, 6),
                         true);
    return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);
  }
  // Written as a negation so that a NaN limit is refused too; span is therefore above 0 unless the
  // limits themselves are extreme.
  if (!(x_max > x_min)) return talvo::status_fail(status, talvo::MA_BASE + 21, kPosition);
  if (degree < 0) return talvo::status_fail(status, talvo::MA_BASE + 17, kPosition);
  // The series may not reach beyond its array.
  if (degree >= max_coefficients) return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);

  const float span = x_max - x_min;
  for (int32_t i = 0; i < num_coordinates; ++i) {
    float t = (2.0f * abscissae[i] - x_min - x_max) / span;
    // Beyond the range the curve continues flat at its end value: on 0 to 10, x = 12 gives t =
    // 1.4, which becomes 1.
    t = std::min(1.0f, std::max(-1.0f, t));
    float b1 = 0.0f;
    float b2 = 0.0f;
    for (int32_t j = degree; j >= 1; --j) {
      const float b0 = 2.0f * t * b1 - b2 + coefficients[j];
      b2 = b1;
      b1 = b0;
    }
    const float value = 0.5f * coefficients[0] + t * b1 - b2;
    // The old contents of values matter only when add is set, and must then be initialised by the
    // caller.
    values[i] = add ? values[i] + value : value;
  }
}
