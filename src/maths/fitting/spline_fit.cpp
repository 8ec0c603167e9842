/*
 * Guards and prepares the spline surface fit: it rejects unusable arguments, cuts the two
 * caller-owned work arrays into pieces and passes these to SURFIT_CORE, allocating nothing itself.
 * One size calculation serves the argument checks, the cutting and the length functions offered to
 * callers, so the three agree. A change to a piece must therefore be made both in that calculation
 * and in the chain of pointers that SURFIT builds.
 */
#include "maths/fitting/spline_fit.h"

#include <algorithm>
#include <cstddef>

#include "dialogue/console/messages.h"
#include "maths/fitting/fit_stopped.h"
#include "maths/fitting/spline_fit_core.h"

namespace {

// Sizes of the work pieces for the largest knot counts nxest and nyest.
struct SurfitSizes {
  // nc is the largest number of coefficients; ib1 and ib3 are the band widths of the matrices a
  // and q; nrint and nreg count knot intervals and panels. They are 64-bit so that the products do
  // not overflow before being compared with the caller's lengths.
  int64_t kx1, ky1, km1, km2, nest, nxk, nyk, nc, nmx, nmy, nrint, nreg, ib1, ib3, lwest, kwest;
};

// For m = 16, both degrees 3 and both knot limits 8: nc = 16, ib1 = 16, ib3 = 17, nrint = 2 and
// nreg = 1, giving lwest = 16 * 35 + 2 * (2 + 40 + 64) + 17 + 1 = 790 and kwest = 17.
SurfitSizes surfit_sizes(int32_t m, int32_t kx, int32_t ky, int32_t nxest, int32_t nyest) {
  SurfitSizes z{};
  z.kx1 = int64_t{kx} + 1;
  z.ky1 = int64_t{ky} + 1;
  z.km1 = std::max(kx, ky) + int64_t{1};
  z.km2 = z.km1 + 1;
  z.nest = std::max(nxest, nyest);
  z.nxk = nxest - z.kx1;
  z.nyk = nyest - z.ky1;
  z.nc = z.nxk * z.nyk;
  z.nmx = nxest - 2 * z.kx1 + 1;
  z.nmy = nyest - 2 * z.ky1 + 1;
  z.nrint = z.nmx + z.nmy;
  z.nreg = z.nmx * z.nmy;
  z.ib1 = kx * z.nyk + z.ky1;
  z.ib3 = z.kx1 * z.nyk + 1;
  const int64_t jb1 = ky * z.nxk + z.kx1;
  // The band width depends on which axis runs fastest, and the core exchanges x and y to get the
  // narrower one. With degrees 3, nxest 8 and nyest 12, ib1 is 28 one way and 16 the other, so 16
  // is kept, with ib3 = 17.
  if (z.ib1 > jb1) {
    z.ib1 = jb1;
    z.ib3 = z.ky1 * z.nxk + 1;
  }
  // The pieces below add up to this plus one element for fp0, which must
  // have its own place too.
  z.lwest = z.nc * (2 + z.ib1 + z.ib3) + 2 * (z.nrint + z.nest * z.km2 + int64_t{m} * z.km1) + z.ib3 + 1;
  z.kwest = int64_t{m} + z.nreg;
  return z;
}

// Knots t(k1) < t(k1 + 1) < ... < t(n - k1 + 1), counted from 1.
bool knots_ascend(const float* t, int32_t k1, int32_t n) {
  // The negated comparison below also rejects NaN knots. With k1 = 4 and n = 8 there are no
  // interior knots, and only the two ends of the interval are compared.
  for (int32_t i = k1; i <= n - k1; ++i)
    if (!(t[i] > t[i - 1])) return false;
  return true;
}

}  // namespace

namespace talvo {

int64_t surfit_least_wrk1(int32_t m, int32_t kx, int32_t ky, int32_t nxest, int32_t nyest) {
  return surfit_sizes(m, kx, ky, nxest, nyest).lwest;
}

int64_t surfit_least_iwrk(int32_t m, int32_t kx, int32_t ky, int32_t nxest, int32_t nyest) {
  return surfit_sizes(m, kx, ky, nxest, nyest).kwest;
}

void say_surfit_stopped(int32_t ier, const SURFIT_PROGRESS& progress, std::string_view advice) {
  // Every other value of ier passes without a message.
  if (ier == SURFIT_ITERATION_LIMIT) say_sum_stopped(progress.iterations, "iteration", progress.sums, advice);
}

}  // namespace talvo

void SURFIT(int32_t iopt, int32_t m, float* x, float* y, const float* z, const float* w, float xb, float xe, float yb,
            float ye, int32_t kx, int32_t ky, float s, int32_t nxest, int32_t nyest, int32_t nmax, float eps,
            int32_t& nx, float* tx, int32_t& ny, float* ty, float* c, float& fp, float* wrk1, int32_t lwrk1,
            float* wrk2, int32_t lwrk2, int32_t* iwrk, int32_t kwrk, int32_t& ier) {
  SURFIT(iopt, m, x, y, z, w, xb, xe, yb, ye, kx, ky, s, nxest, nyest, nmax, eps, nx, tx, ny, ty, c, fp, wrk1, lwrk1,
         wrk2, lwrk2, iwrk, kwrk, nullptr, ier);
}

