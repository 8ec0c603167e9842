/*
 * Fits polynomials of several orders to a set of points in one call, then lets the user settle on
 * one order at the console. TVO_POLYNOMIAL lists the residuals, offers the order with the smallest
 * and hands the whole coefficient matrix to TVO_POLYFIT. That routine shows a fit and asks again
 * until one is accepted; it never refits, because another order is just another column of the
 * matrix.
 */
#include "distortion/polynomial_fits.h"

#include <algorithm>
#include <new>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/page_regions.h"
#include "maths/fitting/polynomial_fit.h"

using namespace talvo;

namespace {

// The order passed in is the one offered, and the answer replaces it. num_orders is a count, so 9
// orders allow the answers 0 to 8.
void ask_order(int32_t num_orders, int32_t& order, int32_t& status) {
  IO_INPI(true, 0, num_orders - 1, true, "ORDER OF POLYNOMIAL", 1, {"Enter order of polynomial for fitting scan"}, 1,
          {"Value must be within given range"}, order, status);
}

// cx and cy hold two columns of length m: the n data points at the start of the first, the m
// points of the fitted curve in the second.
void show_fit(int32_t n, int32_t m, const std::vector<float>& cx, const std::vector<float>& cy, float y_min,
              float y_max, int32_t& status) {
  GS_SET_CURVESTYLE(1, false, true, false, status);
  GS_SET_CURVESTYLE(2, true, false, false, status);
  bool resized = false;
  // The poll has its own status, so that a failure in it is not passed to the caller.
  int32_t poll = STATUS_GOOD;
  PG_INP_RESIZE(1, resized, poll);
  bool a1 = false, a2 = false, a3 = false, a4 = false;
  float r1 = 0.0f, r2 = 0.0f, r3 = 0.0f, r4 = 0.0f;
  // The axis range settings are read before they are changed and put back after drawing, so that
  // this graph leaves them as it found them.
  GS_INQ_AUTODDR(a1, a2, a3, a4, status);
  GS_INQ_DDR(r1, r2, r3, r4, status);
  GS_SET_AUTODDR(true, false, true, false, status);
  // A twentieth of the data range is left free at each end: data from 0 to 100 are drawn from -5
  // to 105. The range comes from the data alone, so a fit that swings between the points does not
  // change the scale.
  const float s = (y_max - y_min) / 20.0f;
  GS_SET_DDR(0.0f, y_min - s, 1.0f, y_max + s, status);
  const int32_t first[2] = {1, 1};
  const int32_t last[2] = {n, m};
  GS_XYGRAPH(m, 2, 2, first, last, cx.data(), cy.data(), "Polynomial Fit to Data", "X-axis", "Fitted Values", status);
  GS_UPDATE(status);
  GS_SET_AUTODDR(a1, a2, a3, a4, status);
  GS_SET_DDR(r1, r2, r3, r4, status);
}

}  // namespace

