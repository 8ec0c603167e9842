/*
 * Computes a vector's length in one pass that sorts elements by magnitude into three sums, then
 * combines the sums that matter. fit_norm wraps it for callers without a separate declared length.
 */
#include "maths/fitting/euclidean_norm.h"

#include <cmath>

#include "dialogue/status.h"

namespace {

constexpr float kRdwarf = 3.834e-20f;
constexpr float kRgiant = 1.304e19f;
constexpr const char* kPosition = "Subroutine MA_EUCLIDEANNORM V0.1";

}  // namespace

void MA_EUCLIDEANNORM(int64_t declared, int64_t n, const float* x, float& norm, int32_t& status) {
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (declared < 1) return talvo::status_fail(status, talvo::MA_BASE + 1, kPosition);
  if (n < 1 || n > declared) return talvo::status_fail(status, talvo::MA_BASE + 5, kPosition);

  // Three sums: elements of middle size squared directly, large and small
  // ones scaled by the largest of their kind, so no square overflows or
  // vanishes.
  float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
  float x1max = 0.0f, x3max = 0.0f;
  // Dividing by n keeps the sum of up to n middle squares below about 1.7e38, within single
  // precision.
  const float agiant = kRgiant / static_cast<float>(n);
  for (int64_t i = 0; i < n; ++i) {
    const float a = std::fabs(x[i]);
    if (a > kRdwarf && a < agiant) {
      s2 += a * a;
    } else if (a <= kRdwarf) {
      if (a > x3max) {
        const float r = x3max / a;
        s3 = 1.0f + s3 * r * r;
        x3max = a;
      } else if (a != 0.0f) {
        // Zeros are skipped because x3max may still be 0, and 0/0 would spoil the sum.
        const float r = a / x3max;
        s3 += r * r;
      }
    } else if (a > x1max) {
      // A new largest element rescales the sum: 3e19 then 4e19 gives s1 = 1 + 0.75 * 0.75 =
      // 1.5625, and a norm of 4e19 * 1.25 = 5e19.
      const float r = x1max / a;
      s1 = 1.0f + s1 * r * r;
      x1max = a;
    } else {
      const float r = a / x1max;
      s1 += r * r;
    }
  }

  if (s1 != 0.0f) {
    norm = x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
  } else if (s2 != 0.0f) {
    // The larger of s2 and x3max is the divisor, which keeps their quotient at or below 1.
    if (s2 >= x3max)
      norm = std::sqrt(s2 * (1.0f + (x3max / s2) * (x3max * s3)));
    else
      norm = std::sqrt(x3max * (s2 / x3max + x3max * s3));
  } else {
    norm = x3max * std::sqrt(s3);
  }
}

namespace talvo {

float fit_norm(int64_t n, const float* x, int32_t& status) {
  float norm = 0.0f;
  if (n >= 1) MA_EUCLIDEANNORM(n, n, x, norm, status);
  return norm;
}

}  // namespace talvo
