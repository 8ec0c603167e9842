/*
 * Fits a surface to rows of points as a product of Chebyshev series in x and y, and evaluates such
 * a surface over an image region. MA_2DCHEBYSHEV fits an x series to each row on one shared x
 * range, then fits each x coefficient as a y series across the rows. MA_CAL_2DCHEBYSHEV goes the
 * other way: it sums the y series to get the x coefficients of each row, then the x series along
 * that row. Both keep term i in x and j in y at i * ymax_coefficients + j, so the evaluation needs
 * the ymax_coefficients and the ranges of the fit.
 */
#include "maths/fitting/chebyshev_surface.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "maths/fitting/polynomial_fit.h"

namespace {

void line_i(const char* text, int64_t value) { talvo::console_write(text + talvo::format_i(value, 8), true); }

}  // namespace

void MA_2DCHEBYSHEV(bool weighted, int32_t method, int32_t max_rows, int32_t num_rows, const int32_t* points,
                    const float* row_y, int32_t max_coordinates, const float* x, const float* z, const float* w,
                    int32_t xmax_coefficients, int32_t ymax_coefficients, int32_t x_order, int32_t y_order,
                    int32_t& result, float& x_min, float& y_min, float& x_max, float& y_max, float* coefficients,
                    int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_2DCHEBYSHEV V0.4";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  auto fail = [&](int32_t error) { talvo::status_fail(status, talvo::MA_BASE + error, kPosition); };
  if (max_rows < 1 || max_coordinates < 1 || xmax_coefficients < 1) {
    line_i("MA_2DCHEBYSHEV: max_rows = ", max_rows);
    line_i("MA_2DCHEBYSHEV: max_coordinates = ", max_coordinates);
    line_i("MA_2DCHEBYSHEV: xmax_coefficients = ", xmax_coefficients);
    return fail(1);
  }
  if (ymax_coefficients < 1) {
    line_i("MA_2DCHEBYSHEV: ymax_coefficients = ", ymax_coefficients);
    return fail(2);
  }
  if (x_order < 0 || x_order >= xmax_coefficients) {
    line_i("MA_2DCHEBYSHEV: x_order = ", x_order);
    line_i("MA_2DCHEBYSHEV: xmax_coefficients = ", xmax_coefficients);
    return fail(17);
  }
  if (y_order < 0 || y_order >= ymax_coefficients) {
    line_i("MA_2DCHEBYSHEV: y_order = ", y_order);
    line_i("MA_2DCHEBYSHEV: ymax_coefficients = ", ymax_coefficients);
    return fail(18);
  }
  // The row arrays hold max_rows rows, and a negative count would make the
  // rows after it start before their predecessors.
  int64_t num_coordinates = 0;
  int32_t widest = 0;
  // A bad num_rows keeps the loop from running at all, so points is not read past max_rows
  // entries.
  bool rows_bad = num_rows < 1 || num_rows > max_rows;
  for (int32_t r = 0; !rows_bad && r < num_rows; ++r) {
    if (points[r] < 0) {
      rows_bad = true;
      break;
    }
    // The sum is 64 bits wide, so counts that together exceed the 32-bit range still fail the
    // comparison with max_coordinates instead of wrapping around.
    num_coordinates += points[r];
    widest = std::max(widest, points[r]);
  }
  if (rows_bad || num_coordinates < 1 || num_coordinates > max_coordinates) {
    line_i("MA_2DCHEBYSHEV: num_coordinates = ", num_coordinates);
    line_i("MA_2DCHEBYSHEV: max_coordinates = ", max_coordinates);
    line_i("MA_2DCHEBYSHEV: num_rows = ", num_rows);
    return fail(5);
  }

  x_min = 1.7e38f;
  x_max = -1.7e38f;
  for (int64_t i = 0; i < num_coordinates; ++i) {
    // The range spans the points of all rows together, as coefficients of different rows can only
    // be fitted against y if they refer to the same x scale. A coordinate that is not a number
    // fails both comparisons and leaves the range as it was.
    x_min = std::min(x_min, x[i]);
    x_max = std::max(x_max, x[i]);
  }
  // Taken from the first and last row without a search, so row_y has to ascend for these to be the
  // true limits.
  y_min = row_y[0];
  y_max = row_y[num_rows - 1];

  // One set of work arrays serves both stages, hence the larger order here and the longer of
  // widest row and row count in p. With orders 3 and 2 and three rows of 5, 9 and 7 points, m is 4
  // and p is 9.
  const int32_t m = std::max(x_order, y_order) + 1;
  const std::size_t mm = static_cast<std::size_t>(m);
  const std::size_t rows = static_cast<std::size_t>(num_rows);
  const int32_t p = std::max(widest, num_rows);
  std::vector<float> fits, rms, row_coefficients, work1, work2, work3, cwork1, cwork2;
  try {
    fits.resize(mm * mm);
    rms.resize(mm);
    row_coefficients.resize(rows * mm);
    work1.resize(static_cast<std::size_t>(p));
    work2.resize(static_cast<std::size_t>(p));
    work3.resize(static_cast<std::size_t>(p));
    cwork1.resize(mm);
    cwork2.resize(mm);
  } catch (const std::exception&) {
    return fail(1002);
  }

  // Row fits on the common x range: B(r, i+1) is the coefficient of Ti of
  // row r.
  int64_t offset = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    // Fresh copies for each call, so that x_min and x_max reach every row unchanged and are
    // returned as computed above.
    float low = x_min;
    float high = x_max;
    // The points of the rows lie end to end in x, z and w, and offset is where row r starts. A
    // null w is passed on as null, since adding an offset to it would give a pointer that no
    // longer tests as null.
    MA_POLYNOMIAL(weighted, false, method, max_coordinates, points[r], x + offset, z + offset,
                  w != nullptr ? w + offset : nullptr, m, m, x_order, p, m, low, high, result, fits.data(), rms.data(),
                  work1.data(), work2.data(), work3.data(), cwork1.data(), cwork2.data(), status);
    if (status != talvo::STATUS_GOOD) return;
    // The column of fits for degree x_order is the one wanted; its entries are spread so that the
    // values of one Ti over all rows become contiguous, ready to serve as the data of a y fit.
    const float* fit = fits.data() + static_cast<std::size_t>(x_order) * mm;
    for (int32_t i = 0; i <= x_order; ++i) row_coefficients[static_cast<std::size_t>(i) * rows + r] = fit[i];
    // A nonzero result ends the work with status still good and coefficients not yet written, so
    // callers have to look at result as well as status.
    if (result != 0) return;
    offset += points[r];
  }

  const std::size_t ld = static_cast<std::size_t>(ymax_coefficients);
  if (num_rows == 1) {
    // The surface equals the row fit at every y: the doubled coefficient
    // makes up for the halved j = 0 term, and no higher y term remains.
    for (int32_t i = 0; i <= x_order; ++i) {
      float* column = coefficients + static_cast<std::size_t>(i) * ld;
      // A row coefficient of 1.5 is stored as 3.0, which the halved first y term brings back to
      // 1.5.
      column[0] = 2.0f * row_coefficients[static_cast<std::size_t>(i) * rows];
      std::fill(column + 1, column + y_order + 1, 0.0f);
    }
    return;
  }
  for (int32_t i = 0; i <= x_order; ++i) {
    float low = y_min;
    float high = y_max;
    const float* values = row_coefficients.data() + static_cast<std::size_t>(i) * rows;
    // The second values argument only fills the place of the weights, as this fit is unweighted:
    // each row coefficient counts the same, however many points its row had.
    MA_POLYNOMIAL(false, false, method, num_rows, num_rows, row_y, values, values, m, m, y_order, p, m, low, high,
                  result, fits.data(), rms.data(), work1.data(), work2.data(), work3.data(), cwork1.data(),
                  cwork2.data(), status);
    if (status != talvo::STATUS_GOOD) return;
    const float* fit = fits.data() + static_cast<std::size_t>(y_order) * mm;
    std::copy(fit, fit + y_order + 1, coefficients + static_cast<std::size_t>(i) * ld);
    // The column just fitted has been copied, but those after it are not written. The 2 tells a
    // failure in the y stage from one in a row fit, whose result is passed on as it came.
    if (result != 0) {
      result = 2;
      return;
    }
  }
}

