// Colour indices of thirty-two values at a time on processors that have
// AVX2, where the program is built for any x86-64: the indices of each
// eight values come from a scaling's own step, and values that are not
// finite take the mask colour.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>

#include <cstdint>
#include <limits>

#define TALVO_EIGHT_INDICES 1

namespace talvo {

inline bool has_eight_indices() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// All ones in the lanes whose magnitude is not below infinity.
__attribute__((target("avx2"))) inline __m256i eight_not_finite(__m256 values) {
  const __m256 magnitude = _mm256_and_ps(values, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
  return _mm256_castps_si256(
      _mm256_cmp_ps(magnitude, _mm256_set1_ps(std::numeric_limits<float>::infinity()), _CMP_NLT_UQ));
}

// The indices of n consecutive values, thirty-two at a time while a whole
// group is left: indices_of(values) gives eight indices (each within
// 0..255) as 32-bit lanes. The count done.
template <class EightIndicesOf>
__attribute__((target("avx2"))) int64_t indices_by_eight(const EightIndicesOf& indices_of, const float* run,
                                                         int64_t n, uint8_t mask_index, uint8_t* out) {
  const __m256i colour = _mm256_set1_epi8(static_cast<char>(mask_index));
  // The packs work within halves of the register: this puts the groups of
  // four back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int64_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256 v0 = _mm256_loadu_ps(run + i), v1 = _mm256_loadu_ps(run + i + 8);
    const __m256 v2 = _mm256_loadu_ps(run + i + 16), v3 = _mm256_loadu_ps(run + i + 24);
    const __m256i indices = _mm256_packus_epi16(_mm256_packs_epi32(indices_of(v0), indices_of(v1)),
                                                _mm256_packs_epi32(indices_of(v2), indices_of(v3)));
    const __m256i bad = _mm256_packs_epi16(_mm256_packs_epi32(eight_not_finite(v0), eight_not_finite(v1)),
                                           _mm256_packs_epi32(eight_not_finite(v2), eight_not_finite(v3)));
    const __m256i blended = _mm256_or_si256(_mm256_andnot_si256(bad, indices), _mm256_and_si256(bad, colour));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(blended, order));
  }
  return i;
}

}  // namespace talvo
#endif
