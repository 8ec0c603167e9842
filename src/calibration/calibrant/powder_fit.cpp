/*
 * Refines beam centre, distance, detector tilt and one cone angle per ring by least squares on the
 * ring coordinates in the run's store. The outer routine fits once and, if rejection is wanted,
 * passes the fitted geometry and its radial error to the outlier step and fits again from there.
 * The inner routine packs the geometry into one parameter array, runs the engine with the residual
 * routine as its model, and unpacks the result. Both the engine's model and the outlier step
 * depend on the same parameter meaning: lengths in metres, angles in radians.
 */
#include "calibration/calibrant/powder_fit.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "calibration/calibrant/cone_geometry.h"
#include "calibration/beam_centre/ring_fit_engine.h"
#include "calibration/beam_centre/ring_outliers.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

constexpr const char* kPowderFitPosition = "Subroutine TVO_FITPOWDER V0.4";
constexpr const char* kPowderLsqPosition = "Subroutine TVO_LSQPOWDER V0.12";
// Marks a radial error that could not be estimated; a real one is never negative.
constexpr float kPowderNoEstimate = -1.7e38f;

}  // namespace

void TVO_LSQPOWDER_RESIDUALS(void*, bool, const DIM_RECORD&, const REGION_RECORD&, const float*, const uint8_t*,
                             void*, void*, void*, void*, int32_t, const float* p, int32_t, int32_t, bool,
                             int32_t& stop, float* model, int32_t&) {
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  // The tilt terms are the same for all coordinates, so their sines and cosines are worked out
  // once per call, in double precision.
  const double distance = p[2];
  const double sr = std::sin(static_cast<double>(p[3]));
  const double cr = std::cos(static_cast<double>(p[3]));
  const double st = std::sin(static_cast<double>(p[4]));
  const double ct = std::cos(static_cast<double>(p[4]));
  std::size_t next = 0;
  const int32_t rings = std::min(store.NUM_RINGS, RING_STORE_MAX_RINGS);
  for (int32_t k = 1; k <= rings; ++k) {
    // Ring numbers start at 1, so the first cone angle is p[5], straight after the five geometry
    // values.
    const double t = std::tan(static_cast<double>(p[4 + k]));
    for (int32_t j = 1; j <= store.NUM_COORDINATES[static_cast<std::size_t>(k - 1)]; ++j) {
      const std::size_t e = CALIBRATION_RING_COMMON::at(j, k);
      // Residuals are packed ring after ring without gaps, one for each coordinate counted in the
      // store.
      model[next++] = static_cast<float>(cone_distance(store.X_COORDINATES[e] - static_cast<double>(p[0]),
                                                       store.Y_COORDINATES[e] - static_cast<double>(p[1]), distance,
                                                       t, sr, cr, st, ct));
    }
  }
  stop = 0;
}