void MA_CAL_2DCHEBYSHEV(bool add, float x_min, float y_min, float x_max, float y_max, int32_t xmax_coefficients,
                        int32_t ymax_coefficients, const float* coefficients, int32_t x_order, int32_t y_order,
                        const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& roi, int32_t work_size,
                        int32_t work_dim1, const float* x_coordinates, const float* y_coordinates, float* data,
                        float* work_array, float* work_vector, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_CAL_2DCHEBYSHEV V0.5";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  int32_t region_status = talvo::STATUS_GOOD;
  IO_REGION_CHECK(dim, roi, region_status);
  // Widened before subtracting because the region may still be invalid here: its status is looked
  // at last in the chain below, where the first failing test decides the error.
  const int64_t region_rows = int64_t{roi.y_end} - roi.y_start + 1;
  // A series of degree 0 does not depend on its argument, so an empty range
  // is accepted for it: a surface fitted to one row has y_min = y_max.
  const bool x_flat = x_order == 0 && x_min == x_max;
  const bool y_flat = y_order == 0 && y_min == y_max;
  int32_t error = 0;
  if (xmax_coefficients < 1 || work_size < 1) {
    error = 1;
  } else if (ymax_coefficients < 1) {
    error = 2;
  } else if (x_order < 0 || x_order >= xmax_coefficients || x_order >= work_size) {
    // work_vector takes x_order + 1 values, so x_order must stay below work_size as well as below
    // xmax_coefficients.
    error = 5;
  } else if (y_order < 0 || y_order >= ymax_coefficients || region_rows > work_dim1) {
    // Each column of work_array holds one value per region row, so work_dim1 must be at least
    // region_rows.
    error = 6;
  } else if (!(x_min < x_max) && !x_flat) {
    // Written as a negated comparison so that a limit that is not a number is refused too.
    error = 13;
  } else if (!(y_min < y_max) && !y_flat) {
    error = 14;
  } else if (region_status != talvo::STATUS_GOOD) {
    error = region_status;
  }
  if (error != 0) return talvo::status_fail(status, talvo::MA_BASE + error, kPosition);

  const int32_t nx = roi.x_end - roi.x_start + 1;
  const int32_t ny = roi.y_end - roi.y_start + 1;
  // A flat range would have zero width to scale by; any proper range will do in its place, as a
  // constant series has the same value everywhere.
  const float y_low = y_flat ? 0.0f : y_min;
  const float y_high = y_flat ? 1.0f : y_max;
  const float x_low = x_flat ? 0.0f : x_min;
  const float x_high = x_flat ? 1.0f : x_max;
  const std::size_t ldc = static_cast<std::size_t>(ymax_coefficients);
  const std::size_t ldw = static_cast<std::size_t>(work_dim1);
  // The coefficient of Ti for every row of the region, then one x series
  // per row.
  for (int32_t i = 0; i <= x_order; ++i)
    MA_CAL_POLYNOMIAL(false, y_low, y_high, ymax_coefficients, y_order, coefficients + i * ldc, ny, ny,
                      y_coordinates + (roi.y_start - 1), work_array + i * ldw, status);
  const std::size_t ldd = static_cast<std::size_t>(dim.x);
  for (int32_t r = 0; r < ny; ++r) {
    // Gathers one row's coefficients, which lie ldw apart, into a contiguous series: with ldw =
    // 10, row 2 takes elements 2, 12 and 22 for x_order 2.
    for (int32_t i = 0; i <= x_order; ++i) work_vector[i] = work_array[i * ldw + static_cast<std::size_t>(r)];
    float* row = data + static_cast<std::size_t>(roi.y_start - 1 + r) * ldd + (roi.x_start - 1);
    // The caller's add applies only here, where data is written; the y stage above passes false
    // because work_array holds intermediate values that must not build on old contents.
    MA_CAL_POLYNOMIAL(add, x_low, x_high, work_size, x_order, work_vector, nx, nx, x_coordinates + (roi.x_start - 1),
                      row, status);
  }
}
