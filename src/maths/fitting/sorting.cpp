/*
 * Two ways to sort floats in place: a quadratic exchange sort that carries a second vector along,
 * and a merge sort that needs work space but handles long vectors in n log n time. Both refuse a
 * length above the declared size before touching the data.
 */
#include "maths/fitting/sorting.h"

#include <algorithm>
#include <cstring>

#include "dialogue/status.h"
#include "dialogue/text/strings.h"

using namespace talvo;

void MA_SORT(int32_t declared, int32_t n, float* values, float* companion, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_SORT V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (n <= 1) return;
  if (n > declared) return status_fail(status, MA_BASE + 5, kPosition);
  for (int32_t i = 0; i < n - 1; ++i) {
    int32_t k = i;
    for (int32_t j = i + 1; j < n; ++j)
      if (values[j] < values[k]) k = j;
    if (k != i) {
      IO_RSWAP(values[i], values[k], status);
      IO_RSWAP(companion[i], companion[k], status);
    }
  }
}

void MA_VECTOR_SORT(int32_t declared, int32_t n, float* values, float* work, int32_t& status) {
  constexpr const char* kPosition = "Subroutine MA_VECTOR_SORT V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (declared < 1) return status_fail(status, MA_BASE + 1, kPosition);
  if (n > declared) return status_fail(status, MA_BASE + 5, kPosition);
  if (n <= 1) return;

  const int64_t count = n;
  float* source = values;
  float* destination = work;
  // Runs double in length and the two arrays change roles after each pass. Five values take passes
  // of width 1, 2 and 4. The 64-bit width cannot overflow when doubled past n.
  for (int64_t width = 1; width < count; width *= 2) {
    for (int64_t lo = 0; lo < count; lo += 2 * width) {
      // Clamping to count handles the short tail: a run without a partner has mid == hi and is
      // simply copied across.
      const int64_t mid = std::min(lo + width, count);
      const int64_t hi = std::min(lo + 2 * width, count);
      // Each element of the second run goes after the strictly smaller
      // elements of the first run that remain.
      int64_t a = lo;
      int64_t out = lo;
      for (int64_t b = mid; b < hi; ++b) {
        while (a < mid && source[a] < source[b]) destination[out++] = source[a++];
        destination[out++] = source[b];
      }
      while (a < mid) destination[out++] = source[a++];
    }
    std::swap(source, destination);
  }
  // After an odd number of passes the sorted values lie in work and must be copied back.
  if (source != values) std::memcpy(values, source, static_cast<std::size_t>(count) * sizeof(float));
}
