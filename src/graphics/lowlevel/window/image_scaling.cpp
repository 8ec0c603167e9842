#include "graphics/lowlevel/window/image_scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Processors that have AVX2 scale eight values a step where the program
// is built for any x86-64.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TALVO_EIGHT_INDICES 1
#endif

#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/colour_index.h"
#include "dialogue/pixel_stores.h"
#include "graphics/lowlevel/window/x11_state.h"

namespace talvo {

PixelRect x11_image_rect(float x1, float y1, float x2, float y2) {
  const X11State& st = x11_state();
  int64_t left = real_to_int(x1 * st.scale_x + st.offset_x);
  int64_t right = real_to_int(x2 * st.scale_x + st.offset_x);
  int64_t bottom_up = real_to_int(y1 * st.scale_y + st.offset_y);
  int64_t top_up = real_to_int(y2 * st.scale_y + st.offset_y);
  PixelRect r;
  r.left = left;
  r.top = st.client_height - top_up;
  r.width = right - left + 1;
  r.height = top_up - bottom_up - 1;
  return r;
}

int32_t x11_sample_offset(int64_t c, int32_t n, int64_t size) {
  if (size < 1 || n < 1) return 0;
  float step = static_cast<float>(n) / static_cast<float>(size);
  return std::clamp(real_to_int((static_cast<float>(c) + 0.5f) * step), 0, n - 1);
}

bool IndexScaling::set(bool log, float minimum, float maximum, int32_t first, int32_t last) {
  log_ = log;
  minimum_ = minimum;
  maximum_ = maximum;
  first_ = first;
  last_ = std::max(first, last);
  n_ = last_ - first_ + 1;
  thresholds_.clear();
  if (!log) {
    range_ = maximum - minimum;
    if (range_ < 1.0e-36f) range_ = 1.0f;
    factor_ = static_cast<float>(n_) / range_;
    return true;
  }
  // Any positive minimum: single-precision logarithms and powers hold down
  // to the smallest value, so an image of 1E-30 to 2E-30 is drawn.
  if (!(minimum > 0.0f) || !(maximum > minimum)) return false;
  // Thresholds t(k) = 10 ** (log10(min) + k (log10(max) - log10(min)) / (last - first)).
  float lmin = std::log10(minimum), lmax = std::log10(maximum);
  int32_t steps = last_ - first_;
  thresholds_.resize(static_cast<std::size_t>(steps) + 1);
  for (int32_t k = 0; k <= steps; ++k) {
    float exponent = steps > 0 ? lmin + static_cast<float>(k) * (lmax - lmin) / static_cast<float>(steps)
                               : lmin;
    thresholds_[static_cast<std::size_t>(k)] = std::pow(10.0f, exponent);
  }
  return true;
}

int32_t IndexScaling::index(float value) const {
  if (!log_) return linear_index(value);
  if (value >= maximum_) return last_;
  if (value <= minimum_) return first_;
  // The largest k with t(k) <= value, by halving.
  int32_t lo = 0, hi = last_ - first_;
  while (hi - lo > 1) {
    int32_t mid = (lo + hi) / 2;
    if (thresholds_[static_cast<std::size_t>(mid)] <= value)
      lo = mid;
    else
      hi = mid;
  }
  return first_ + lo;
}

namespace {

#if defined(__SSE2__)
// The linear indices of four values at once, in the same steps as
// IndexScaling::linear_index: max and min take a NaN step to the first index
// as it does; each index's low byte is kept, as the cast to a byte keeps it.
class FourIndices {
 public:
  FourIndices(float minimum, float factor, int32_t first, int32_t last)
      : minimum_(_mm_set1_ps(minimum)),
        factor_(_mm_set1_ps(factor)),
        top_(_mm_set1_ps(static_cast<float>(last - first))),
        first_(_mm_set1_epi32(first)) {}
  __m128i operator()(__m128 values) const {
    __m128 steps = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(values, minimum_), factor_), _mm_set1_ps(0.5f));
    steps = _mm_min_ps(_mm_max_ps(steps, _mm_setzero_ps()), top_);
    return _mm_and_si128(_mm_add_epi32(_mm_cvttps_epi32(steps), first_), _mm_set1_epi32(0xFF));
  }

 private:
  __m128 minimum_, factor_, top_;
  __m128i first_;
};
#endif

#if defined(TALVO_EIGHT_INDICES)
// The linear indices of eight values at once, in the same steps as
// FourIndices (no fused multiply-add: the rounding stays that of a
// multiplication and an addition).
struct EightIndices {
  __m256 minimum, factor, top;
  __m256i first;
};

