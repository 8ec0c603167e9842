#include "maths/fitting/spline_fit_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

void SURFIT_ORDER(const float* x, const float* y, int32_t m, int32_t kx, int32_t ky, const float* tx, int32_t nx,
                  const float* ty, int32_t ny, int32_t* nummer, int32_t* index, int32_t nreg) {
  const int32_t kx1 = kx + 1;
  const int32_t ky1 = ky + 1;
  const int32_t nk1x = nx - kx1;
  const int32_t nk1y = ny - ky1;
  const int32_t nyy = nk1y - ky;
  std::fill(index, index + std::max(nreg, 0), 0);
  for (int32_t im = 1; im <= m; ++im) {
    const float xi = x[im - 1];
    const float yi = y[im - 1];
    int32_t l = kx1;
    while (!(xi < tx[l] || l == nk1x)) ++l;
    int32_t k = ky1;
    while (!(yi < ty[k] || k == nk1y)) ++k;
    const int32_t num = (l - kx1) * nyy + k - ky;
    nummer[im - 1] = index[num - 1];
    index[num - 1] = im;
  }
}

void SURFIT_GIVENS(float piv, float& ww, float& cos, float& sin) {
  const float store = std::fabs(piv);
  float dd;
  if (store >= ww) {
    const float r = ww / piv;
    dd = store * std::sqrt(1.0f + r * r);
  } else {
    const float r = piv / ww;
    dd = ww * std::sqrt(1.0f + r * r);
  }
  cos = ww / dd;
  sin = piv / dd;
  ww = dd;
}

void SURFIT_ROTATE(float cos, float sin, float& a, float& b) {
  const float stor1 = a;
  const float stor2 = b;
  b = cos * stor2 + sin * stor1;
  a = cos * stor1 - sin * stor2;
}

void SURFIT_BACKSUB(const float* a, const float* z, int32_t n, int32_t k, float* c, int32_t nest) {
  if (n < 1) return;
  const int32_t k1 = k - 1;
  c[n - 1] = z[n - 1] / at(a, nest, n, 1);
  for (int32_t i = n - 1; i >= 1; --i) {
    float store = z[i - 1];
    const int32_t i1 = std::min(k1, n - i);
    for (int32_t l = 1; l <= i1; ++l) store = store - c[i + l - 1] * at(a, nest, i, l + 1);
    c[i - 1] = store / at(a, nest, i, 1);
  }
}

void SURFIT_DISC(const float* t, int32_t n, int32_t k2, float* b, int32_t nest) {
  const int32_t k1 = k2 - 1;
  const int32_t k = k1 - 1;
  if (k < 0 || k > 5) return;
  const int32_t nk1 = n - k1;
  auto T = [t](int32_t i) { return t[i - 1]; };
  const float fac = static_cast<float>(nk1 - k) / (T(nk1 + 1) - T(k1));
  float h[12];
  for (int32_t l = k2; l <= nk1; ++l) {
    const int32_t lmk = l - k1;
    for (int32_t j = 1; j <= k1; ++j) {
      h[j - 1] = T(l) - T(l + j - k2);
      h[j + k1 - 1] = T(l) - T(l + j);
    }
    int32_t lp = lmk;
    for (int32_t j = 1; j <= k2; ++j) {
      float prod = h[j - 1];
      for (int32_t i = 1; i <= k; ++i) prod = prod * h[j + i - 1] * fac;
      at(b, nest, lmk, j) = (T(lp + k1) - T(lp)) / prod;
      ++lp;
    }
  }
}