void TVO_POLYNOMIAL(int32_t order_limit, int32_t max_points, int32_t n, const float* x, const float* y,
                    int32_t max_order, float& x_min, float& x_max, int32_t& order, std::vector<float>& coefficients,
                    int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_POLYNOMIAL ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (max_points < 1 || max_order < 1) return status_fail(status, 1, kPosition);
  if (n > max_points) return status_fail(status, 5, kPosition);
  if (n <= 1) return status_fail(status, 17, kPosition);
  // The interval is taken from the end points without a search, which is why x must be increasing.
  x_min = x[0];
  x_max = x[n - 1];
  // k counts the orders, starting from order 0. With n = 10 and max_order = 20 it is 9, giving
  // orders 0 to 8; an order_limit of 5 then leaves orders 0 to 4.
  int32_t k = std::min(max_order + 1, n - 1);
  if (order_limit > 0 && order_limit < k) k = order_limit;
  // The column length of the matrix follows max_order and not k, and TVO_POLYFIT steps through the
  // matrix with the same length.
  const int32_t d = max_order + 1;
  std::vector<float> weights, matrix, residuals, p1, p2, p3, c1, c2;
  try {
    weights.assign(static_cast<std::size_t>(n), 1.0f);
    matrix.assign(static_cast<std::size_t>(d) * static_cast<std::size_t>(d), 0.0f);
    residuals.assign(static_cast<std::size_t>(d), 0.0f);
    p1.resize(n);
    p2.resize(n);
    p3.resize(n);
    c1.resize(d);
    c2.resize(d);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  int32_t result = 0;
  float low = x_min, high = x_max;
  MA_POLYNOMIAL(false, true, 0, n, n, x, y, weights.data(), d, d, k - 1, n, d, low, high, result, matrix.data(),
                residuals.data(), p1.data(), p2.data(), p3.data(), c1.data(), c2.data(), status);
  if (status != STATUS_GOOD) return;
  for (int32_t i = 0; i <= std::min(30, k - 1); ++i)
    IO_WRITE("Order = " + format_i(i, 3) + " residual = " + format_e(residuals[i], 12, 5, 1), status);
  // The comparison is strict, so of equal residuals the lowest order is offered.
  order = 0;
  for (int32_t i = 1; i < k; ++i)
    if (residuals[i] < residuals[order]) order = i;
  ask_order(k, order, status);
  // An escape here leaves before any coefficients have been stored.
  if (status == STATUS_USER_ESCAPE) return;
  TVO_POLYFIT(n, x, y, max_order, k, matrix, order, coefficients, status);
}

void TVO_POLYFIT(int32_t n, const float* x, const float* y, int32_t max_order, int32_t num_orders,
                 const std::vector<float>& matrix, int32_t& order, std::vector<float>& coefficients, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_POLYFIT ";
  if (status_bad_on_entry(status, kPosition)) return;
  // Four points for each of the n - 1 intervals and one for the last abscissa: 3 data points give
  // 9 curve points.
  const int32_t m = 4 * n - 3;
  const int32_t d = max_order + 1;
  std::vector<float> cx, cy;
  try {
    cx.assign(2 * static_cast<std::size_t>(m), 0.0f);
    cy.assign(2 * static_cast<std::size_t>(m), 0.0f);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  for (;;) {
    float y_min = 1.7e38f, y_max = -1.7e38f;
    for (int32_t i = 0; i < n; ++i) {
      cx[i] = x[i];
      cy[i] = y[i];
      y_min = std::min(y_min, y[i]);
      y_max = std::max(y_max, y[i]);
    }
    // Column order starts at order * d and its first order + 1 elements are the series. For d = 21
    // and order 3 these are elements 63 to 66. The order must be below num_orders.
    coefficients.assign(matrix.begin() + static_cast<std::ptrdiff_t>(order) * d,
                        matrix.begin() + static_cast<std::ptrdiff_t>(order) * d + order + 1);
    // Each data abscissa followed by three equally spaced ones towards the
    // next, ending at the last.
    for (int32_t j = 1; j <= m; ++j) {
      const int32_t q = (j - 1) / 4;
      const int32_t k = (j - 1) - 4 * q;
      // At the last point q is n - 1, so x[q + 1] would lie beyond the data; k is 0 there and next
      // is not read. Between abscissae 0 and 4, k = 1 gives (3 * 0 + 1 * 4) / 4 = 1.
      const float next = k == 0 ? 0.0f : x[q + 1];
      cx[m + j - 1] = (static_cast<float>(4 - k) * x[q] + static_cast<float>(k) * next) * 0.25f;
    }
    MA_CAL_POLYNOMIAL(false, x[0], x[n - 1], order + 1, order, coefficients.data(), m, m, cx.data() + m, cy.data() + m,
                      status);
    // The fit is shown in the graphics window when there is one.
    int32_t inquiry = STATUS_GOOD;
    if (PG_INQ_OPEN(inquiry)) show_fit(n, m, cx, cy, y_min, y_max, status);
    bool accept = false;
    IO_INPL(false, false, false, true, "ACCEPT FIT (\"NO\" TO TRY ANOTHER ORDER)", 1,
            {"Enter \"YES\" to accept this fit, \"NO\" to try another order of fit"}, 1,
            {"Answer \"YES\", or \"NO\""}, accept, status);
    // A new order takes effect on the next pass, which copies its column and draws it.
    if (!accept && status == STATUS_GOOD) ask_order(num_orders, order, status);
    // An escape accepts the fit shown; any other failure ends the loop too,
    // so that it can never repeat without an answer.
    if (accept || status != STATUS_GOOD) break;
  }
  if (status == STATUS_USER_ESCAPE) return;
}
