#include "maths/fitting/spline_fit_core.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "maths/fitting/spline_fit_kernels.h"
#include "maths/fitting/spline_surface.h"

namespace {

// Exchanges the roles of x and y in the points and the knots.
void exchange_points_and_knots(int32_t m, float* x, float* y, int32_t& nx, float* tx, int32_t& ny, float* ty) {
  for (int32_t i = 0; i < m; ++i) std::swap(x[i], y[i]);
  const int32_t n = std::min(nx, ny);
  for (int32_t i = 0; i < n; ++i) std::swap(tx[i], ty[i]);
  if (nx < ny) std::copy(ty + n, ty + ny, tx + n);
  if (nx > ny) std::copy(tx + n, tx + nx, ty + n);
  std::swap(nx, ny);
}

}  // namespace

void SURFIT_CORE(int32_t iopt, int32_t m, float* x, float* y, const float* z, const float* w, float xb, float xe,
                 float yb, float ye, int32_t kx, int32_t ky, float s, int32_t nxest, int32_t nyest, float eps,
                 float tol, int32_t maxit, int32_t nest, int32_t km1, int32_t km2, int32_t ib1, int32_t ib3, int32_t nc,
                 int32_t nrint, int32_t nreg, int32_t& nx, float* tx, int32_t& ny, float* ty, float* c, float& fp,
                 float& fp0, float* fpint, float* coord, float* f, float* ff, float* a, float* q, float* bx, float* by,
                 float* spx, float* spy, float* h, int32_t* index, int32_t* nummer, float* wrk, int32_t lwrk,
                 talvo::SURFIT_PROGRESS* progress, int32_t& ier) {
  auto A = [&](int64_t i, int64_t j) -> float& { return at(a, nc, i, j); };
  auto Q = [&](int64_t i, int64_t j) -> float& { return at(q, nc, i, j); };
  auto SPX = [&](int64_t i, int64_t j) -> float& { return at(spx, m, i, j); };
  auto SPY = [&](int64_t i, int64_t j) -> float& { return at(spy, m, i, j); };

  // Rows of the observation matrix are rotated in with plain Givens
  // rotations; diagonal elements below eps' * dmax mark a rank deficiency.
  const float eps1 = std::sqrt(eps);
  const float acc = iopt >= 0 ? tol * s : 0.0f;
  int32_t kx1 = kx + 1;
  int32_t ky1 = ky + 1;
  int32_t nxe = nxest;
  int32_t nye = nyest;
  int32_t ichang = -1;
  int32_t nxl = nx;
  int32_t nyl = ny;
  if (iopt == 0 || (iopt == 1 && s >= fp0)) {
    nxl = 2 * kx1;
    nyl = 2 * ky1;
    ier = -2;
  }

  int32_t nk1x = 0, nk1y = 0, ncof = 0, nxx = 0, nyy = 0, nreg_now = 0, iband1 = 0, iband = 0, rank = 0;
  float fpms = 0.0f;
  float hx[6];
  float hy[6];
  float cos = 0.0f;
  float sin = 0.0f;

  // The exits: the end steps run on every one; the converged ones first
  // report a rank deficiency.
  auto finish = [&](bool converged) {
    if (converged && rank != ncof) ier = -rank;
    if (ichang > 0) {
      int64_t l1 = 0;
      for (int64_t i = 1; i <= nk1x; ++i) {
        int64_t l2 = i;
        for (int64_t j = 1; j <= nk1y; ++j) {
          f[l2 - 1] = c[l1++];
          l2 += nk1x;
        }
      }
      std::copy(f, f + ncof, c);
      exchange_points_and_knots(m, x, y, nxl, tx, nyl, ty);
    }
    if (iopt >= 0) {
      nx = nxl;
      ny = nyl;
    }
  };

  // Solves the triangle (a for the least-squares spline, q with the
  // smoothing rows) of bandwidth `band` into c; false when wrk is too short
  // for a rank-deficient system (ier then holds the length needed).
  auto solve = [&](float* tri, float* rhs, int32_t band, bool copy_into_q) -> bool {
    float dmax = 0.0f;
    for (int64_t i = 1; i <= ncof; ++i) dmax = std::max(dmax, at(tri, nc, i, 1));
    const float sigma = eps1 * dmax;
    bool full = true;
    for (int64_t i = 1; i <= ncof; ++i)
      if (at(tri, nc, i, 1) <= sigma) {
        full = false;
        break;
      }
    if (full) {
      SURFIT_BACKSUB(tri, rhs, ncof, band, c, nc);
      rank = ncof;
      if (copy_into_q)
        for (int64_t i = 1; i <= ncof; ++i) Q(i, 1) = A(i, 1);
    } else {
      const int64_t lwest = int64_t{ncof} * band + ncof + band;
      if (lwrk < lwest) {
        ier = static_cast<int32_t>(std::min<int64_t>(lwest, INT32_MAX));
        return false;
      }
      if (copy_into_q) {
        std::copy(f, f + ncof, ff);
        for (int64_t j = 1; j <= band; ++j)
          for (int64_t i = 1; i <= ncof; ++i) Q(i, j) = A(i, j);
      }
      float sq = 0.0f;
      SURFIT_RANK(q, ff, ncof, band, nc, sigma, c, sq, rank, wrk + ncof + band, wrk, wrk + ncof);
      fp = fp + sq;
    }
    if (dmax > 0.0f)
      for (int64_t i = 1; i <= ncof; ++i) Q(i, 1) = Q(i, 1) / dmax;
    return true;
  };

  // The value of the spline at point `in` of panel jrot from its stored
  // B-spline values.
  auto spline_at = [&](int32_t in, int64_t jrot) {
    float store = 0.0f;
    int64_t i1 = jrot;
    for (int64_t i = 1; i <= kx1; ++i) {
      const float hxi = SPX(in, i);
      int64_t j1 = i1;
      for (int64_t j = 1; j <= ky1; ++j) {
        ++j1;
        store = store + hxi * SPY(in, j) * c[j1 - 1];
      }
      i1 += nk1y;
    }
    return store;
  };

  // First stage: knots are added one at a time until the least-squares spline
  // has fp below s.
  bool smoothing_needed = true;
  for (int32_t iter = 1; iter <= m; ++iter) {
    // Knot counts handed back for iopt 1 are trusted no further than the
    // knot arrays reach.
    if (nxl < 2 * kx1 || nxl > nxe || nyl < 2 * ky1 || nyl > nye) {
      ier = 10;
      return finish(false);
    }
    for (int32_t i = 1; i <= kx1; ++i) {
      tx[i - 1] = xb;
      tx[nxl - i] = xe;
    }
    for (int32_t i = 1; i <= ky1; ++i) {
      ty[i - 1] = yb;
      ty[nyl - i] = ye;
    }
    nxx = nxl - 2 * kx1 + 1;
    nyy = nyl - 2 * ky1 + 1;
    nreg_now = nxx * nyy;

    // The orientation with the smaller bandwidth of the observation matrix.
    iband1 = kx * (nyl - ky1) + ky;
    const int32_t other = ky * (nxl - kx1) + kx;
    if (iband1 > other) {
      iband1 = other;
      ichang = -ichang;
      exchange_points_and_knots(m, x, y, nxl, tx, nyl, ty);
      std::swap(xb, yb);
      std::swap(xe, ye);
      std::swap(nxe, nye);
      std::swap(nxx, nyy);
      std::swap(kx, ky);
      kx1 = kx + 1;
      ky1 = ky + 1;
    }
    iband = iband1 + 1;
    nk1x = nxl - kx1;
    nk1y = nyl - ky1;
    ncof = nk1x * nk1y;
    // The work pieces were laid out for the largest knot counts; a knot set
    // beyond them would leave the work space.
    if (ncof > nc || iband > ib1 || kx1 * nk1y + 1 > ib3 || kx1 > km1 || ky1 > km1 || kx1 + 1 > km2 || ky1 + 1 > km2 ||
        nreg_now > nreg || nxx + nyy > nrint) {
      ier = 10;
      return finish(false);
    }

    SURFIT_ORDER(x, y, m, kx, ky, tx, nxl, ty, nyl, nummer, index, nreg_now);
    std::fill(f, f + ncof, 0.0f);
    for (int64_t j = 1; j <= iband; ++j)
      for (int64_t i = 1; i <= ncof; ++i) A(i, j) = 0.0f;
    fp = 0.0f;

    // Rows of the observation matrix, panel by panel, rotated into the band.
    for (int32_t num = 1; num <= nreg_now; ++num) {
      const int32_t lx = (num - 1) / nyy;
      const int32_t ly = (num - 1) - lx * nyy;
      const int64_t jrot = int64_t{lx} * nk1y + ly;
      for (int32_t in = index[num - 1]; in != 0; in = nummer[in - 1]) {
        const float wi = w[in - 1];
        float zi = z[in - 1] * wi;
        SURFIT_BSPLINE(tx, nxl, kx, x[in - 1], lx + kx1, hx);
        SURFIT_BSPLINE(ty, nyl, ky, y[in - 1], ly + ky1, hy);
        for (int32_t i = 1; i <= kx1; ++i) SPX(in, i) = hx[i - 1];
        for (int32_t i = 1; i <= ky1; ++i) SPY(in, i) = hy[i - 1];
        std::fill(h, h + iband, 0.0f);
        int64_t i1 = 0;
        for (int32_t i = 1; i <= kx1; ++i) {
          const float hxi = hx[i - 1];
          for (int32_t j = 1; j <= ky1; ++j) h[i1 + j - 1] = hxi * hy[j - 1] * wi;
          i1 += nk1y;
        }
        int64_t irot = jrot;
        for (int32_t i = 1; i <= iband; ++i) {
          ++irot;
          const float piv = h[i - 1];
          if (piv == 0.0f) continue;
          SURFIT_GIVENS(piv, A(irot, 1), cos, sin);
          SURFIT_ROTATE(cos, sin, zi, f[irot - 1]);
          if (i == iband) break;
          int32_t i2 = 1;
          for (int32_t j = i + 1; j <= iband; ++j) {
            ++i2;
            SURFIT_ROTATE(cos, sin, h[j - 1], A(irot, i2));
          }
        }
        fp = fp + zi * zi;
      }
    }

    if (!solve(a, f, iband, true)) return finish(false);
    if (ier == -2) fp0 = fp;
    if (iopt < 0) return finish(true);
    fpms = fp - s;
    if (std::fabs(fpms) <= acc) {
      if (fp <= 0.0f) {
        ier = -1;
        fp = 0.0f;
      }
      return finish(true);
    }
    if (fpms < 0.0f) {
      smoothing_needed = ier != -2;
      break;
    }
    if (ncof > m) {
      ier = 4;
      return finish(false);
    }

    // Residual share of every knot interval, and the same weighted by the
    // points' coordinate: the centre of gravity of the misfit.
    const int32_t nrint_now = nxx + nyy;
    std::fill(fpint, fpint + nrint_now, 0.0f);
    std::fill(coord, coord + nrint_now, 0.0f);
    for (int32_t num = 1; num <= nreg_now; ++num) {
      const int32_t lx = (num - 1) / nyy;
      const int32_t ly = (num - 1) - lx * nyy;
      const int64_t jrot = int64_t{lx} * nk1y + ly;
      const int32_t l1 = lx + 1;
      const int32_t l2 = ly + 1 + nxx;
      for (int32_t in = index[num - 1]; in != 0; in = nummer[in - 1]) {
        const float r = w[in - 1] * (z[in - 1] - spline_at(in, jrot));
        const float store = r * r;
        fpint[l1 - 1] += store;
        coord[l1 - 1] += store * x[in - 1];
        fpint[l2 - 1] += store;
        coord[l2 - 1] += store * y[in - 1];
      }
    }

    // The new knot goes into the interval of largest share that may still
    // take one, unless it would lie more than ten times closer to one
    // neighbour than to the other.
    for (;;) {
      int32_t l1 = 1;
      int32_t l2 = nrint_now;
      if (nxl == nxe) l1 = nxx + 1;
      if (nyl == nye) l2 = nxx;
      if (l1 > l2) {
        ier = 1;
        return finish(false);
      }
      int32_t l = 0;
      float fpmax = 0.0f;
      for (int32_t i = l1; i <= l2; ++i)
        if (fpint[i - 1] > fpmax) {
          l = i;
          fpmax = fpint[i - 1];
        }
      if (l == 0) {
        ier = 5;
        return finish(false);
      }
      const float arg = coord[l - 1] / fpint[l - 1];
      fpint[l - 1] = 0.0f;
      float* t = tx;
      int32_t* n = &nxl;
      int32_t jxy = l + kx1;
      if (l > nxx) {
        t = ty;
        n = &nyl;
        jxy = l + ky1 - nxx;
      }
      const float fac1 = t[jxy - 1] - arg;
      const float fac2 = arg - t[jxy - 2];
      if (fac1 > 10.0f * fac2 || fac2 > 10.0f * fac1) continue;
      for (int32_t j = *n; j >= jxy; --j) t[j] = t[j - 1];
      t[jxy - 1] = arg;
      ++*n;
      ier = 0;
      break;
    }
  }
  if (!smoothing_needed) return finish(false);

  // Second stage: the smoothing parameter p. Rows expressing that the spline is a
  // polynomial across each interior knot enter with weight 1/p; f(p) - s is
  // brought to zero by rational interpolation between p1 (f > 0) and p3
  // (f < 0).
  const int32_t kx2 = kx1 + 1;
  const int32_t ky2 = ky1 + 1;
  if (nk1x != kx1) SURFIT_DISC(tx, nxl, kx2, bx, nest);
  if (nk1y != ky1) SURFIT_DISC(ty, nyl, ky2, by, nest);
  float p1 = 0.0f;
  float f1 = fp0 - s;
  float p3 = -1.0f;
  float f3 = fpms;
  float p = 0.0f;
  for (int64_t i = 1; i <= ncof; ++i) p = p + A(i, 1);
  p = static_cast<float>(ncof) / p;
  const int32_t iband3 = kx1 * nk1y;
  const int32_t iband4 = iband3 + 1;
  int32_t ich1 = 0;
  int32_t ich3 = 0;

  // Rotates the smoothing row h (first non-zero in column jrot) into q.
  auto rotate_row = [&](int64_t jrot, int32_t width) {
    float zi = 0.0f;
    for (int64_t irot = jrot; irot <= ncof; ++irot) {
      const float piv = h[0];
      const int32_t i2 = static_cast<int32_t>(std::min<int64_t>(width, ncof - irot));
      if (piv != 0.0f) {
        SURFIT_GIVENS(piv, Q(irot, 1), cos, sin);
        SURFIT_ROTATE(cos, sin, zi, ff[irot - 1]);
        if (i2 == 0) return;
        for (int32_t l = 1; l <= i2; ++l) SURFIT_ROTATE(cos, sin, h[l], Q(irot, l + 1));
      } else if (i2 <= 0) {
        return;
      }
      for (int32_t l = 1; l <= i2; ++l) h[l - 1] = h[l];
      h[i2] = 0.0f;
    }
  };

  for (int32_t iter = 1; iter <= maxit; ++iter) {
    // The sum of the last iteration (of the least-squares spline before the
    // first), before the solution below adds to fp.
    const float fp_before = fp;
    const float pinv = 1.0f / p;
    std::copy(f, f + ncof, ff);
    for (int64_t j = 1; j <= iband4; ++j)
      for (int64_t i = 1; i <= ncof; ++i) Q(i, j) = j <= iband ? A(i, j) : 0.0f;
    if (nk1y != ky1) {
      for (int32_t i = ky2; i <= nk1y; ++i) {
        const int32_t ii = i - ky1;
        for (int32_t j = 1; j <= nk1x; ++j) {
          std::fill(h, h + iband4, 0.0f);
          for (int32_t l = 1; l <= ky2; ++l) h[l - 1] = at(by, nest, ii, l) * pinv;
          rotate_row(int64_t{j - 1} * nk1y + ii, iband1);
        }
      }
    }
    if (nk1x != kx1) {
      for (int32_t i = kx2; i <= nk1x; ++i) {
        const int32_t ii = i - kx1;
        for (int32_t j = 1; j <= nk1y; ++j) {
          std::fill(h, h + iband4, 0.0f);
          for (int32_t l = 1; l <= kx2; ++l) h[int64_t{l - 1} * nk1y] = at(bx, nest, ii, l) * pinv;
          rotate_row(int64_t{i - kx2} * nk1y + j, iband3);
        }
      }
    }
    if (!solve(q, ff, iband4, false)) return finish(false);

    fp = 0.0f;
    for (int32_t num = 1; num <= nreg_now; ++num) {
      const int32_t lx = (num - 1) / nyy;
      const int32_t ly = (num - 1) - lx * nyy;
      const int64_t jrot = int64_t{lx} * nk1y + ly;
      for (int32_t in = index[num - 1]; in != 0; in = nummer[in - 1]) {
        const float r = w[in - 1] * (z[in - 1] - spline_at(in, jrot));
        fp = fp + r * r;
      }
    }
    if (progress != nullptr) *progress = talvo::SURFIT_PROGRESS{iter, talvo::FIT_PROGRESS{fp_before, fp}};
    fpms = fp - s;
    if (std::fabs(fpms) <= acc) return finish(true);
    if (iter == maxit) {
      ier = talvo::SURFIT_ITERATION_LIMIT;
      return finish(false);
    }
    const float p2 = p;
    const float f2 = fpms;
    if (ich3 == 0) {
      if (f2 - f3 <= acc) {
        // p was taken too large.
        p3 = p2;
        f3 = f2;
        p = p * 0.04f;
        if (p <= p1) p = p1 * 0.9f + p2 * 0.1f;
        continue;
      }
      if (f2 < 0.0f) ich3 = 1;
    }
    if (ich1 == 0) {
      if (f1 - f2 <= acc) {
        // p was taken too small.
        p1 = p2;
        f1 = f2;
        p = p / 0.04f;
        if (p3 >= 0.0f && p >= p3) p = p2 * 0.1f + p3 * 0.9f;
        continue;
      }
      if (f2 > 0.0f) ich1 = 1;
    }
    if (f2 >= f1 || f2 <= f3) {
      ier = 2;
      return finish(false);
    }
    p = SURFIT_RATI(p1, f1, p2, f2, p3, f3);
  }
  finish(false);
}
