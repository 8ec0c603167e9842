/*
 * Fits one polarisation factor by making the corrected intensities around each ring as equal as
 * possible. The entry routine checks the ring count, lists the coordinates and starts the fit
 * engine, which gets the residual routine as its model. The two share the run's ring store: the
 * residual routine takes intensities, azimuths and radii from there and not from its data
 * arguments, so the store must be filled beforehand.
 */
#include "calibration/calibrant/polarisation_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calibration/calibrant/cone_geometry.h"
#include "calibration/beam_centre/ring_fit_engine.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {
constexpr const char* kPolarisationFitPosition = "Subroutine TVO_LSQPOLARISATION V0.4";
}  // namespace

void TVO_LSQPOLARISATION_RESIDUALS(void*, bool, const DIM_RECORD&, const REGION_RECORD&, const float*,
                                   const uint8_t*, void*, void*, void*, void*, int32_t, const float* p, int32_t,
                                   int32_t, bool, int32_t& stop, float* model, int32_t&) {
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  const float factor = p[0];
  const float d2 = p[1] * p[1];
  std::size_t next = 0;
  const int32_t rings = std::min(store.NUM_RINGS, RING_STORE_MAX_RINGS);
  for (int32_t k = 1; k <= rings; ++k) {
    const int32_t count = store.NUM_COORDINATES[static_cast<std::size_t>(k - 1)];
    if (count <= 0) continue;
    const float radius = store.RING_RADII[static_cast<std::size_t>(k - 1)];
    // This is the squared cosine of the ring's scattering angle, from radius and distance alone: a
    // radius equal to the distance gives 0.5.
    const float c = d2 / (radius * radius + d2);
    const std::size_t first = next;
    float sum = 0.0f;
    int32_t used = 0;
    for (int32_t j = 1; j <= count; ++j) {
      const std::size_t e = CALIBRATION_RING_COMMON::at(j, k);
      // With c = 0.5 and a factor of 1 the correction is (1.5 - 0.5) / 2 = 0.5 at azimuth 0, and
      // (1.5 + 0.5) / 2 = 1 at a quarter turn.
      const float correction = ((c + 1.0f) - std::cos(2.0f * store.RING_AZIMUTHS[e]) * (1.0f - c) * factor) * 0.5f;
      const float q = store.RING_INTENSITIES[e] / correction;
      // A correction factor of zero leaves the coordinate out: its residual
      // is 0 and it takes no part in the ring's mean.
      if (correction == 0.0f || !std::isfinite(q)) {
        // The slot is still filled, so later residuals keep their places; the NaN is only a mark
        // that the loop after the mean turns into 0.
        model[next++] = std::numeric_limits<float>::quiet_NaN();
        continue;
      }
      model[next++] = q;
      sum += q;
      ++used;
    }
    // The mean is taken anew for each trial factor, so a ring's overall strength needs no
    // parameter of its own. A ring with a single usable coordinate gives a residual of 0 and has
    // no say in the fit.
    const float mean = used > 0 ? sum / static_cast<float>(used) : 0.0f;
    for (std::size_t i = first; i < next; ++i) model[i] = std::isnan(model[i]) ? 0.0f : model[i] - mean;
  }
  stop = 0;
}

void TVO_LSQPOLARISATION(float distance, int32_t max_rings, int32_t n, int32_t, float& polarisation,
                         int32_t& status) {
  if (status_bad_on_entry(status, kPolarisationFitPosition)) return;
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kPolarisationFitPosition);
  // The rings of the store are the only rings there are.
  if (n > max_rings || n > RING_STORE_MAX_RINGS) return status_fail(status, TVO_BASE + 5, kPolarisationFitPosition);

  CALIBRATION_RING_COMMON& store = calibration_rings();
  const int64_t total = ring_store_total(store, n);
  if (n < 1 || total < 1) {
    say("ERROR: There are no coordinates to fit !");
    return status_fail(status, TVO_BASE + 9999, kPolarisationFitPosition);
  }

  for (int32_t k = 1; k <= n; ++k)
    for (int32_t j = 1; j <= store.NUM_COORDINATES[static_cast<std::size_t>(k - 1)]; ++j) {
      const std::size_t e = CALIBRATION_RING_COMMON::at(j, k);
      const double values[2] = {store.RING_AZIMUTHS[e] * 180.0f / CAL_PI, store.RING_INTENSITIES[e]};
      console_write("ring, azimuth, intensity = " + format_i(k, 3) + format_g_repeat(values, 2, 14, 5), true);
    }

  // The residual routine takes its number of rings from the store, so this must agree with the n
  // used for the total before the fit starts.
  store.NUM_RINGS = n;
  float p[2] = {polarisation, distance};
  // The distance is a parameter only so that the residual routine can read it; being fixed, it
  // keeps its value.
  const bool fixed[2] = {false, true};
  const float scales[2] = {0.05f, 1.0f};
  RingFitOutcome outcome;
  ring_store_fit(nullptr, 2, TVO_LSQPOLARISATION_RESIDUALS, static_cast<int32_t>(total), 2, fixed, scales, p, 1,
                 "WARNING: Problem fitting the polarisation factor", "", outcome, status, kPolarisationFitPosition);
  if (status != STATUS_GOOD) return;
  // A positive end code returns with the status still good and the caller's factor untouched.
  if (outcome.end_code > 0) return;
  if (!std::isfinite(p[0])) return status_fail(status, TVO_BASE + 1014, kPolarisationFitPosition);
  polarisation = p[0];
}
