#include "graphics/lowlevel/window/log_steps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "graphics/lowlevel/window/eight_indices.h"

namespace talvo {

namespace {

// Buckets of the table at first; more where two thresholds share one, up
// to the most.
constexpr uint32_t kBuckets = 4096;
constexpr uint32_t kMostBuckets = uint32_t{1} << 16;

float from_bits(uint32_t bits) {
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

uint32_t LogSteps::bits(float value) {
  uint32_t b = 0;
  std::memcpy(&b, &value, sizeof b);
  return b;
}

int32_t LogSteps::search(float value) const {
  int32_t lo = 0, hi = steps_;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (thresholds_[static_cast<std::size_t>(mid)] <= value)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

void LogSteps::set(float minimum, float maximum, int32_t steps) {
  minimum_ = minimum;
  maximum_ = maximum;
  steps_ = steps;
  const float lmin = std::log10(minimum), lmax = std::log10(maximum);
  thresholds_.resize(static_cast<std::size_t>(steps) + 1);
  for (int32_t k = 0; k <= steps; ++k) {
    const float exponent =
        steps > 0 ? lmin + static_cast<float>(k) * (lmax - lmin) / static_cast<float>(steps) : lmin;
    thresholds_[static_cast<std::size_t>(k)] = std::pow(10.0f, exponent);
  }
  buckets_.clear();
  // The table gives the search's answer only where the thresholds rise, and
  // holds steps of a byte.
  if (steps > 255) return;
  for (int32_t k = 0; k + 1 < steps; ++k)
    if (!(thresholds_[static_cast<std::size_t>(k)] <= thresholds_[static_cast<std::size_t>(k) + 1])) return;
  low_bits_ = bits(minimum);
  span_ = bits(maximum) - low_bits_;
  shift_ = 0;
  while ((span_ >> shift_) >= kBuckets) ++shift_;
  for (;; --shift_) {
    const uint32_t count = (span_ >> shift_) + 1;
    buckets_.assign(count, 0);
    // The step of rising values, the thresholds walked once.
    int32_t k = 0;
    const auto walk = [&](uint32_t d) {
      const float value = from_bits(low_bits_ + d);
      while (k + 1 < steps && thresholds_[static_cast<std::size_t>(k) + 1] <= value) ++k;
      return k;
    };
    bool crossed_twice = false;
    for (uint32_t b = 0; b < count && !crossed_twice; ++b) {
      // The values of the bucket that lie between the ends.
      const uint64_t first = uint64_t{b} << shift_;
      const uint64_t d0 = std::max<uint64_t>(first, 1);
      const uint64_t d1 = std::min<uint64_t>((uint64_t{b + 1} << shift_) - 1, span_ - 1);
      if (d0 > d1) continue;
      const int32_t step = walk(static_cast<uint32_t>(d0));
      uint32_t crossing = kNoCrossing;
      // The next threshold's bit pattern is the first of the values that
      // take the next step.
      if (step + 1 < steps) {
        const uint64_t next = bits(thresholds_[static_cast<std::size_t>(step) + 1]) - uint64_t{low_bits_};
        if (next <= d1) crossing = static_cast<uint32_t>(next - first);
      }
      buckets_[b] = (static_cast<uint32_t>(step) << kStepShift) | crossing;
      crossed_twice = walk(static_cast<uint32_t>(d1)) > step + 1;
    }
    if (!crossed_twice) break;
    if (shift_ == 0 || count > kMostBuckets / 2) {
      buckets_.clear();
      return;
    }
  }
  low_mask_ = (uint32_t{1} << shift_) - 1;
}

namespace {

#if defined(TALVO_EIGHT_INDICES)
// The table's values as vectors, and the indices first + step of eight
// values (their low byte) from them.
struct EightSteps {
  __m256 minimum, maximum;
  __m256i low_bits, last_d, low_mask, steps, first;
  __m128i shift;
  const uint32_t* buckets;
  __attribute__((target("avx2"))) __m256i operator()(__m256 values) const {
    // The bucket, with values beyond the ends (their steps are set below)
    // held inside the table.
    __m256i d = _mm256_sub_epi32(_mm256_castps_si256(values), low_bits);
    d = _mm256_min_epi32(_mm256_max_epi32(d, _mm256_setzero_si256()), last_d);
    const __m256i entry =
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(buckets), _mm256_srl_epi32(d, shift), 4);
    // The bucket's step, and one more from the crossing on: the place in
    // the bucket is not below the crossing exactly when the crossing is not
    // above it (both below 2 ** 24, so the signed comparison holds).
    const __m256i crossing = _mm256_and_si256(entry, _mm256_set1_epi32(0xFFFFFF));
    const __m256i below = _mm256_cmpgt_epi32(crossing, _mm256_and_si256(d, low_mask));
    __m256i k = _mm256_add_epi32(_mm256_srli_epi32(entry, 24), _mm256_add_epi32(below, _mm256_set1_epi32(1)));
    k = _mm256_andnot_si256(_mm256_castps_si256(_mm256_cmp_ps(values, minimum, _CMP_LE_OQ)), k);
    k = _mm256_blendv_epi8(k, steps, _mm256_castps_si256(_mm256_cmp_ps(values, maximum, _CMP_GE_OQ)));
    return _mm256_and_si256(_mm256_add_epi32(k, first), _mm256_set1_epi32(0xFF));
  }
};

// The indices of n consecutive values by the table, thirty-two at a time
// while a whole group is left; the count done.
__attribute__((target("avx2"))) int64_t steps_by_eight(float minimum, float maximum, uint32_t low_bits, uint32_t span,
                                                       int shift, int32_t steps, int32_t first,
                                                       const uint32_t* buckets, const float* values, int64_t n,
                                                       uint8_t mask_index, uint8_t* out) {
  const EightSteps e{_mm256_set1_ps(minimum),
                     _mm256_set1_ps(maximum),
                     _mm256_set1_epi32(static_cast<int32_t>(low_bits)),
                     _mm256_set1_epi32(static_cast<int32_t>(span - 1)),
                     _mm256_set1_epi32(static_cast<int32_t>((uint32_t{1} << shift) - 1)),
                     _mm256_set1_epi32(steps),
                     _mm256_set1_epi32(first),
                     _mm_cvtsi32_si128(shift),
                     buckets};
  return indices_by_eight(e, values, n, mask_index, out);
}
#endif

}  // namespace

void LogSteps::run(const float* values, int64_t n, int32_t first, uint8_t mask_index, uint8_t* out) const {
  int64_t i = 0;
#if defined(TALVO_EIGHT_INDICES)
  if (tabled() && has_eight_indices())
    i = steps_by_eight(minimum_, maximum_, low_bits_, span_, shift_, steps_, first, buckets_.data(), values, n,
                       mask_index, out);
#endif
  for (; i < n; ++i)
    out[i] = std::isfinite(values[i]) ? static_cast<uint8_t>((first + step(values[i])) & 0xFF) : mask_index;
}

}  // namespace talvo
