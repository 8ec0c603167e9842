/*
 * Evaluates a bicubic B-spline surface as a tensor product, at one point or over a rectangular
 * region. Each coordinate is clamped to the domain, its knot interval is found, and SURFIT_BSPLINE
 * then gives the four cubic B-spline values that are non-zero there. The surface value is the sum
 * over the matching 4 x 4 block of coefficients, added up along y first and then along x. The
 * region routine fills its work arrays for the columns and rows before it touches the output, so
 * the final loops need no knot search. Nothing is kept between calls; results and work space
 * belong to the caller.
 */
#include "maths/fitting/spline_surface.h"

#include <cstddef>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"

namespace {

// Knot t(i), counted from 1.
inline float knot(const float* t, int64_t i) { return t[i - 1]; }

// The argument clamped onto the domain [t(4), t(n-3)] of the surface.
float clamp_to_domain(const float* t, int32_t n, float u) {
  // A NaN argument passes both tests unchanged, and the interval search then stays at its starting
  // index.
  if (u < knot(t, 4)) u = knot(t, 4);
  if (u > knot(t, n - 3)) u = knot(t, n - 3);
  return u;
}

// The interval index l with t(l) <= u < t(l+1), at most n - 4, searched
// forwards from the given l.
int32_t advance_interval(const float* t, int32_t n, float u, int32_t l) {
  while (l != n - 4 && knot(t, l + 1) <= u) ++l;
  // Stopping at n - 4 makes the last interval closed: u = t(n-3) belongs to it although u < t(l+1)
  // fails there. With n = 8 the start 4 is already n - 4, so the search ends at once.
  return l;
}
}  // namespace

void SURFIT_BSPLINE(const float* t, int32_t /*n*/, int32_t k, float x, int32_t l, float* h) {
  if (k < 0 || k > 5) return;
  // de Boor-Cox recursion, one degree at a time, from the previous row hh.
  float hh[5];
  // Degree 0: the one B-spline that covers the interval is 1. The recursion widens this to k + 1
  // values, so h needs k + 1 places, while hh holds at most the 5 values of degree 4.
  h[0] = 1.0f;
  for (int32_t j = 1; j <= k; ++j) {
    for (int32_t i = 0; i < j; ++i) hh[i] = h[i];
    h[0] = 0.0f;
    for (int32_t i = 1; i <= j; ++i) {
      const int32_t li = l + i;
      const int32_t lj = li - j;
      // Since lj <= l and li >= l + 1, the divisor spans at least t(l) to t(l+1) and is non-zero
      // whenever that interval has positive length; coincident knots elsewhere do no harm.
      const float f = hh[i - 1] / (knot(t, li) - knot(t, lj));
      // Each old value is split between two neighbours with weights that add to 1, so the row
      // keeps the sum 1. For k = 1, t(l) = 3, t(l+1) = 4 and x = 3.25, h becomes 0.75, 0.25.
      h[i - 1] = h[i - 1] + f * (knot(t, li) - x);
      h[i] = f * (x - knot(t, lj));
    }
  }
}

void MA_CAL_NBCUBSPLINE(int32_t xmax_knots, int32_t xnum_knots, const float* x_knots, int32_t ymax_knots,
                        int32_t ynum_knots, const float* y_knots, int32_t max_coefficients, const float* coefficients,
                        float x, float y, float& value, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_CAL_NBCUBSPLINE V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (xmax_knots < 1 || max_coefficients < 1) return talvo::status_fail(status, talvo::MA_BASE + 1, kPosition);
  if (ymax_knots < 1) return talvo::status_fail(status, talvo::MA_BASE + 2, kPosition);
  // Widened before multiplying, so large knot counts cannot overflow 32 bits.
  const int64_t ncoef = (int64_t{xnum_knots} - 4) * (int64_t{ynum_knots} - 4);
  if (xnum_knots < 8 || xnum_knots > xmax_knots || max_coefficients < ncoef || ynum_knots < 8 ||
      ynum_knots > ymax_knots)
    return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);

  const float u = clamp_to_domain(x_knots, xnum_knots, x);
  const int32_t lx = advance_interval(x_knots, xnum_knots, u, 4);
  float bx[4];
  SURFIT_BSPLINE(x_knots, xnum_knots, 3, u, lx, bx);
  const float v = clamp_to_domain(y_knots, ynum_knots, y);
  const int32_t ly = advance_interval(y_knots, ynum_knots, v, 4);
  float by[4];
  SURFIT_BSPLINE(y_knots, ynum_knots, 3, v, ly, by);

  const int64_t nk1y = ynum_knots - 4;
  float sum = 0.0f;
  for (int64_t a = 0; a < 4; ++a) {
    // The first non-zero B-spline of interval l has number l - 3, hence the zero-based offset l -
    // 4. With lx = 5, ly = 4 and 10 y knots, the block starts at coefficients[6].
    const float* column = coefficients + (lx - 4 + a) * nk1y + (ly - 4);
    float partial = 0.0f;
    for (int b = 0; b < 4; ++b) partial += column[b] * by[b];
    sum += bx[a] * partial;
  }
  value = sum;
}

