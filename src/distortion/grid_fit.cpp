/*
 * Fits one smoothing surface to the X distortions and one to the Y distortions of the found holes,
 * then measures how well they follow the table. The fit packs the found holes into plain arrays,
 * sizes the work space from the knot estimates, and runs SURFIT twice over the same buffers. Only
 * when both fits succeed are the surfaces evaluated at the holes for the worst-case report. The
 * residual image uses the same evaluation, and swapping the table into the other space beforehand
 * makes a fit describe the inverse mapping.
 */
#include "distortion/grid_fit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "distortion/distortion_state.h"
#include "maths/fitting/spline_fit.h"
#include "maths/fitting/spline_surface.h"

using namespace talvo;

int32_t TVO_KNOT_ESTIMATE(int32_t count, int32_t limit) {
  // A grid of 10 holes gives 10, one of 30 gives 23 and one of 4 gives 8. The 8 is applied last
  // and so wins over a smaller limit: a cubic spline needs four knots at each end.
  return std::max(8, std::min(limit, std::min(count, count / 2 + 8)));
}

namespace {

float surface_value(const SPLINE_SURFACE_VALUES& s, const DISTORTION_SPLINE& spline, float x, float y,
                    int32_t& status) {
  // The array bounds come from the spline's knot limits, while nx and ny say how many knots the
  // fit really used.
  float value = 0.0f;
  MA_CAL_NBCUBSPLINE(spline.max_x_knots, s.nx, s.x_knots.data(), spline.max_y_knots, s.ny, s.y_knots.data(),
                     static_cast<int32_t>(s.coefficients.size()), s.coefficients.data(), x, y, value, status);
  return value;
}

// The lines that report the result of one fit.
void report(bool is_x, int32_t ier, const SURFIT_PROGRESS& progress, const SPLINE_SURFACE_VALUES& s, float fp,
            int32_t m, int32_t& status) {
  // The sign of ier sorts the outcomes: zero or below is a usable surface and goes on to the
  // summary, with 0 needing no remark of its own; above zero the fit failed and the summary is
  // left out.
  const std::string axis = is_x ? "X" : "Y";
  if (ier == -1) {
    IO_WRITE("INFO: An interpolating spline has been calculated for the " + axis + "-distortion", status);
  } else if (ier == -2) {
    IO_WRITE("INFO: A weighted least-squares polynomial has been calculated for the", status);
    IO_WRITE("      " + axis + "-distortion", status);
  } else if (ier < -2) {
    IO_WRITE("INFO: A minimum norm least-squares spline from a (numerically) rank", status);
    IO_WRITE("      deficient system has been calculated for the " + axis + "-distortion", status);
    // Below -2 the code is minus the rank. With 10 knots each way there are 6 * 6 = 36
    // coefficients, so ier = -30 shows a deficiency of 6.
    IO_WRITE("      The rank deficiency = " + format_i(static_cast<int64_t>(s.nx - 4) * (s.ny - 4) + ier, 6), status);
  } else if (ier > 0) {
    IO_WRITE(is_x ? "WARNING: Spline fit to X-distortion function failed:"
                  : "WARNING: Spline fit to Y-distortion function failed",
             status);
    if (ier == 1) IO_WRITE("         Too many spline knots required.", status);
    else if (ier <= 5) IO_WRITE("         Required RMS discrepency too small", status);
    else if (ier == 10) IO_WRITE("         Invalid calling arguments", status);
    else if (ier > 10) IO_WRITE("         Work space not big enough", status);
    say_surfit_stopped(ier, progress, "FIT GRID PEAKS again with a larger AVERAGE FIT DISCREPANCY (PIXELS) to go on");
    return;
  }
  IO_WRITE("INFO: " + axis + "-Distortion Spline", status);
  // Each end of a cubic knot row holds four coincident knots that count as one place, so six are
  // taken off: 8 knots are just the two borders.
  IO_WRITE("INFO: Number of horizontal/ vertical true knot points = " + format_i(s.nx - 6, 5) + format_i(s.ny - 6, 5),
           status);
  // fp is the sum of squared residuals, the weights all being 1, so this is the RMS residual in
  // pixels. The lower bound of 1 avoids dividing by zero holes.
  IO_WRITE("INFO: Average position discrepancy = " +
               format_e(std::sqrt(static_cast<double>(fp) / std::max(m, 1)), 12, 5, 1),
           status);
}

}  // namespace