__attribute__((target("avx2"))) inline __m256i eight_indices(const EightIndices& e, __m256 values) {
  __m256 steps = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(values, e.minimum), e.factor), _mm256_set1_ps(0.5f));
  steps = _mm256_min_ps(_mm256_max_ps(steps, _mm256_setzero_ps()), e.top);
  return _mm256_and_si256(_mm256_add_epi32(_mm256_cvttps_epi32(steps), e.first), _mm256_set1_epi32(0xFF));
}

// All ones in the lanes whose magnitude is not below infinity.
__attribute__((target("avx2"))) inline __m256i eight_not_finite(__m256 values) {
  const __m256 magnitude = _mm256_and_ps(values, _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF)));
  return _mm256_castps_si256(
      _mm256_cmp_ps(magnitude, _mm256_set1_ps(std::numeric_limits<float>::infinity()), _CMP_NLT_UQ));
}

// Thirty-two values at a time while a whole group is left; the count done.
__attribute__((target("avx2"))) int64_t linear_run_eight(const float* run, int64_t n, float minimum, float factor,
                                                         int32_t first, int32_t last, uint8_t mask_index,
                                                         uint8_t* out) {
  const EightIndices e{_mm256_set1_ps(minimum), _mm256_set1_ps(factor),
                       _mm256_set1_ps(static_cast<float>(last - first)), _mm256_set1_epi32(first)};
  const __m256i colour = _mm256_set1_epi8(static_cast<char>(mask_index));
  // The packs work within halves of the register: this puts the groups of
  // four back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  int64_t i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256 v0 = _mm256_loadu_ps(run + i), v1 = _mm256_loadu_ps(run + i + 8);
    const __m256 v2 = _mm256_loadu_ps(run + i + 16), v3 = _mm256_loadu_ps(run + i + 24);
    const __m256i indices = _mm256_packus_epi16(_mm256_packs_epi32(eight_indices(e, v0), eight_indices(e, v1)),
                                                _mm256_packs_epi32(eight_indices(e, v2), eight_indices(e, v3)));
    const __m256i bad = _mm256_packs_epi16(_mm256_packs_epi32(eight_not_finite(v0), eight_not_finite(v1)),
                                           _mm256_packs_epi32(eight_not_finite(v2), eight_not_finite(v3)));
    const __m256i blended = _mm256_or_si256(_mm256_andnot_si256(bad, indices), _mm256_and_si256(bad, colour));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permutevar8x32_epi32(blended, order));
  }
  return i;
}

bool has_eight_indices() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

void IndexScaling::linear_run(const float* run, int64_t n, uint8_t mask_index, uint8_t* out) const {
  int64_t i = 0;
#if defined(TALVO_EIGHT_INDICES)
  if (has_eight_indices()) i = linear_run_eight(run, n, minimum_, factor_, first_, last_, mask_index, out);
#endif
#if defined(__SSE2__)
  // Sixteen values at a time, without a branch: the lanes that are not
  // finite take the mask colour by a blend of the packed bytes.
  const FourIndices four(minimum_, factor_, first_, last_);
  const __m128 no_sign = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128 infinity = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const __m128i colour = _mm_set1_epi8(static_cast<char>(mask_index));
  // All ones in the lanes whose magnitude is not below infinity (infinities
  // and NaN).
  const auto not_finite = [&](__m128 values) {
    return _mm_castps_si128(_mm_cmpnlt_ps(_mm_and_ps(values, no_sign), infinity));
  };
  for (; i + 16 <= n; i += 16) {
    const __m128 v0 = _mm_loadu_ps(run + i), v1 = _mm_loadu_ps(run + i + 4);
    const __m128 v2 = _mm_loadu_ps(run + i + 8), v3 = _mm_loadu_ps(run + i + 12);
    const __m128i a = _mm_packs_epi32(four(v0), four(v1));
    const __m128i b = _mm_packs_epi32(four(v2), four(v3));
    const __m128i indices = _mm_packus_epi16(a, b);
    const __m128i bad = _mm_packs_epi16(_mm_packs_epi32(not_finite(v0), not_finite(v1)),
                                        _mm_packs_epi32(not_finite(v2), not_finite(v3)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_andnot_si128(bad, indices), _mm_and_si128(bad, colour)));
  }
#endif
  for (; i < n; ++i) out[i] = std::isfinite(run[i]) ? static_cast<uint8_t>(linear_index(run[i])) : mask_index;
}

