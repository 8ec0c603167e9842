/*
 * Turns scattered points into values on a regular grid in two stages: SURFIT fits a bicubic
 * smoothing spline, then MA_CAL_2DNCUBSPLINE evaluates it over the region. The knots, their counts
 * and the coefficients carry the first stage into the second, so they outlive the fit's work
 * space. The shorter MA_SINTERPOLATE forwards to the longer one. Bad arguments and lack of memory
 * come back in status but a failed fit in fit_failed, so a caller has to look at both.
 */
#include "maths/fitting/surface_interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/fitting/spline_fit.h"
#include "maths/fitting/spline_surface.h"

void MA_SINTERPOLATE(int32_t method, bool weighted, float rms_closeness, int32_t max_coordinates,
                     int32_t num_coordinates, float* x_points, float* y_points, const float* z_points,
                     const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& roi, const float* x_axis,
                     const float* y_axis, float* weights, int32_t& fit_failed, float& fp, float* data,
                     int32_t& status) {
  MA_SINTERPOLATE(method, weighted, rms_closeness, max_coordinates, num_coordinates, x_points, y_points, z_points, dim,
                  roi, x_axis, y_axis, weights, fit_failed, fp, data, "", status);
}

void MA_SINTERPOLATE(int32_t method, bool weighted, float rms_closeness, int32_t max_coordinates,
                     int32_t num_coordinates, float* x_points, float* y_points, const float* z_points,
                     const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& roi, const float* x_axis,
                     const float* y_axis, float* weights, int32_t& fit_failed, float& fp, float* data,
                     std::string_view stop_advice, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine MA_SINTERPOLATE V0.6";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  int32_t region_status = talvo::STATUS_GOOD;
  // The result goes to a variable of its own, so that it is reported only after max_coordinates
  // and method have passed: max_coordinates 0 with a bad region gives MA_BASE + 1.
  IO_REGION_CHECK(dim, roi, region_status);
  if (max_coordinates < 1) return talvo::status_fail(status, talvo::MA_BASE + 1, kPosition);
  if (method != 0) return talvo::status_fail(status, talvo::MA_BASE + 17, kPosition);
  if (region_status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::MA_BASE + region_status, kPosition);
  // The point arrays hold max_coordinates points; more would be read beyond
  // them.
  if (num_coordinates > max_coordinates) return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);

  const int32_t m = num_coordinates;
  const int64_t points = std::max(m, 0);
  if (!weighted) std::fill(weights, weights + points, 1.0f);

  // The limits start crossed over, so that the first point replaces all four. They become the
  // domain of the spline, which just encloses the points.
  float x_low = 1.7e38f, x_high = -1.7e38f, y_low = 1.7e38f, y_high = -1.7e38f;
  for (int64_t i = 0; i < points; ++i) {
    x_low = std::min(x_low, x_points[i]);
    x_high = std::max(x_high, x_points[i]);
    y_low = std::min(y_low, y_points[i]);
    y_high = std::max(y_high, y_points[i]);
  }

  // Knot bound, smoothing factor and work lengths from the number of points.
  const int64_t n = std::max<int64_t>(10, talvo::real_to_nearest_int(std::sqrt(static_cast<double>(points))) + 8);
  // SURFIT bounds the weighted sum of squared residuals by s. With weights of 1.0 that is the
  // number of points times the squared RMS: 100 points at 0.5 give 25.
  const float s = static_cast<float>(m) * rms_closeness * rms_closeness;
  // A cubic spline on n knots has n - 4 coefficients, so this is the most the surface can need.
  // For 100 points n is 18, inner 196, lwrk1 21662, lwrk2 11425 and kwrk 221.
  const int64_t inner = (n - 4) * (n - 4);
  const int64_t lwrk1 = (7 * n - 21) * inner + 18 * n - 42 + 8 * points;
  const int64_t lwrk2 = (4 * n - 14) * inner + 4 * n - 15;
  const int64_t kwrk = points + (n - 7) * (n - 7);
  // SURFIT takes the lengths as int32_t, hence the sums in 64 bits and the refusal before
  // narrowing. lwrk1 grows with the cube of n and passes the limit first, at roughly 448,000
  // points.
  constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
  if (lwrk1 > kLimit || lwrk2 > kLimit || kwrk > kLimit)
    return talvo::status_fail(status, talvo::MA_BASE + 1002, kPosition);

  std::vector<float> x_knots, y_knots, coefficients;
  int32_t nx = 0, ny = 0, ier = 0;
  talvo::SURFIT_PROGRESS progress;
  {
    // The fit's work space lives only as long as the fit.
    std::vector<float> wrk1, wrk2;
    std::vector<int32_t> iwrk;
    try {
      x_knots.resize(static_cast<std::size_t>(n));
      y_knots.resize(static_cast<std::size_t>(n));
      coefficients.resize(static_cast<std::size_t>(inner));
      iwrk.resize(static_cast<std::size_t>(kwrk));
      wrk1.resize(static_cast<std::size_t>(lwrk1));
      wrk2.resize(static_cast<std::size_t>(lwrk2));
    } catch (const std::bad_alloc&) {
      return talvo::status_fail(status, talvo::MA_BASE + 1002, kPosition);
    }
    const int32_t nk = static_cast<int32_t>(n);
    // Mode 0 lets SURFIT choose the knots itself, at most nk in each direction; nx and ny return
    // how many it used.
    SURFIT(0, m, x_points, y_points, z_points, weights, x_low, x_high, y_low, y_high, 3, 3, s, nk, nk, nk, 1.0e-6f, nx,
           x_knots.data(), ny, y_knots.data(), coefficients.data(), fp, wrk1.data(), static_cast<int32_t>(lwrk1),
           wrk2.data(), static_cast<int32_t>(lwrk2), iwrk.data(), static_cast<int32_t>(kwrk), &progress, ier);
  }
  if (ier > 0) {
    fit_failed = 1;
    if (ier == 1) {
      IO_WRITE("WARNING: The required closeness of fit could not be attained. Surface", status);
      IO_WRITE("         not calculated", status);
    } else {
      IO_WRITE("WARNING: Problem fitting coordinates: SURFIT Error status = " + talvo::format_i(ier, 6), status);
      talvo::say_surfit_stopped(ier, progress, stop_advice);
    }
    return;
  }

  // Evaluation over the region at the axis values of its columns and rows.
  const int64_t x_size = 4 * int64_t{roi.x_end};
  // Sized by the region's last row, not its height: rows 101 to 200 take 800 elements.
  const int64_t y_size = 4 * int64_t{roi.y_end};
  if (x_size > kLimit || y_size > kLimit) return talvo::status_fail(status, talvo::MA_BASE + 1002, kPosition);
  std::vector<float> x_work, y_work;
  std::vector<int32_t> x_intervals, y_intervals;
  try {
    x_work.resize(static_cast<std::size_t>(x_size));
    x_intervals.resize(static_cast<std::size_t>(x_size));
    y_work.resize(static_cast<std::size_t>(y_size));
    y_intervals.resize(static_cast<std::size_t>(y_size));
  } catch (const std::bad_alloc&) {
    return talvo::status_fail(status, talvo::MA_BASE + 1002, kPosition);
  }
  // The coefficients are packed for the knot counts in use, so nx and ny are passed rather than n:
  // 10 and 12 knots mean 6 x 8 = 48 coefficients.
  MA_CAL_2DNCUBSPLINE(1, nx, nx, x_knots.data(), ny, ny, y_knots.data(), (nx - 4) * (ny - 4), coefficients.data(),
                      dim.x, x_axis, dim.y, y_axis, roi, static_cast<int32_t>(x_size), static_cast<int32_t>(y_size),
                      data, x_work.data(), y_work.data(), x_intervals.data(), y_intervals.data(), status);
  fit_failed = 0;
}
