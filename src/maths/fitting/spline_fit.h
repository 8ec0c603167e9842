// Smoothing spline surface fit of scattered weighted points: checks the
// arguments, lays out the caller's work space and runs the worker.
#pragma once

#include <cstdint>
#include <string_view>

#include "maths/fitting/model_routine.h"

namespace talvo {

// The smoothing parameter is sought in at most this many iterations; a fit
// that reaches the limit without meeting the smoothing factor ends with
// ier SURFIT_ITERATION_LIMIT.
inline constexpr int32_t SURFIT_MAX_ITERATIONS = 20;
inline constexpr int32_t SURFIT_ITERATION_LIMIT = 3;

// What the search for the smoothing parameter did: the iterations made and
// the weighted sums of squared residuals before and after the last of them
// (none when the knots alone met the smoothing factor).
struct SURFIT_PROGRESS {
  int32_t iterations = 0;
  FIT_PROGRESS sums;
};

}  // namespace talvo

// Fits a spline surface of degrees kx and ky (1 to 5) to the m points
// (x, y, z) with weights w inside [xb, xe] x [yb, ye].
//   iopt -1: weighted least-squares spline on the caller's knots (nx, tx,
//            ny, ty with the interior knots given);
//   iopt  0: smoothing spline with fp = s (within 0.001 s), knots chosen;
//   iopt  1: as 0, continuing from the knots, wrk1 and iwrk of the last call.
// tx and ty hold nmax knots, c at least (nxest - kx - 1) * (nyest - ky - 1)
// coefficients; wrk1 holds lwrk1 reals, wrk2 lwrk2, iwrk kwrk integers.
// x and y may be exchanged while the fit runs and are in place on return.
// There is no status: ier is the result (0 smoothing spline, -1
// interpolating, -2 least-squares polynomial, below -2 minus the rank of a
// rank-deficient last system; 1 to 5 the knot or iteration limits, 10
// invalid arguments with one "SURFIT ERROR: " line on the console, above
// 10 the length wrk2 would need).
void SURFIT(int32_t iopt, int32_t m, float* x, float* y, const float* z, const float* w, float xb, float xe, float yb,
            float ye, int32_t kx, int32_t ky, float s, int32_t nxest, int32_t nyest, int32_t nmax, float eps,
            int32_t& nx, float* tx, int32_t& ny, float* ty, float* c, float& fp, float* wrk1, int32_t lwrk1,
            float* wrk2, int32_t lwrk2, int32_t* iwrk, int32_t kwrk, int32_t& ier);

// The same fit, reporting also what the search for the smoothing parameter
// did.
void SURFIT(int32_t iopt, int32_t m, float* x, float* y, const float* z, const float* w, float xb, float xe, float yb,
            float ye, int32_t kx, int32_t ky, float s, int32_t nxest, int32_t nyest, int32_t nmax, float eps,
            int32_t& nx, float* tx, int32_t& ny, float* ty, float* c, float& fp, float* wrk1, int32_t lwrk1,
            float* wrk2, int32_t lwrk2, int32_t* iwrk, int32_t kwrk, talvo::SURFIT_PROGRESS* progress, int32_t& ier);

namespace talvo {

// The least lengths of wrk1 and iwrk that SURFIT accepts, in 64 bits.
int64_t surfit_least_wrk1(int32_t m, int32_t kx, int32_t ky, int32_t nxest, int32_t nyest);
int64_t surfit_least_iwrk(int32_t m, int32_t kx, int32_t ky, int32_t nxest, int32_t nyest);

// After a fit that ended at its iteration limit: the warning that it
// stopped, with the change of the sum of squares that its last iteration
// made and the advice on how to go on.
void say_surfit_stopped(int32_t ier, const SURFIT_PROGRESS& progress, std::string_view advice);

}  // namespace talvo
