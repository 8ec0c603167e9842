/*
 * Removes ring coordinates that lie too far from the predicted cone of their ring. For each ring
 * it first marks outliers by setting their intensity to -1, then packs the remaining entries
 * together and stores the new count. All of this changes the shared ring store in place, so later
 * users of the store see only the kept coordinates.
 */
#include "calibration/beam_centre/ring_outliers.h"

#include <algorithm>
#include <cmath>

#include "calibration/calibrant/cone_geometry.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {
constexpr const char* kRingOutliersPosition = "Subroutine TVO_RINGOUTLIERS V0.3";
}  // namespace

void TVO_RINGOUTLIERS(bool full_info, int32_t max_rings, int32_t n, float distance, float x_c, float y_c,
                      const float* cone_angles, float rotation, float tilt, float sigma, float limit,
                      int32_t& status) {
  if (status_bad_on_entry(status, kRingOutliersPosition)) return;
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kRingOutliersPosition);

  CALIBRATION_RING_COMMON& store = calibration_rings();
  const int32_t rings = std::min({n, max_rings, RING_STORE_MAX_RINGS});
  // Without a positive, finite sigma there is no bound to judge by, so no new marks are made;
  // entries already negative are still removed below.
  const bool have_estimate = sigma > 0.0f && std::isfinite(sigma);
  const double bound = static_cast<double>(limit) * sigma;
  const double sr = std::sin(static_cast<double>(rotation));
  const double cr = std::cos(static_cast<double>(rotation));
  const double st = std::sin(static_cast<double>(tilt));
  const double ct = std::cos(static_cast<double>(tilt));

  int64_t dropped = 0;
  for (int32_t r = 1; r <= rings; ++r) {
    // A reference into the store: both loops need the old count, so it is updated only after
    // packing.
    int32_t& count = store.NUM_COORDINATES[static_cast<std::size_t>(r - 1)];
    if (count <= 0) continue;
    if (have_estimate) {
      const double t = std::tan(static_cast<double>(cone_angles[r - 1]));
      for (int32_t i = 1; i <= count; ++i) {
        const std::size_t e = CALIBRATION_RING_COMMON::at(i, r);
        const double outside = cone_distance(store.X_COORDINATES[e] - x_c, store.Y_COORDINATES[e] - y_c, distance,
                                             t, sr, cr, st, ct);
        if (outside > bound) store.RING_INTENSITIES[e] = -1.0f;
      }
    }
    // Compaction: the kept coordinates move down together, in their order.
    int32_t kept = 0;
    for (int32_t i = 1; i <= count; ++i) {
      const std::size_t from = CALIBRATION_RING_COMMON::at(i, r);
      // The threshold sits between 0 and the mark of -1, so a coordinate of zero intensity is
      // kept.
      if (store.RING_INTENSITIES[from] < -0.1f) continue;
      // The target never passes the source, so no unread entry is overwritten. With entries 2 and
      // 4 of 5 marked, 3 moves to 2 and 5 to 3, leaving a count of 3. All four arrays must move
      // together to stay matched.
      const std::size_t to = CALIBRATION_RING_COMMON::at(++kept, r);
      store.X_COORDINATES[to] = store.X_COORDINATES[from];
      store.Y_COORDINATES[to] = store.Y_COORDINATES[from];
      store.RING_INTENSITIES[to] = store.RING_INTENSITIES[from];
      store.RING_AZIMUTHS[to] = store.RING_AZIMUTHS[from];
    }
    dropped += count - kept;
    count = kept;
  }
  if (full_info) say("INFO: Number of rejected coordinates = " + format_i(dropped, 5));
}