void TVO_TALVOGRID(const GRID_PEAK_TABLE& t, float discrepancy, DISTORTION_SPLINE& spline, bool& defined,
                   int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_TALVOGRID V0.13";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!grid_table_checks(t, status, kPosition)) return;
  const int32_t nxest = TVO_KNOT_ESTIMATE(t.columns, spline.max_x_knots);
  const int32_t nyest = TVO_KNOT_ESTIMATE(t.rows, spline.max_y_knots);
  // SURFIT takes one common length for both knot arrays, hence the larger estimate.
  const int32_t nmax = std::max(nxest, nyest);
  // Room for every hole of the grid, so packing cannot run past the arrays, and never below 16,
  // the fewest points a bicubic fit accepts.
  const int64_t mmax = std::max<int64_t>(16, static_cast<int64_t>(t.columns) * t.rows + 2);
  // u and v are the coefficients per direction, knots less four. The lengths below follow SURFIT's
  // work space rules for degree 3 and must change with the degree or the estimates. With 8 knots
  // each way, u = v = 4, bx = by = 16, b1 = 16 and b2 = 17, so lwrk2 is 16 * 18 + 17 = 305.
  const int64_t u = nxest - 4, v = nyest - 4;
  const int64_t bx = 3 * v + 4, by = 3 * u + 4;
  const int64_t b1 = std::min(bx, by);
  const int64_t b2 = bx <= by ? b1 + v - 3 : b1 + u - 3;
  const int64_t lwrk1 = u * v * (2 + b1 + b2) + 2 * (u + v + 4 * (mmax + nmax) + nmax - 6) + b2 + 1;
  const int64_t lwrk2 = u * v * (b2 + 1) + b2;
  const int64_t kwrk = mmax + static_cast<int64_t>(nxest - 7) * (nyest - 7);
  std::vector<float> px, py, dx, dy, w, wrk1, wrk2;
  std::vector<int32_t> iwrk;
  // Running out of memory becomes a status code here, before the spline or defined has been
  // touched.
  try {
    px.resize(mmax);
    py.resize(mmax);
    dx.resize(mmax);
    dy.resize(mmax);
    w.resize(mmax);
    wrk1.resize(lwrk1);
    wrk2.resize(lwrk1);
    iwrk.resize(kwrk);
  } catch (const std::bad_alloc&) {
    return status_fail(status, 111002, kPosition);
  }
  // Found holes are packed without gaps into the first m places, in the same order in all five
  // arrays. The equal weights let each hole count alike.
  int32_t m = 0;
  for (int32_t r = 1; r <= t.rows; ++r)
    for (int32_t c = 1; c <= t.columns; ++c) {
      if (!t.found(c, r)) continue;
      const std::size_t e = t.at(c, r);
      px[m] = t.x[e];
      py[m] = t.y[e];
      dx[m] = t.x_distortion[e];
      dy[m] = t.y_distortion[e];
      w[m] = 1.0f;
      ++m;
    }
  // SURFIT bounds the sum of squared residuals, not their mean: 100 holes at 0.1 pixels give a
  // bound of 1. A discrepancy of 0 asks for interpolation.
  const float s = static_cast<float>(m) * discrepancy * discrepancy;
  const RECTANGLE_RECORD& b = spline.valid;
  int32_t ier_x = 0, ier_y = 0;
  float fp = 0.0f;
  SURFIT_PROGRESS progress;
  // Both fits share fp, progress and the work arrays, so each result must be reported before the
  // next fit overwrites it. The leading 0 makes SURFIT start with fresh knots instead of
  // continuing from those of an earlier fit.
  auto fit = [&](bool is_x, int32_t& ier) {
    SPLINE_SURFACE_VALUES& surface = is_x ? spline.x_distortion : spline.y_distortion;
    IO_WRITE(is_x ? "INFO: Fitting X-Distortion" : "INFO: Fitting Y-Distortion", status);
    SURFIT(0, m, px.data(), py.data(), is_x ? dx.data() : dy.data(), w.data(), b.x_min, b.x_max, b.y_min, b.y_max, 3,
           3, s, nxest, nyest, nmax, 1.0e-6f, surface.nx, surface.x_knots.data(), surface.ny, surface.y_knots.data(),
           surface.coefficients.data(), fp, wrk1.data(), static_cast<int32_t>(lwrk1), wrk2.data(),
           static_cast<int32_t>(lwrk2), iwrk.data(), static_cast<int32_t>(kwrk), &progress, ier);
    report(is_x, ier, progress, surface, fp, m, status);
  };
  // The surfaces must hold nmax knots and the coefficients of the estimates.
  const std::size_t coefficients = static_cast<std::size_t>(u) * static_cast<std::size_t>(v);
  // SURFIT writes through raw pointers and cannot enlarge the vectors, so this must come before
  // the fits. Vectors that are already long enough keep their size.
  for (SPLINE_SURFACE_VALUES* surface : {&spline.x_distortion, &spline.y_distortion}) {
    if (surface->x_knots.size() < static_cast<std::size_t>(nmax)) surface->x_knots.resize(nmax, 0.0f);
    if (surface->y_knots.size() < static_cast<std::size_t>(nmax)) surface->y_knots.resize(nmax, 0.0f);
    if (surface->coefficients.size() < coefficients) surface->coefficients.resize(coefficients, 0.0f);
  }
  // The Y fit runs even after a failed X fit, so that one call reports on both axes. The spline's
  // own arrays are worked on, so an earlier surface may not survive a failure.
  fit(true, ier_x);
  fit(false, ier_y);
  defined = ier_x <= 0 && ier_y <= 0;
  if (defined) TVO_TALVOTEST(t, spline, status);
}