void SURFIT(int32_t iopt, int32_t m, float* x, float* y, const float* z, const float* w, float xb, float xe, float yb,
            float ye, int32_t kx, int32_t ky, float s, int32_t nxest, int32_t nyest, int32_t nmax, float eps,
            int32_t& nx, float* tx, int32_t& ny, float* ty, float* c, float& fp, float* wrk1, int32_t lwrk1,
            float* wrk2, int32_t lwrk2, int32_t* iwrk, int32_t kwrk, talvo::SURFIT_PROGRESS* progress, int32_t& ier) {
  constexpr int32_t maxit = talvo::SURFIT_MAX_ITERATIONS;
  constexpr float tol = 0.001f;
  // Set in advance so that each early return below reports invalid arguments; it is cleared only
  // once all checks have passed.
  ier = 10;
  if (progress != nullptr) *progress = talvo::SURFIT_PROGRESS{};
  auto refuse = [](const char* message) { talvo::console_write(message, true); };
  // Conditions on reals are written as negations so that a NaN, which fails every comparison, is
  // refused too.
  if (!(eps > 0.0f && eps < 1.0f)) return refuse("SURFIT ERROR: eps is incorrectly defined");
  if (kx < 1 || kx > 5) return refuse("SURFIT ERROR: kx is incorrectly defined");
  if (ky < 1 || ky > 5) return refuse("SURFIT ERROR: ky is incorrectly defined");
  if (iopt < -1 || iopt > 1) return refuse("SURFIT ERROR: iopt is incorrectly defined");
  const int32_t kx1 = kx + 1;
  const int32_t ky1 = ky + 1;
  if (m < kx1 * ky1) return refuse("SURFIT ERROR: m is too small wrt kx and ky");
  // 2 * kx1 knots are the boundary knots alone, the smallest set that holds one polynomial piece;
  // fewer would make the piece sizes computed below meaningless.
  if (nxest < 2 * kx1 || nxest > nmax) return refuse("SURFIT ERROR: nxest is out of range");
  if (nyest < 2 * ky1 || nyest > nmax) return refuse("SURFIT ERROR: nyest is out of range");
  const SurfitSizes zs = surfit_sizes(m, kx, ky, nxest, nyest);
  if (lwrk1 < zs.lwest) return refuse("SURFIT ERROR: lwrk1 is too small");
  if (kwrk < zs.kwest) return refuse("SURFIT ERROR: kwrk is too small");
  if (!(xb < xe)) return refuse("SURFIT ERROR: xb >= xe");
  if (!(yb < ye)) return refuse("SURFIT ERROR: yb >= ye");
  for (int32_t i = 0; i < m; ++i) {
    if (!(w[i] > 0.0f)) return refuse("SURFIT ERROR: Zero or negative weight");
    if (!(x[i] >= xb && x[i] <= xe)) return refuse("SURFIT ERROR: X-coordinate out of range");
    if (!(y[i] >= yb && y[i] <= ye)) return refuse("SURFIT ERROR: Y-coordinate out of range");
  }
  if (iopt == -1) {
    // The count is checked before the boundary knots are stored, since it determines where the
    // upper one goes. The end knots must be in place before the ascent test, which includes them.
    if (nx < 2 * kx1 || nx > nxest) return refuse("SURFIT ERROR: nx out of range");
    tx[kx1 - 1] = xb;
    tx[nx - kx - 1] = xe;
    if (!knots_ascend(tx, kx1, nx)) return;
    if (ny < 2 * ky1 || ny > nyest) return refuse("SURFIT ERROR: ny out of range");
    ty[ky1 - 1] = yb;
    ty[ny - ky - 1] = ye;
    if (!knots_ascend(ty, ky1, ny)) return;
  } else if (!(s >= 0.0f)) {
    return refuse("SURFIT ERROR: s negative");
  }

  // wrk1: fp0, q, a, f, ff, fpint, coord, h, bx, by, spx, spy; iwrk: nummer,
  // index.
  ier = 0;
  // fp0 comes first, so its place depends on no size: a call with iopt 1 reads there what the
  // previous call left.
  float* fp0 = wrk1;
  float* q = fp0 + 1;
  float* a = q + zs.nc * zs.ib3;
  float* f = a + zs.nc * zs.ib1;
  float* ff = f + zs.nc;
  float* fpint = ff + zs.nc;
  float* coord = fpint + zs.nrint;
  float* h = coord + zs.nrint;
  float* bx = h + zs.ib3;
  // Both axes get pieces of the larger size, nest by km2, because the core may exchange x and y
  // while it runs.
  float* by = bx + zs.nest * zs.km2;
  float* spx = by + zs.nest * zs.km2;
  float* spy = spx + int64_t{m} * zs.km1;
  int32_t* nummer = iwrk;
  int32_t* index = iwrk + m;
  // The narrowing casts lose nothing: each size is no larger than lwest or kwest, which were
  // checked against 32-bit lengths.
  SURFIT_CORE(iopt, m, x, y, z, w, xb, xe, yb, ye, kx, ky, s, nxest, nyest, eps, tol, maxit,
              static_cast<int32_t>(zs.nest), static_cast<int32_t>(zs.km1), static_cast<int32_t>(zs.km2),
              static_cast<int32_t>(zs.ib1), static_cast<int32_t>(zs.ib3), static_cast<int32_t>(zs.nc),
              static_cast<int32_t>(zs.nrint), static_cast<int32_t>(zs.nreg), nx, tx, ny, ty, c, fp, *fp0, fpint, coord,
              f, ff, a, q, bx, by, spx, spy, h, index, nummer, wrk2, lwrk2, progress, ier);
}
