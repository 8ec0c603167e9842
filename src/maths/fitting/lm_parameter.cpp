#include <algorithm>
#include <cmath>
#include <cstddef>

#include "maths/fitting/euclidean_norm.h"
#include "maths/fitting/qr_kernels.h"

namespace {

constexpr float kDwarf = 1.7e-38f;
constexpr int kMaxIterations = 10;

}  // namespace

void MA_LMPARAMETER(int32_t n, float* r, int64_t ldr, const int32_t* ipvt, const float* diag, const float* qtb,
                    float delta, float& par, float* x, float* sdiag, float* wa1, float* wa2, int32_t& status) {
  auto R = [&](int32_t i, int32_t j) -> float& {
    return r[static_cast<std::size_t>(j) * static_cast<std::size_t>(ldr) + static_cast<std::size_t>(i)];
  };

  // The Gauss-Newton direction; a rank-deficient R gives a least-squares
  // solution with the singular components zero.
  int32_t nsing = n;
  for (int32_t j = 0; j < n; ++j) {
    wa1[j] = qtb[j];
    if (R(j, j) == 0.0f && nsing == n) nsing = j;
    if (nsing < n) wa1[j] = 0.0f;
  }
  for (int32_t j = nsing - 1; j >= 0; --j) {
    wa1[j] /= R(j, j);
    const float temp = wa1[j];
    for (int32_t i = 0; i < j; ++i) wa1[i] -= R(i, j) * temp;
  }
  for (int32_t j = 0; j < n; ++j) x[ipvt[j] - 1] = wa1[j];

  // Accept the Gauss-Newton step when it lies within the trust region.
  int iter = 0;
  for (int32_t j = 0; j < n; ++j) wa2[j] = diag[j] * x[j];
  float dxnorm = talvo::fit_norm(n, wa2, status);
  float fp = dxnorm - delta;
  if (fp <= 0.1f * delta) {
    par = 0.0f;
    return;
  }

  // Lower bound of the parameter from the Newton step at zero (only when R
  // has full rank).
  float parl = 0.0f;
  if (nsing >= n) {
    for (int32_t j = 0; j < n; ++j) {
      const int32_t l = ipvt[j] - 1;
      wa1[j] = diag[l] * (wa2[l] / dxnorm);
    }
    for (int32_t j = 0; j < n; ++j) {
      float sum = 0.0f;
      for (int32_t i = 0; i < j; ++i) sum += R(i, j) * wa1[i];
      wa1[j] = (wa1[j] - sum) / R(j, j);
    }
    const float temp = talvo::fit_norm(n, wa1, status);
    parl = ((fp / delta) / temp) / temp;
  }

  // Upper bound from the scaled gradient.
  for (int32_t j = 0; j < n; ++j) {
    float sum = 0.0f;
    for (int32_t i = 0; i <= j; ++i) sum += R(i, j) * qtb[i];
    wa1[j] = sum / diag[ipvt[j] - 1];
  }
  const float gnorm = talvo::fit_norm(n, wa1, status);
  float paru = gnorm / delta;
  if (paru == 0.0f) paru = kDwarf / std::min(delta, 0.1f);

  par = std::max(par, parl);
  par = std::min(par, paru);
  if (par == 0.0f) par = gnorm / dxnorm;

  for (;;) {
    ++iter;
    if (par == 0.0f) par = std::max(kDwarf, 0.001f * paru);
    const float root = std::sqrt(par);
    for (int32_t j = 0; j < n; ++j) wa1[j] = root * diag[j];
    MA_QRSOLVE(n, r, ldr, ipvt, wa1, qtb, x, sdiag, wa2, status);
    for (int32_t j = 0; j < n; ++j) wa2[j] = diag[j] * x[j];
    dxnorm = talvo::fit_norm(n, wa2, status);
    const float previous = fp;
    fp = dxnorm - delta;

    // Close enough to the radius, or the Gauss-Newton side is reached with
    // a zero lower bound, or the iterations are used up.
    if (std::fabs(fp) <= 0.1f * delta || (parl == 0.0f && fp <= previous && previous < 0.0f) || iter == kMaxIterations)
      break;

    // Newton correction of the parameter.
    for (int32_t j = 0; j < n; ++j) {
      const int32_t l = ipvt[j] - 1;
      wa1[j] = diag[l] * (wa2[l] / dxnorm);
    }
    for (int32_t j = 0; j < n; ++j) {
      wa1[j] /= sdiag[j];
      const float temp = wa1[j];
      for (int32_t i = j + 1; i < n; ++i) wa1[i] -= R(i, j) * temp;
    }
    const float temp = talvo::fit_norm(n, wa1, status);
    const float parc = ((fp / delta) / temp) / temp;
    if (fp > 0.0f) parl = std::max(parl, par);
    if (fp < 0.0f) paru = std::min(paru, par);
    par = std::max(parl, par + parc);
  }
}