void TVO_LSQPOWDER(bool full_info, int32_t max_rings, int32_t n, bool refine_beam, bool refine_distance,
                   bool refine_tilt, float& distance, float& x_c, float& y_c, float* cone_angles, float& rotation,
                   float& tilt, float& radial_error, int32_t& status) {
  if (status_bad_on_entry(status, kPowderLsqPosition)) return;
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kPowderLsqPosition);
  // One cone angle per ring: no more rings than the angle array or the store.
  if (n > max_rings || n > RING_STORE_MAX_RINGS) return status_fail(status, TVO_BASE + 5, kPowderLsqPosition);

  CALIBRATION_RING_COMMON& store = calibration_rings();
  // Set before the fit because the residual routine loops over this number and reads one cone
  // angle for each ring.
  store.NUM_RINGS = n;
  const int64_t total = ring_store_total(store, n);
  if (n < 1 || total < 1) {
    say("ERROR: There are no coordinates to fit !");
    return status_fail(status, TVO_BASE + 9999, kPowderLsqPosition);
  }
  const int32_t count = static_cast<int32_t>(total);
  // Five geometry values come first, then the cone angles: 3 rings make 8 parameters. The residual
  // routine relies on this order.
  const int32_t n_par = n + 5;

  std::vector<float> p(static_cast<std::size_t>(n_par));
  std::vector<float> scales(static_cast<std::size_t>(n_par), 0.005f);
  // A plain array, since std::vector<bool> cannot supply a pointer to bool. The trailing () sets
  // each entry to false, which leaves the cone angles free to refine.
  std::unique_ptr<bool[]> fixed(new bool[static_cast<std::size_t>(n_par)]());
  p[0] = x_c;
  p[1] = y_c;
  p[2] = distance;
  p[3] = rotation;
  p[4] = tilt;
  for (int32_t k = 1; k <= n; ++k) p[static_cast<std::size_t>(4 + k)] = cone_angles[k - 1];
  // Scales for x, y, distance, rotation and tilt, in parameter order; the cone angles keep the
  // 0.005 given above.
  const float first_scales[5] = {0.0005f, 0.0005f, 0.001f, 0.35f, 0.01f};
  std::copy(first_scales, first_scales + 5, scales.begin());
  fixed[0] = fixed[1] = !refine_beam;
  fixed[2] = !refine_distance;
  fixed[3] = fixed[4] = !refine_tilt;

  RingFitOutcome outcome;
  ring_store_fit(nullptr, full_info ? 2 : 0, TVO_LSQPOWDER_RESIDUALS, count, n_par, fixed.get(), scales.data(),
                 p.data(), 2, "WARNING: Problem fitting the powder pattern", "run TILT again to go on", outcome,
                 status, kPowderLsqPosition);
  if (status != STATUS_GOOD) return;
  // A geometry that is not a number is never handed back.
  if (!all_finite(p.data(), n_par) || !std::isfinite(outcome.sum_squares))
    return status_fail(status, TVO_BASE + 1014, kPowderLsqPosition);

  // Results are copied out only after the checks, so an error return leaves the caller's geometry
  // as it was.
  x_c = p[0];
  y_c = p[1];
  distance = p[2];
  rotation = p[3];
  tilt = p[4];
  for (int32_t k = 1; k <= n; ++k) cone_angles[k - 1] = p[static_cast<std::size_t>(4 + k)];

  const double s = outcome.sum_squares;
  say("INFO: Number of function calls = " + format_i(outcome.calls, 8));
  say("INFO: Sum of squares = " + format_g(s, 14, 5));
  say("INFO: RMS residual = " + format_g(std::sqrt(s / count), 14, 5));
  // The divisor is coordinates less parameters, with fixed parameters counted too. For 40
  // coordinates on 3 rings it is 40 - 8 = 32, so a sum of squares of 3.2e-7 gives 1e-4. With no
  // more coordinates than parameters there is nothing to divide by, and the marker is returned.
  if (!(s > 0.0))
    radial_error = 0.0f;
  else if (count > n_par)
    radial_error = static_cast<float>(std::sqrt(s / static_cast<double>(count - n_par)));
  else
    radial_error = kPowderNoEstimate;
}

void TVO_FITPOWDER(bool full_info, int32_t max_rings, int32_t n, bool reject_outliers, float reject_limit,
                   bool refine_beam, bool refine_distance, bool refine_tilt, float& distance, float& x_c, float& y_c,
                   float* cone_angles, float& rotation, float& tilt, float& radial_error, int32_t& status) {
  if (status_bad_on_entry(status, kPowderFitPosition)) return;
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kPowderFitPosition);

  TVO_LSQPOWDER(full_info, max_rings, n, refine_beam, refine_distance, refine_tilt, distance, x_c, y_c, cone_angles,
                rotation, tilt, radial_error, status);
  if (status != STATUS_GOOD || !reject_outliers) return;

  // Rejection needs the first fit's geometry and radial error, so it cannot come earlier.
  TVO_RINGOUTLIERS(full_info, max_rings, n, distance, x_c, y_c, cone_angles, rotation, tilt, radial_error,
                   reject_limit, status);
  // Starts from the values of the first fit, which were updated in place. A bad status from the
  // rejection is caught by the entry check of this call.
  TVO_LSQPOWDER(full_info, max_rings, n, refine_beam, refine_distance, refine_tilt, distance, x_c, y_c, cone_angles,
                rotation, tilt, radial_error, status);
  if (status != STATUS_GOOD) return;
  // The fits use only the sine and cosine of the rotation, so bringing it into range can wait
  // until the last one is done.
  normalise_tilt(rotation, tilt);
}
