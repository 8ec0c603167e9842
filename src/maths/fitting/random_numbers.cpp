#include "maths/fitting/random_numbers.h"

#include <cmath>
#include <cstddef>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "maths/fitting/function_state.h"

using namespace talvo;

namespace {

constexpr int32_t kM1 = 259200, kA1 = 7141, kC1 = 54773;
constexpr int32_t kM2 = 134456, kA2 = 8121, kC2 = 28411;
constexpr int32_t kM3 = 243000, kA3 = 4561, kC3 = 51349;
constexpr float kRm1 = 3.8580247e-6f;
constexpr float kRm2 = 7.4373775e-6f;

// A normal deviate from two uniforms (Box-Muller, the first drawn first).
float box_muller(int32_t seed, int32_t& status) {
  const float u1 = MA_RAND1(seed, status);
  const float u2 = MA_RAND1(seed, status);
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831855f * u2);
}

// An exact Poisson deviate for a mean of 30 to 500, by rejection from a
// Cauchy envelope centred on the mean: a candidate k = floor(mean +
// sqrt(2 mean) tan(pi u)) is kept with the probability of k relative to the
// envelope's height there, scaled by 0.9 so that the ratio never exceeds 1.
// Square-root transforms of a normal deviate are cheaper but their counts
// come out low by about 0.08 on average in this range, which a large image
// shows plainly; this method has the Poisson mean and variance.
int32_t cauchy_rejection(float mean, int32_t seed, int32_t& status) {
  constexpr double kPiDouble = 3.14159265358979323846;
  const double m = mean;
  const double spread = std::sqrt(2.0 * m);
  const double log_mean = std::log(m);
  const double log_peak = m * log_mean - std::lgamma(m + 1.0);
  while (status == STATUS_GOOD) {
    double y = 0.0;
    double k = -1.0;
    while (k < 0.0 && status == STATUS_GOOD) {
      y = std::tan(kPiDouble * static_cast<double>(MA_RAND1(seed, status)));
      k = spread * y + m;
    }
    k = std::floor(k);
    const double accept = 0.9 * (1.0 + y * y) * std::exp(k * log_mean - std::lgamma(k + 1.0) - log_peak);
    if (static_cast<double>(MA_RAND1(seed, status)) <= accept) return real_to_int(k);
  }
  return -1;
}

}  // namespace

float MA_RAND1(int32_t seed, int32_t& status) {
  if (status_bad_on_entry(status, "Function MA_RAND1 V0.1 ")) return -1.0f;
  MFIT_FUNCTION_STATE& s = mfit_function_state();
  if (seed < 0 || !s.rand_initialised) {
    s.rand_initialised = true;
    // The start value is brought into 0 to 259199, so that a large seed
    // cannot lead the shuffle index out of the table.
    int64_t start = (int64_t{kC1} - seed) % kM1;
    if (start < 0) start += kM1;
    s.ix1 = static_cast<int32_t>(start);
    s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
    s.ix2 = s.ix1 % kM2;
    s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
    s.ix3 = s.ix1 % kM3;
    for (int j = 0; j < 97; ++j) {
      s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
      s.ix2 = (kA2 * s.ix2 + kC2) % kM2;
      s.rand_table[j] = (static_cast<float>(s.ix1) + static_cast<float>(s.ix2) * kRm2) * kRm1;
    }
  }
  s.ix1 = (kA1 * s.ix1 + kC1) % kM1;
  s.ix2 = (kA2 * s.ix2 + kC2) % kM2;
  s.ix3 = (kA3 * s.ix3 + kC3) % kM3;
  const int32_t j = (97 * s.ix3) / kM3;
  const float result = s.rand_table[j];
  s.rand_table[j] = kRm1 * (static_cast<float>(s.ix1) + kRm2 * static_cast<float>(s.ix2));
  return result;
}

int32_t MA_POISSON(float mean, int32_t& status) {
  constexpr const char* kPosition = "Function MA_POISSON V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return -1;
  if (!(mean >= 0.0f)) {
    status_fail(status, MA_BASE + 21, kPosition);
    return -1;
  }
  const int32_t seed = mfit_function_state().poisson_seed;
  if (mean < 30.0f) {
    // Multiplication method: count uniforms until their product falls to
    // exp(-mean).
    const double g = std::exp(-static_cast<double>(mean));
    double t = MA_RAND1(seed, status);
    int32_t k = 0;
    while (t > g) {
      t *= MA_RAND1(seed, status);
      ++k;
    }
    return k;
  }
  if (mean < 500.0f) return cauchy_rejection(mean, seed, status);
  const float z = box_muller(seed, status);
  const int32_t k = real_to_int(mean + 0.5f + std::sqrt(mean) * z);
  return k < 0 ? 0 : k;
}

void MA_2DPOISSON(const DIM_RECORD& dim, const REGION_RECORD& region, float mode, float* array, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_2DPOISSON V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  int32_t c = STATUS_GOOD;
  IO_REGION_CHECK(dim, region, c);
  if (c != STATUS_GOOD) return status_fail(status, MA_BASE + c, kPosition);
  if (mode >= 0.0f) {
    IO_WRITE("NOT IMPLEMENTED YET", status);
    return;
  }
  // A negative mean is refused before anything is replaced, so the region
  // is either all noise or untouched.
  for (int64_t y = region.y_start; y <= region.y_end; ++y)
    for (int64_t x = region.x_start; x <= region.x_end; ++x)
      if (!(array[element(dim, x, y)] >= 0.0f)) return status_fail(status, MA_BASE + 21, kPosition);
  for (int64_t y = region.y_start; y <= region.y_end; ++y)
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      float& v = array[element(dim, x, y)];
      v = static_cast<float>(MA_POISSON(v, status));
    }
}
