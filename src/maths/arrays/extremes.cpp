/*
 * Finds the smallest and largest element of a region, optionally under a mask, and adds some small
 * numeric helpers: a mean, a linear correction of a scan, a decimal digit and a power of ten. The
 * searches check status and region, start from the infinities, split the rows into blocks, scan
 * each row with run_extremes and join the partial results under a lock. settle_extremes then
 * replaces a start value that no element has displaced.
 */
#include "maths/arrays/extremes.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dialogue/runtime/parallel_rows.h"
#include "dialogue/status.h"
#include "maths/arrays/region_frame.h"

using namespace talvo;

namespace {

// True means the caller must return at once; its result arguments are then left as they were.
bool region_checks_fail(const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& status,
                        std::string_view position) {
  if (status_bad_on_entry(status, position)) return true;
  IO_REGION_CHECK(dim, region, status);
  return ma_checks_failed(status, position);
}

}  // namespace

namespace talvo {

// lo and hi are running values: they go in with the extremes so far and can only move outwards, so
// calls for several rows can be chained. NaNs and masked elements are passed over, infinities
// count, and n = 0 changes nothing.
void run_extremes(const float* row, const uint8_t* m, int64_t n, float& lo, float& hi) {
  int64_t i = 0;
#if defined(__SSE2__)
  // Four lanes at a time: min and max keep their second operand (the
  // running value) when the element is a NaN, as the comparisons below do.
  if (n >= 8) {
    __m128 low = _mm_set1_ps(lo);
    __m128 high = _mm_set1_ps(hi);
    const __m128 nan = _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
    const __m128i one = _mm_set1_epi32(1);
    // Takes whole groups of four and leaves the rest to the plain loop: with n = 10 it handles 0
    // ... 7, and i = 8 and 9 follow below.
    for (; i + 4 <= n; i += 4) {
      __m128 x = _mm_loadu_ps(row + i);
      // Lanes whose mask byte has its lowest bit set are turned into NaN, which min and max then
      // pass over. _mm_set_epi32 takes the highest lane first, so m[i] ends up beside row[i].
      if (m) {
        const __m128 masked = _mm_castsi128_ps(_mm_cmpeq_epi32(
            _mm_and_si128(_mm_set_epi32(m[i + 3], m[i + 2], m[i + 1], m[i]), one), one));
        x = _mm_or_ps(_mm_andnot_ps(masked, x), _mm_and_ps(masked, nan));
      }
      low = _mm_min_ps(x, low);
      high = _mm_max_ps(x, high);
    }
    alignas(16) float lows[4], highs[4];
    _mm_store_ps(lows, low);
    _mm_store_ps(highs, high);
    for (int k = 0; k < 4; ++k) {
      if (lows[k] < lo) lo = lows[k];
      if (highs[k] > hi) hi = highs[k];
    }
  }
#endif
  for (; i < n; ++i) {
    if (m && (m[i] & 1u)) continue;
    if (row[i] < lo) lo = row[i];
    if (row[i] > hi) hi = row[i];
  }
}

void region_extremes(const DIM_RECORD& dim, const REGION_RECORD& r, const float* a, const uint8_t* mask, float& lo,
                     float& hi) {
  const int64_t n = static_cast<int64_t>(r.x_end) - r.x_start + 1;
  const int rows = static_cast<int>(r.y_end - r.y_start + 1);
  // An empty region leaves lo and hi at the values passed in.
  if (n < 1 || rows < 1) return;
  // Each part starts from the values given and is joined at its end (the
  // extremes do not depend on the order they are taken in).
  const float start_lo = lo, start_hi = hi;
  std::mutex joining;
  // first and end are row offsets from y_start, end excluded. Each part scans into its own
  // variables and takes the lock only to join, since lo and hi are shared by all parts; reading
  // them unlocked as start values would race with a part that is joining.
  for_row_blocks(rows, static_cast<int>(n), [&](int first, int end) {
    float part_lo = start_lo, part_hi = start_hi;
    for (int64_t y = r.y_start + first; y < r.y_start + end; ++y) {
      const float* row = a + element(dim, r.x_start, y);
      const uint8_t* m = mask ? mask + element(dim, r.x_start, y) : nullptr;
      run_extremes(row, m, n, part_lo, part_hi);
    }
    const std::lock_guard<std::mutex> hold(joining);
    if (part_lo < lo) lo = part_lo;
    if (part_hi > hi) hi = part_hi;
  });
}

// With no usable element the caller gets MA_HUGE as minimum and -MA_HUGE as maximum. A region
// whose only usable elements are +infinity also gets MA_HUGE as its minimum.
void settle_extremes(float& lo, float& hi) {
  constexpr float infinity = std::numeric_limits<float>::infinity();
  if (lo == infinity) lo = MA_HUGE;
  if (hi == -infinity) hi = -MA_HUGE;
}

}  // namespace talvo