void TVO_TALVOTEST(const GRID_PEAK_TABLE& t, const DISTORTION_SPLINE& spline, int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_TALVOTEST V0.4";
  if (status_bad_on_entry(status, kPosition)) return;
  if (!grid_table_checks(t, status, kPosition)) return;
  struct extreme {
    float value;
    int32_t column = 0;
    int32_t row = 0;
  };
  // The start values lie beyond any expected discrepancy, so the first hole sets all four, and low
  // and high may name the same hole. With no found hole they are printed as they stand, at
  // position 0, 0.
  extreme low_x{1.7e38f}, high_x{-1.7e38f}, low_y{1.7e38f}, high_y{-1.7e38f};
  for (int32_t r = 1; r <= t.rows; ++r)
    for (int32_t c = 1; c <= t.columns; ++c) {
      if (!t.found(c, r)) continue;
      const std::size_t e = t.at(c, r);
      const float ddx = surface_value(spline.x_distortion, spline, t.x[e], t.y[e], status) - t.x_distortion[e];
      const float ddy = surface_value(spline.y_distortion, spline, t.x[e], t.y[e], status) - t.y_distortion[e];
      // Leaves before a value from a failed evaluation can enter the extremes.
      if (status != STATUS_GOOD) return;
      if (ddx < low_x.value) low_x = {ddx, c, r};
      if (ddx > high_x.value) high_x = {ddx, c, r};
      if (ddy < low_y.value) low_y = {ddy, c, r};
      if (ddy > high_y.value) high_y = {ddy, c, r};
    }
  IO_WRITE("INFO: Worst case fit discrepancies  in pixels (spline value - measured)", status);
  auto line = [&](const char* text, const extreme& x) {
    IO_WRITE(std::string(text) + format_e(x.value, 12, 5) + " at grid position (X/Y) " + format_i(x.column, 4) +
                 format_i(x.row, 4),
             status);
  };
  line("INFO: Lowest X-distortion =  ", low_x);
  line("INFO: Highest X-distortion = ", high_x);
  line("INFO: Lowest Y-distortion =  ", low_y);
  line("INFO: Highest Y-distortion = ", high_y);
}