void MA_CAL_2DNCUBSPLINE(int32_t mode, int32_t xmax_knots, int32_t xnum_knots, const float* x_knots, int32_t ymax_knots,
                         int32_t ynum_knots, const float* y_knots, int32_t max_coefficients, const float* coefficients,
                         int32_t xmax_data, const float* x_coordinates, int32_t ymax_data, const float* y_coordinates,
                         const talvo::REGION_RECORD& roi, int32_t xmax_work, int32_t ymax_work, float* data,
                         float* x_work, float* y_work, int32_t* x_intervals, int32_t* y_intervals, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_CAL_2DNCUBSPLINE V0.3";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  auto fail = [&](int32_t error, const char* message) {
    if (message != nullptr) talvo::console_write(message, true);
    talvo::status_fail(status, talvo::MA_BASE + error, kPosition);
  };
  if (mode != 0 && mode != 1) return fail(17, nullptr);
  if (xmax_knots < 1 || xmax_data < 1 || max_coefficients < 1) return fail(1, nullptr);
  if (ymax_knots < 1 || ymax_data < 1) return fail(2, nullptr);
  if (xnum_knots < 8 || xnum_knots > xmax_knots) return fail(5, "xnum_knots wrong");
  // A y knot count below 4 can make this product negative and pass here; the range test that
  // follows rejects it.
  if (max_coefficients < (int64_t{xnum_knots} - 4) * (int64_t{ynum_knots} - 4))
    return fail(5, "max_coefficients too small");
  if (ynum_knots < 8 || ynum_knots > ymax_knots) return fail(5, nullptr);
  if (roi.x_start < 1 || roi.x_end < roi.x_start || roi.x_end > xmax_data)
    return fail(5, "roi%x_start, roi%x_end problem");
  if (roi.y_start < 1 || roi.y_end < roi.y_start || roi.y_end > ymax_data) return fail(6, nullptr);
  // Work space is indexed by absolute column, so its size depends on x_end and not on the region's
  // width: columns 101 to 200 need 800 elements.
  if (4 * int64_t{roi.x_end} > xmax_work) return fail(5, "xmax_work too small");
  if (4 * int64_t{roi.y_end} > ymax_work) return fail(6, nullptr);
  if (mode == 0) {
    // Equal neighbours are accepted, and the negated test also rejects a NaN in any compared pair.
    // Coordinates outside the region are not looked at.
    for (int64_t i = roi.x_start + 1; i <= roi.x_end; ++i)
      if (!(x_coordinates[i - 1] >= x_coordinates[i - 2])) return fail(1012, nullptr);
    for (int64_t j = roi.y_start + 1; j <= roi.y_end; ++j)
      if (!(y_coordinates[j - 1] >= y_coordinates[j - 2])) return fail(1012, nullptr);
  }

  // B-spline values and interval of every column, then of every row; the
  // interval search only moves forwards, so ascending coordinates are needed.
  int32_t l = 4;
  for (int64_t i = roi.x_start; i <= roi.x_end; ++i) {
    const float u = clamp_to_domain(x_knots, xnum_knots, x_coordinates[i - 1]);
    l = advance_interval(x_knots, xnum_knots, u, l);
    // Stored as the zero-based offset of the first coefficient involved, ready for indexing in the
    // final loops.
    x_intervals[i - 1] = l - 4;
    SURFIT_BSPLINE(x_knots, xnum_knots, 3, u, l, x_work + 4 * (i - 1));
  }
  // The search must restart for the y knots: an index left over from x could lie beyond ynum_knots
  // - 4, which the != stop test would then miss.
  l = 4;
  for (int64_t j = roi.y_start; j <= roi.y_end; ++j) {
    const float v = clamp_to_domain(y_knots, ynum_knots, y_coordinates[j - 1]);
    l = advance_interval(y_knots, ynum_knots, v, l);
    y_intervals[j - 1] = l - 4;
    SURFIT_BSPLINE(y_knots, ynum_knots, 3, v, l, y_work + 4 * (j - 1));
  }

  // Per row, the four sums over the y B-splines are formed again only when
  // a column enters a new x interval.
  const int64_t nk1y = ynum_knots - 4;
  const std::size_t ld = static_cast<std::size_t>(xmax_data);
  for (int64_t j = roi.y_start; j <= roi.y_end; ++j) {
    const int64_t ly = y_intervals[j - 1];
    const float* by = y_work + 4 * (j - 1);
    float* row = data + static_cast<std::size_t>(j - 1) * ld;
    // Offsets start at 0, so -1 forces the sums to be formed at the first column. The reset is
    // needed for every row because by and ly change with it.
    int64_t last = -1;
    float partial[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int64_t i = roi.x_start; i <= roi.x_end; ++i) {
      const int64_t lx = x_intervals[i - 1];
      if (lx > last) {
        for (int64_t a = 0; a < 4; ++a) {
          const float* column = coefficients + (lx + a) * nk1y + ly;
          float sum = 0.0f;
          for (int b = 0; b < 4; ++b) sum += column[b] * by[b];
          partial[a] = sum;
        }
        last = lx;
      }
      const float* bx = x_work + 4 * (i - 1);
      float value = 0.0f;
      for (int a = 0; a < 4; ++a) value += partial[a] * bx[a];
      row[i - 1] = value;
    }
  }
}