namespace {

// Extremes over the unmasked elements of the region, searched from the
// infinities (see settle_extremes).
void extremes(const DIM_RECORD& dim, const REGION_RECORD& r, const float* a, const uint8_t* mask, float& lo,
              float& hi) {
  lo = std::numeric_limits<float>::infinity();
  hi = -std::numeric_limits<float>::infinity();
  region_extremes(dim, r, a, mask, lo, hi);
  settle_extremes(lo, hi);
}

}  // namespace

void MA_RMINMAX(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float& minimum,
                float& maximum, int32_t& status) {
  if (region_checks_fail(dim, region, status, "Subroutine MA_RMINMAX V0.2 ")) return;
  extremes(dim, region, array, nullptr, minimum, maximum);
}

void MA_RMIN(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float& minimum,
             int32_t& status) {
  if (region_checks_fail(dim, region, status, "Subroutine MA_RMIN V0.1 ")) return;
  // One search yields both extremes; the one not asked for is dropped.
  float unused;
  extremes(dim, region, array, nullptr, minimum, unused);
}

void MA_RMAX(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float& maximum,
             int32_t& status) {
  if (region_checks_fail(dim, region, status, "Subroutine MA_RMAX V0.2 ")) return;
  float unused;
  extremes(dim, region, array, nullptr, unused, maximum);
}

void MA_MRMAX(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const uint8_t* mask,
              float& maximum, int32_t& status) {
  if (region_checks_fail(dim, region, status, "Subroutine MA_MRMAX V0.2 ")) return;
  float unused;
  extremes(dim, region, array, mask, unused, maximum);
}

// Divides by the number of all elements and leaves none out, so a single NaN makes the mean NaN,
// unlike the extremes. The sum is kept in double so that small values are not lost in a large
// region.
void MA_RMEAN(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float& mean,
              int32_t& status) {
  if (region_checks_fail(dim, region, status, "Subroutine MA_RMEAN V0.1 ")) return;
  double sum = 0.0;
  const int64_t n = region.x_end - region.x_start + 1;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    const float* row = array + element(dim, region.x_start, y);
    for (int64_t i = 0; i < n; ++i) sum += row[i];
  }
  mean = static_cast<float>(sum / (static_cast<double>(n) * static_cast<double>(region.y_end - region.y_start + 1)));
}

// Multiplies elements first ... last (counted from 1, both included) in place by a straight line
// that is 1 at reference and scaling_value at scaling_abscissa, and goes on beyond both. Calling
// it twice applies the factor twice.
void MA_1DINTERCORR(int32_t n, int32_t first, int32_t last, float reference, float scaling_abscissa,
                    float scaling_value, const float* abscissae, float* values, int32_t& status) {
  const char* position = "Subroutine MA_1DINTERCORR V0.1 ";
  if (status_bad_on_entry(status, position)) return;
  if (n < 1) return status_fail(status, MA_BASE + 1, position);
  if (last > n || last < first || first < 1) return status_fail(status, MA_BASE + 5, position);
  // Equal abscissae leave no ramp to draw: refused instead of filling the
  // scan with infinities.
  if (scaling_abscissa == reference) return status_fail(status, MA_BASE + 21, position);
  // With reference 10, scaling_abscissa 20 and scaling_value 3, range is 10 and rise 2; an
  // abscissa of 15 gives the factor 1 + 0.5 * 2 = 2.
  const float range = scaling_abscissa - reference;
  const float rise = scaling_value - 1.0f;
  for (int32_t i = first; i <= last; ++i)
    values[i - 1] = values[i - 1] * (1.0f + (abscissae[i - 1] - reference) / range * rise);
}

// Digits count from the units: for 4711 and digit 2 the divisor is 10, and 471 % 10 gives 1.
// Places beyond the number's length give 0, and -1 marks an error, as no digit can be negative.
int32_t MA_EXDIGIT(int32_t value, int32_t digit, int32_t& status) {
  const char* position = "Function Ma_exdigit V0.2";
  if (status_bad_on_entry(status, position)) return -1;
  // Ten is the limit because the divisor for it, 10 to the 9th, is the largest power of ten that
  // an int32_t holds.
  if (digit < 1 || digit > 10) {
    status_fail(status, MA_BASE + 17, position);
    return -1;
  }
  int32_t divisor = 1;
  for (int32_t k = 1; k < digit; ++k) divisor *= 10;
  // The remainder is taken before the sign is dropped, so the most negative
  // integer needs no absolute value of its own.
  return std::abs((value / divisor) % 10);
}

// The power of ten at or below the size of value, its sign ignored: 250 goes to 25 and 2.5 while p
// goes to 10 and 100. Below 1 it works the other way, 0.03 giving about 0.01, as p is divided step
// by step and rounded.
double MA_POWEROFTEN(double value) {
  double a = std::fabs(value);
  double p = 1.0;
  // Zero would never leave the first loop, nor infinity the second.
  if (!std::isfinite(a) || a == 0.0) return 1.0;
  while (a < 1.0) {
    a *= 10.0;
    p /= 10.0;
  }
  while (a >= 10.0) {
    a /= 10.0;
    p *= 10.0;
  }
  return p;
}