void TVO_RESIDUALS(const GRID_PEAK_TABLE& t, const DISTORTION_SPLINE& spline, IMAGE_RECORD& memory,
                   int32_t& status) {
  constexpr const char* kPosition = "Subroutine TVO_RESIDUALS V0.3";
  if (status_bad_on_entry(status, kPosition)) return;
  if (memory.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
  if (memory.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  // The residual image has one element per grid hole.
  if (t.columns > memory.dim.x) return status_fail(status, TVO_BASE + 5, kPosition);
  if (t.rows > memory.dim.y) return status_fail(status, TVO_BASE + 6, kPosition);
  // A reference into the shared state, so the answer is the default at the next call.
  bool& x_residuals = distortion_state().answers.residuals_x;
  IO_INPL(false, false, false, true, "CALCULATE X-RESIDUALS", 1,
          {"Enter \"YES\" for X-distortion fit residuals, \"NO\" for Y-distortion"}, 1, {"Enter \"YES\" or \"NO\""},
          x_residuals, status);
  if (status != STATUS_GOOD) return;
  const SPLINE_SURFACE_VALUES& surface = x_residuals ? spline.x_distortion : spline.y_distortion;
  const std::vector<float>& distortion = x_residuals ? t.x_distortion : t.y_distortion;
  for (int32_t r = 1; r <= t.rows; ++r)
    for (int32_t c = 1; c <= t.columns; ++c) {
      const std::size_t e = t.at(c, r);
      float value = 0.0f;
      // Only found holes are evaluated; the sign is the same as in the worst-case report, spline
      // minus measured.
      if (t.found(c, r)) value = surface_value(surface, spline, t.x[e], t.y[e], status) - distortion[e];
      if (status != STATUS_GOOD) return;
      memory.data[memory.index(c, r)] = value;
    }
  memory.size = DIM_RECORD{t.columns, t.rows};
  IO_IMAGE_ROIFULL(memory, status);
  memory.title = x_residuals ? "X-DISTORTION FIT RESIDUALS" : "Y-DISTORTION FIT RESIDUALS";
  // The axes carry grid numbers, so a coordinate in the image names the column or row of a hole
  // directly.
  for (int32_t c = 1; c <= t.columns; ++c) memory.XAXIS[c - 1] = static_cast<float>(c);
  for (int32_t r = 1; r <= t.rows; ++r) memory.YAXIS[r - 1] = static_cast<float>(r);
  memory.defined = true;
}

void TVO_IDEALSPACE(GRID_PEAK_TABLE& t, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_IDEALSPACE V0.1")) return;
  // The counts are cut to the table's limits, since grid_table_checks is not called here.
  for (int32_t r = 1; r <= std::min(t.rows, t.max_rows); ++r)
    for (int32_t c = 1; c <= std::min(t.columns, t.max_columns); ++c) {
      if (!t.found(c, r)) continue;
      const std::size_t e = t.at(c, r);
      // The hole must move before its distortion changes sign. A hole at 69.5 with distortion 0.5
      // goes to 70 with -0.5, and a second call brings it back; with the sign changed first it
      // would go to 69.
      t.x[e] += t.x_distortion[e];
      t.y[e] += t.y_distortion[e];
      t.x_distortion[e] = -t.x_distortion[e];
      t.y_distortion[e] = -t.y_distortion[e];
    }
}
