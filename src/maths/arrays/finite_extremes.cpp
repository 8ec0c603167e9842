/*
 * Scans the region row by row in a single pass; an unmasked value goes either into the extremes or
 * into the count of non-finite ones.
 */
#include "maths/arrays/finite_extremes.h"

#include <cmath>

namespace talvo {

finite_extent finite_extremes(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array,
                              const uint8_t* mask) {
  finite_extent e;
  for (int64_t y = region.y_start; y <= region.y_end; ++y) {
    for (int64_t x = region.x_start; x <= region.x_end; ++x) {
      const std::size_t i = element(dim, x, y);
      if (mask != nullptr && (mask[i] & 1u)) continue;
      const float v = array[i];
      if (!std::isfinite(v)) {
        ++e.non_finite;
        continue;
      }
      // The first finite value sets both extremes, so a later one can lie beyond at most one of
      // them and the else chain misses nothing.
      if (e.finite++ == 0) {
        e.minimum = e.maximum = v;
      } else if (v < e.minimum) {
        e.minimum = v;
      } else if (v > e.maximum) {
        e.maximum = v;
      }
    }
  }
  return e;
}

}  // namespace talvo