void SURFIT_RANK(float* a, float* f, int32_t n, int32_t m, int32_t na, float tol, float* c, float& sq, int32_t& rank,
                 float* aa, float* ff, float* h) {
  const int32_t m1 = m - 1;
  auto A = [&](int32_t i, int32_t j) -> float& { return at(a, na, i, j); };
  auto AA = [&](int32_t i, int32_t j) -> float& { return at(aa, n, i, j); };
  float cos = 0.0f;
  float sin = 0.0f;

  // Every diagonal element not above tol is taken as zero: the rest of its
  // row is rotated into the rows below, and what remains of its right-hand
  // side adds to the residual.
  int32_t nl = 0;
  sq = 0.0f;
  for (int32_t i = 1; i <= n; ++i) {
    if (A(i, 1) > tol) continue;
    ++nl;
    if (i == n) continue;
    float yi = f[i - 1];
    for (int32_t j = 1; j <= m1; ++j) h[j - 1] = A(i, j + 1);
    h[m - 1] = 0.0f;
    for (int32_t ii = i + 1; ii <= n; ++ii) {
      const int32_t i2 = std::min(n - ii, m1);
      const float piv = h[0];
      if (piv != 0.0f) {
        SURFIT_GIVENS(piv, A(ii, 1), cos, sin);
        SURFIT_ROTATE(cos, sin, yi, f[ii - 1]);
        if (i2 == 0) break;
        for (int32_t j = 1; j <= i2; ++j) {
          SURFIT_ROTATE(cos, sin, h[j], A(ii, j + 1));
          h[j - 1] = h[j];
        }
      } else {
        if (i2 == 0) break;
        for (int32_t j = 1; j <= i2; ++j) h[j - 1] = h[j];
      }
      h[i2] = 0.0f;
    }
    sq = sq + yi * yi;
  }
  rank = n - nl;
  if (rank < 1) {
    // Nothing left to solve: the minimum-norm solution is zero.
    std::fill(c, c + std::max(n, 0), 0.0f);
    return;
  }

  // aa: the triangle without the rows and columns of zero diagonal; ff: the
  // right-hand side without those rows.
  for (int32_t j = 1; j <= m; ++j)
    for (int32_t i = 1; i <= rank; ++i) AA(i, j) = 0.0f;
  int32_t ii = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (A(i, 1) <= tol) continue;
    ++ii;
    ff[ii - 1] = f[i - 1];
    AA(ii, 1) = A(i, 1);
    int32_t jj = ii;
    int32_t kk = 1;
    int32_t j = i;
    const int32_t j1 = std::min(j - 1, m1);
    for (int32_t k = 1; k <= j1; ++k) {
      --j;
      if (A(j, 1) <= tol) continue;
      ++kk;
      --jj;
      AA(jj, kk) = A(j, k + 1);
    }
  }

  // Each column of a with a zero diagonal is rotated into aa from the right.
  ii = 0;
  for (int32_t i = 1; i <= n; ++i) {
    ++ii;
    if (A(i, 1) > tol) continue;
    --ii;
    if (ii == 0) continue;
    int32_t jj = 1;
    int32_t j = i;
    const int32_t j1 = std::min(j - 1, m1);
    for (int32_t k = 1; k <= j1; ++k) {
      --j;
      if (A(j, 1) <= tol) continue;
      h[jj - 1] = A(j, k + 1);
      ++jj;
    }
    for (int32_t kk = jj; kk <= m; ++kk) h[kk - 1] = 0.0f;
    jj = ii;
    for (int32_t i1 = 1; i1 <= ii; ++i1) {
      const int32_t jn = std::min(jj - 1, m1);
      const float piv = h[0];
      if (piv != 0.0f) {
        SURFIT_GIVENS(piv, AA(jj, 1), cos, sin);
        if (jn == 0) break;
        int32_t kk = jj;
        for (int32_t j2 = 1; j2 <= jn; ++j2) {
          --kk;
          SURFIT_ROTATE(cos, sin, h[j2], AA(kk, j2 + 1));
          h[j2 - 1] = h[j2];
        }
      } else {
        if (jn == 0) break;
        for (int32_t j2 = 1; j2 <= jn; ++j2) h[j2 - 1] = h[j2];
      }
      --jj;
      h[jn] = 0.0f;
    }
  }

  // aa v = ff by back substitution, then aa' u = v by forward substitution.
  ff[rank - 1] = ff[rank - 1] / AA(rank, 1);
  for (int32_t i = rank - 1; i >= 1; --i) {
    double store = ff[i - 1];
    const int32_t i1 = std::min(rank - i, m1);
    for (int32_t l = 1; l <= i1; ++l) store -= double{ff[i + l - 1]} * AA(i, l + 1);
    ff[i - 1] = static_cast<float>(store / AA(i, 1));
  }
  ff[0] = ff[0] / AA(1, 1);
  for (int32_t j = 2; j <= rank; ++j) {
    double store = ff[j - 1];
    const int32_t i1 = std::min(j - 1, m1);
    int32_t k = j;
    for (int32_t l = 1; l <= i1; ++l) {
      --k;
      store -= double{ff[k - 1]} * AA(k, l + 1);
    }
    ff[j - 1] = static_cast<float>(store / AA(j, 1));
  }

  // c = a' u over the kept rows.
  int32_t k = 0;
  for (int32_t i = 1; i <= n; ++i) {
    double store = 0.0;
    if (A(i, 1) > tol) ++k;
    const int32_t j1 = std::min(i, m);
    int32_t kk = k;
    int32_t ij = i + 1;
    for (int32_t j = 1; j <= j1; ++j) {
      --ij;
      if (A(ij, 1) <= tol) continue;
      store += double{A(ij, j)} * ff[kk - 1];
      --kk;
    }
    c[i - 1] = static_cast<float>(store);
  }

  // What putting the small diagonal elements to zero adds to the residual.
  // The rest of each such row was rotated into the rows below and is counted
  // there; only the dropped diagonal term d = a(i,1) c(i) changes the row's
  // square, by d (d - 2 remainder), so an exactly zero diagonal adds nothing.
  double stor3 = 0.0;
  for (int32_t i = 1; i <= n; ++i) {
    if (A(i, 1) > tol) continue;
    double store = 0.0;
    const int32_t i1 = std::min(n - i, m1);
    for (int32_t j = 1; j <= i1; ++j) store += double{c[i + j - 1]} * A(i, j + 1);
    const double diag = double{A(i, 1)} * c[i - 1];
    stor3 += diag * (diag - store - store);
  }
  sq = sq + static_cast<float>(stor3);
}

float SURFIT_RATI(float& p1, float& f1, float p2, float f2, float& p3, float& f3) {
  float p;
  if (p3 > 0.0f) {
    const float h1 = f1 * (f2 - f3);
    const float h2 = f2 * (f3 - f1);
    const float h3 = f3 * (f1 - f2);
    p = -(p1 * p2 * h3 + p2 * p3 * h1 + p3 * p1 * h2) / (p1 * h1 + p2 * h2 + p3 * h3);
  } else {
    p = (p1 * (f1 - f3) * f2 - p2 * (f2 - f3) * f1) / ((f1 - f2) * f3);
  }
  if (f2 < 0.0f) {
    p3 = p2;
    f3 = f2;
  } else {
    p1 = p2;
    f1 = f2;
  }
  return p;
}