namespace {

// Puts the mask colour where a mask byte of the run is not zero.
void mask_run(const uint8_t* mask, int32_t n, uint8_t mask_index, uint8_t* out) {
  int32_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_set1_epi8(static_cast<char>(mask_index));
  for (; i + 16 <= n; i += 16) {
    const __m128i clear = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mask + i)), zero);
    const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_or_si128(_mm_and_si128(clear, values), _mm_andnot_si128(clear, colour)));
  }
#endif
  for (; i < n; ++i)
    if (mask[i] != 0) out[i] = mask_index;
}

}  // namespace

void IndexScaling::indices(const float* row, const uint8_t* mask_row, const int32_t* columns, int32_t count,
                           int32_t low, int32_t high, bool contiguous, int32_t mask_colour, uint8_t* out) const {
  if (count < 1) return;
  const auto mask_index = static_cast<uint8_t>(mask_colour & 0xFF);
  // The index of element c, or the mask colour.
  const auto index_of = [&](int32_t c) {
    return (mask_row && mask_row[c] != 0) || !std::isfinite(row[c]) ? mask_index
                                                                      : static_cast<uint8_t>(index(row[c]) & 0xFF);
  };
  if (log_) {
    for (int32_t i = 0; i < count; ++i) out[i] = index_of(columns[i]);
    return;
  }
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  // Columns that are the run low..high in order (an image shown at its own
  // size) take the run's indices as they are.
  if (contiguous) {
    linear_run(row + low, span, mask_index, out);
    if (mask_row) mask_run(mask_row + low, count, mask_index, out);
    return;
  }
  // Where the columns cover a run of the row not much longer than
  // themselves (an image shown at about its own size or enlarged), the run
  // is scaled first in one straight loop, which runs on whole vectors, and
  // the columns then pick their indices out of it.
  if (span <= 2 * static_cast<int64_t>(count)) {
    // Kept per thread: rows are scaled on several threads at once.
    thread_local std::vector<uint8_t> run_indices;
    run_indices.resize(static_cast<std::size_t>(span));
    uint8_t* const run = run_indices.data();
    linear_run(row + low, span, mask_index, run);
    for (int32_t i = 0; i < count; ++i) {
      const int32_t c = columns[i];
      out[i] = mask_row && mask_row[c] != 0 ? mask_index : run[c - low];
    }
    return;
  }
  for (int32_t i = 0; i < count; ++i) out[i] = index_of(columns[i]);
}

void IndexScaling::pixels(const float* row, const uint8_t* mask_row, const int32_t* columns, int32_t count,
                          bool contiguous, const uint32_t* pixels, uint32_t mask_pixel, uint32_t* out) const {
  const auto pixel_of = [&](int32_t i) {
    const int32_t c = columns[i];
    if ((mask_row && mask_row[c] != 0) || !std::isfinite(row[c])) return mask_pixel;
    return pixels[static_cast<uint8_t>(index(row[c]) & 0xFF)];
  };
  if (log_) return store_pixel_row(out, count, pixel_of);
  int32_t i = 0;
#if defined(__SSE2__)
  // Four elements at a time, their indices looked up in the pixel table.
  const FourIndices four(minimum_, factor_, first_, last_);
  for (const int32_t lead = pixels_to_boundary(out, count); i < lead; ++i) out[i] = pixel_of(i);
  for (; i + 4 <= count; i += 4) {
    const int32_t* c = columns + i;
    const __m128 values =
        contiguous ? _mm_loadu_ps(row + c[0]) : _mm_setr_ps(row[c[0]], row[c[1]], row[c[2]], row[c[3]]);
    alignas(16) int32_t k[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(k), four(values));
    uint32_t p[4] = {pixels[k[0]], pixels[k[1]], pixels[k[2]], pixels[k[3]]};
    if (mask_row)
      for (int j = 0; j < 4; ++j)
        if (mask_row[c[j]] != 0) p[j] = mask_pixel;
    // Lanes whose magnitude is not below infinity: infinities and NaN.
    const int not_finite = _mm_movemask_ps(
        _mm_cmpnlt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), values), _mm_set1_ps(std::numeric_limits<float>::infinity())));
    if (not_finite != 0)
      for (int j = 0; j < 4; ++j)
        if ((not_finite >> j) & 1) p[j] = mask_pixel;
    _mm_stream_si128(reinterpret_cast<__m128i*>(out + i),
                     _mm_setr_epi32(static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2]),
                                    static_cast<int>(p[3])));
  }
#endif
  for (; i < count; ++i) out[i] = pixel_of(i);
}

}  // namespace talvo
