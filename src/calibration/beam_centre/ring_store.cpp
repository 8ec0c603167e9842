/*
 * Hands out the ring store held in the calibration state and totals its coordinate counts.
 */
#include "calibration/beam_centre/ring_store.h"

#include <algorithm>

#include "calibration/calibration_state.h"

namespace talvo {

CALIBRATION_RING_COMMON& calibration_rings() { return calibration_state().rings; }

int64_t ring_store_total(const CALIBRATION_RING_COMMON& store, int32_t rings) {
  int64_t total = 0;
  const int32_t last = std::min(rings, RING_STORE_MAX_RINGS);
  // A negative count adds nothing: 5, -1, 7 total 12.
  for (int32_t r = 1; r <= last; ++r) total += std::max(store.NUM_COORDINATES[static_cast<std::size_t>(r - 1)], 0);
  return total;
}

}  // namespace talvo
