#include "graphics/lowlevel/window/image_scaling.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include "dialogue/real_to_int.h"
#include "graphics/lowlevel/window/colour_index.h"
#include "graphics/lowlevel/window/eight_indices.h"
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
  wide_ = false;
  minimum_ = minimum;
  maximum_ = maximum;
  first_ = first;
  last_ = std::max(first, last);
  n_ = last_ - first_ + 1;
  if (!log) {
    range_ = maximum - minimum;
    wide_ = std::isinf(range_);
    if (wide_) range_ = 0.5f * maximum - 0.5f * minimum;
    if (range_ < 1.0e-36f) range_ = 1.0f;
    factor_ = static_cast<float>(n_) / range_;
    return true;
  }
  // Any positive minimum: single-precision logarithms and powers hold down
  // to the smallest value, so an image of 1E-30 to 2E-30 is drawn.
  if (!(minimum > 0.0f) || !(maximum > minimum)) return false;
  log_steps_.set(minimum, maximum, last_ - first_);
  return true;
}

int32_t IndexScaling::index(float value) const {
  if (log_) return first_ + log_steps_.step(value);
  return wide_ ? halved_index(value) : linear_index(value);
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
  __attribute__((target("avx2"))) __m256i operator()(__m256 values) const {
    __m256 steps = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(values, minimum), factor), _mm256_set1_ps(0.5f));
    steps = _mm256_min_ps(_mm256_max_ps(steps, _mm256_setzero_ps()), top);
    return _mm256_and_si256(_mm256_add_epi32(_mm256_cvttps_epi32(steps), first), _mm256_set1_epi32(0xFF));
  }
};

// Thirty-two values at a time while a whole group is left; the count done.
__attribute__((target("avx2"))) int64_t linear_run_eight(const float* run, int64_t n, float minimum, float factor,
                                                         int32_t first, int32_t last, uint8_t mask_index,
                                                         uint8_t* out) {
  const EightIndices e{_mm256_set1_ps(minimum), _mm256_set1_ps(factor),
                       _mm256_set1_ps(static_cast<float>(last - first)), _mm256_set1_epi32(first)};
  return indices_by_eight(e, run, n, mask_index, out);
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

void IndexScaling::run(const float* values, int64_t n, uint8_t mask_index, uint8_t* out) const {
  if (log_) {
    log_steps_.run(values, n, first_, mask_index, out);
  } else if (wide_) {
    for (int64_t i = 0; i < n; ++i)
      out[i] = std::isfinite(values[i]) ? static_cast<uint8_t>(halved_index(values[i])) : mask_index;
  } else {
    linear_run(values, n, mask_index, out);
  }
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
  const int64_t span = static_cast<int64_t>(high) - low + 1;
  // Columns that are the run low..high in order (an image shown at its own
  // size) take the run's indices as they are.
  if (contiguous) {
    run(row + low, span, mask_index, out);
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
    run(row + low, span, mask_index, run_indices.data());
    for (int32_t i = 0; i < count; ++i) {
      const int32_t c = columns[i];
      out[i] = mask_row && mask_row[c] != 0 ? mask_index : run_indices[static_cast<std::size_t>(c - low)];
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
  if (log_ || wide_) return store_pixel_row(out, count, pixel_of);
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
