#include <algorithm>
#include <cmath>
#include <cstddef>

#include "maths/fitting/euclidean_norm.h"
#include "maths/fitting/model_routine.h"
#include "maths/fitting/qr_kernels.h"

void MA_QRFACTOR(int64_t m, int32_t n, float* a, int64_t lda, bool pivot, int32_t* ipvt, int32_t ipvt_size,
                 float* rdiag, float* acnorm, float* wa, int32_t& status) {
  auto col = [&](int32_t j) { return a + static_cast<std::size_t>(j) * static_cast<std::size_t>(lda); };

  for (int32_t j = 0; j < n; ++j) {
    acnorm[j] = talvo::fit_norm(m, col(j), status);
    rdiag[j] = acnorm[j];
    wa[j] = rdiag[j];
    if (pivot) ipvt[j] = j + 1;
  }

  const int64_t minmn = std::min<int64_t>(m, n);
  for (int32_t j = 0; j < minmn; ++j) {
    if (pivot) {
      // Bring the remaining column of largest norm into place; the first
      // one wins a tie.
      int32_t kmax = j;
      for (int32_t k = j; k < n; ++k)
        if (rdiag[k] > rdiag[kmax]) kmax = k;
      if (kmax != j) {
        std::swap_ranges(col(j), col(j) + m, col(kmax));
        rdiag[kmax] = rdiag[j];
        wa[kmax] = wa[j];
        std::swap(ipvt[j], ipvt[kmax]);
      }
    }

    // The Householder transformation that reduces column j to a multiple of
    // the j-th unit vector.
    float* aj = col(j);
    float ajnorm = talvo::fit_norm(m - j, aj + j, status);
    if (ajnorm != 0.0f) {
      if (aj[j] < 0.0f) ajnorm = -ajnorm;
      for (int64_t i = j; i < m; ++i) aj[i] /= ajnorm;
      aj[j] += 1.0f;

      // Apply it to the remaining columns and update their norms.
      for (int32_t k = j + 1; k < n; ++k) {
        float* ak = col(k);
        float sum = 0.0f;
        for (int64_t i = j; i < m; ++i) sum += aj[i] * ak[i];
        const float temp = sum / aj[j];
        for (int64_t i = j; i < m; ++i) ak[i] -= temp * aj[i];
        if (pivot && rdiag[k] != 0.0f) {
          const float t = ak[j] / rdiag[k];
          rdiag[k] *= std::sqrt(std::max(0.0f, 1.0f - t * t));
          const float ratio = rdiag[k] / wa[k];
          if (0.05f * (ratio * ratio) <= talvo::FIT_EPSILON) {
            rdiag[k] = talvo::fit_norm(m - j - 1, ak + j + 1, status);
            wa[k] = rdiag[k];
          }
        }
      }
    }
    rdiag[j] = -ajnorm;
  }
}
