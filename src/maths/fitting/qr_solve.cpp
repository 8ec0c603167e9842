/*
 * Solves a least-squares system extended by a diagonal matrix, starting from an existing pivoted
 * QR factorisation. It works on a transposed copy of R in the lower triangle, rotates the diagonal
 * matrix into it, then back-substitutes and undoes the column permutation. The upper triangle of
 * r, diagonal included, ends as it began, so the same factors can serve again with another d.
 */
#include <cmath>
#include <cstddef>

#include "maths/fitting/qr_kernels.h"

void MA_QRSOLVE(int32_t n, float* r, int64_t ldr, const int32_t* ipvt, const float* d, const float* qtb, float* x,
                float* sdiag, float* wa, int32_t& status) {
  auto R = [&](int32_t i, int32_t j) -> float& {
    return r[static_cast<std::size_t>(j) * static_cast<std::size_t>(ldr) + static_cast<std::size_t>(i)];
  };

  // Copy R and Q^T b, keeping the diagonal of R in x.
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = j; i < n; ++i) R(i, j) = R(j, i);
    x[j] = R(j, j);
    wa[j] = qtb[j];
  }

  // Eliminate the diagonal matrix d row by row with Givens rotations.
  for (int32_t j = 0; j < n; ++j) {
    const int32_t l = ipvt[j] - 1;
    if (d[l] != 0.0f) {
      for (int32_t k = j; k < n; ++k) sdiag[k] = 0.0f;
      sdiag[j] = d[l];
      float qtbpj = 0.0f;
      for (int32_t k = j; k < n; ++k) {
        // A zero entry needs no rotation; skipping it also keeps both divisions below away from a
        // zero divisor.
        if (sdiag[k] == 0.0f) continue;
        float sin, cos;
        // Dividing the smaller by the larger keeps the ratio within 1. For 3 and 4, cotan is 0.75,
        // sin 0.8 and cos 0.6, and the new diagonal is 5.
        if (std::fabs(R(k, k)) < std::fabs(sdiag[k])) {
          const float cotan = R(k, k) / sdiag[k];
          sin = 0.5f / std::sqrt(0.25f + 0.25f * cotan * cotan);
          cos = sin * cotan;
        } else {
          const float tan = sdiag[k] / R(k, k);
          cos = 0.5f / std::sqrt(0.25f + 0.25f * tan * tan);
          sin = cos * tan;
        }
        R(k, k) = cos * R(k, k) + sin * sdiag[k];
        const float temp = cos * wa[k] + sin * qtbpj;
        qtbpj = -sin * wa[k] + cos * qtbpj;
        wa[k] = temp;
        for (int32_t i = k + 1; i < n; ++i) {
          const float t = cos * R(i, k) + sin * sdiag[i];
          sdiag[i] = -sin * R(i, k) + cos * sdiag[i];
          R(i, k) = t;
        }
      }
    }
    // The new factor's diagonal goes to sdiag, and R gets back the one parked in x.
    sdiag[j] = R(j, j);
    R(j, j) = x[j];
  }

  // Solve the triangular system; a singular part gives zero components.
  int32_t nsing = n;
  for (int32_t j = 0; j < n; ++j) {
    // With n = 4 and sdiag[2] zero, nsing is 2 and the last two components become 0.
    if (sdiag[j] == 0.0f && nsing == n) nsing = j;
    if (nsing < n) wa[j] = 0.0f;
  }
  for (int32_t j = nsing - 1; j >= 0; --j) {
    float sum = 0.0f;
    for (int32_t i = j + 1; i < nsing; ++i) sum += R(i, j) * wa[i];
    wa[j] = (wa[j] - sum) / sdiag[j];
  }
  for (int32_t j = 0; j < n; ++j) x[ipvt[j] - 1] = wa[j];
}
