#include "maths/fitting/random_numbers.h"

#include <cmath>
#include <cstddef>

#include "dialogue/messages.h"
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

std::size_t offset(const DIM_RECORD& dim, int64_t x, int64_t y) {
  return static_cast<std::size_t>((y - 1) * int64_t{dim.x} + (x - 1));
}

// A normal deviate from two uniforms (Box-Muller, the first drawn first).
float box_muller(int32_t seed, int32_t& status) {
  const float u1 = MA_RAND1(seed, status);
  const float u2 = MA_RAND1(seed, status);
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.2831855f * u2);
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
  if (mean < 87.0f) {
    const float z = box_muller(seed, status);
    const float root = std::sqrt(mean) + 0.5f * z;
    return real_to_int(root * root - 0.33f + 0.5f);
  }
  if (mean < 500.0f) {
    // Normal deviate by the ratio of uniforms.
    float u = 0.0f;
    float v = 0.0f;
    do {
      u = MA_RAND1(seed, status);
      const float w = MA_RAND1(seed, status);
      v = (2.0f * w - 1.0f) * 0.8577639f;
    } while (!(v * v / (4.0f * u * u) <= -std::log(u)));
    const float z = v / u;
    const float root = std::sqrt(mean) + 0.5f * z;
    return real_to_int(root * root - 0.33f + 0.5f);
  }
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
      if (!(array[offset(dim, x, y)] >= 0.0f)) return status_fail(status, MA_BASE + 21, kPosition);
  for (int64_t y = region.y_start; y <= region.y_end; ++y)
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      float& v = array[offset(dim, x, y)];
      v = static_cast<float>(MA_POISSON(v, status));
    }
}
