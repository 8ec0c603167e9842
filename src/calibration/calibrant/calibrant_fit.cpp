/*
 * Refines the experiment geometry by least squares, so that the cones diffracted by known
 * d-spacings pass through the coordinates found on the rings. The coordinates wait in the shared
 * ring store; a fit adds the d-spacings there, because the model routine called by the fitting
 * engine reads its input from the store and not from its arguments. The geometry goes from the
 * record into six parameters and back only after a finite result. The outer routine can reject
 * outliers between two such fits, the second starting from the geometry of the first.
 */
#include "calibration/calibrant/calibrant_fit.h"

#include <algorithm>
#include <cmath>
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

constexpr const char* kCalibrantFitPosition = "Subroutine TVO_FITCALIBRANT V0.5";
constexpr const char* kLsqPosition = "Subroutine TVO_LSQCALIBRANT V0.9";
// Given as the radial error when there are too few coordinates to estimate one; a real error is
// never negative.
constexpr float kNoEstimate = -1.7e38f;

// tan 2theta of a ring of d-spacing d at wavelength lambda; false when no
// such ring exists (lambda >= 2d, or d not positive).
bool cone_tangent(double lambda, double d, double& t) {
  // Bragg's law, lambda = 2 d sin(theta), makes s the sine of half the cone angle. For lambda
  // 1.0e-10 and d 3.1355e-10, s is 0.1595 and t is 0.3317. The comparisons are negated so that a
  // NaN is refused too.
  const double s = lambda / (2.0 * d);
  if (!(d > 0.0) || !(s < 1.0) || !(s > -1.0)) return false;
  t = std::tan(2.0 * std::asin(s));
  return std::isfinite(t);
}

}  // namespace

void TVO_LSQCALIBRANT_RESIDUALS(void*, bool, const DIM_RECORD&, const REGION_RECORD&, const float*, const uint8_t*,
                                void*, void*, void*, void*, int32_t, const float* p, int32_t, int32_t, bool,
                                int32_t& stop, float* model, int32_t&) {
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  const double distance = p[2];
  const double lambda = p[3];
  // The tilt is the same for all points, so its sines and cosines are taken once, outside the
  // loops.
  const double sr = std::sin(static_cast<double>(p[4]));
  const double cr = std::cos(static_cast<double>(p[4]));
  const double st = std::sin(static_cast<double>(p[5]));
  const double ct = std::cos(static_cast<double>(p[5]));
  // Runs on across the rings, so model is filled without gaps. The number of values written must
  // equal the total that TVO_LSQCALIBRANT passes as n, hence the store's counts must not change
  // during a fit.
  std::size_t next = 0;
  const int32_t rings = std::min(store.NUM_RINGS, RING_STORE_MAX_RINGS);
  for (int32_t r = 1; r <= rings; ++r) {
    double t = 0.0;
    const bool ring_exists = cone_tangent(lambda, store.RING_DSPACINGS[static_cast<std::size_t>(r - 1)], t);
    for (int32_t i = 1; i <= store.NUM_COORDINATES[static_cast<std::size_t>(r - 1)]; ++i) {
      const std::size_t e = CALIBRATION_RING_COMMON::at(i, r);
      const double dx = store.X_COORDINATES[e] - static_cast<double>(p[0]);
      const double dy = store.Y_COORDINATES[e] - static_cast<double>(p[1]);
      // A wavelength at which the ring cannot exist gives a large misfit:
      // the distance of the point from the centre plus the distance D.
      const double misfit =
          ring_exists ? cone_distance(dx, dy, distance, t, sr, cr, st, ct) : std::hypot(dx, dy) + std::fabs(distance);
      // Metres become millimetres here, which puts the sum of squares in square millimetres and
      // the radial error in millimetres.
      model[next++] = static_cast<float>(1000.0 * misfit);
    }
  }
  stop = 0;
}

void TVO_LSQCALIBRANT(int32_t max_rings, int32_t ring_count, const float* dspacings, bool refine_beam,
                      bool refine_distance, bool refine_wavelength, bool refine_tilt, EXPERIMENT_RECORD& experiment,
                      float& radial_error, int32_t& status) {
  if (status_bad_on_entry(status, kLsqPosition)) return;
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kLsqPosition);
  // The d-spacings are copied into the store: no more rings than either holds.
  if (ring_count > max_rings || ring_count > RING_STORE_MAX_RINGS)
    return status_fail(status, TVO_BASE + 5, kLsqPosition);

  // The model routine sees d-spacings and ring count only through the store, so both are set
  // before the fit. They are overwritten even if the fit then fails.
  CALIBRATION_RING_COMMON& store = calibration_rings();
  store.NUM_RINGS = ring_count;
  for (int32_t r = 1; r <= ring_count; ++r)
    store.RING_DSPACINGS[static_cast<std::size_t>(r - 1)] = dspacings[r - 1];
  const int64_t total = ring_store_total(store, ring_count);
  if (ring_count < 1 || total == 0) {
    say("ERROR: There are no coordinates to fit !");
    return status_fail(status, TVO_BASE + 9999, kLsqPosition);
  }
  const int32_t n = static_cast<int32_t>(total);

  const float px = experiment.x_pixel_size;
  const float py = experiment.y_pixel_size;
  // The order is the one the model routine reads. The beam centre goes from pixels to metres to
  // match the stored coordinates: 1024 pixels of 1.0e-4 m give 0.1024 m.
  float p[6] = {experiment.x_beam * px,        experiment.y_beam * py,  experiment.sample_distance,
                experiment.wavelength,         experiment.tilt_plane_rotation, experiment.tilt_angle};
  // True holds a parameter at its starting value. The beam flag governs both centre coordinates,
  // and the tilt flag both rotation and angle.
  const bool fixed[6] = {!refine_beam, !refine_beam, !refine_distance, !refine_wavelength, !refine_tilt,
                         !refine_tilt};
  // One per parameter, in the order of p and in its units: 5.0e-13 m of wavelength is 0.005
  // Angstroms, and the last two are radians.
  const float scales[6] = {5.0e-4f, 5.0e-4f, 1.0e-3f, 5.0e-13f, 0.35f, 0.01f};
  RingFitOutcome outcome;
  ring_store_fit(&experiment, 0, TVO_LSQCALIBRANT_RESIDUALS, n, 6, fixed, scales, p, 2,
                 "WARNING: Problem fitting the powder pattern", "ask for EXTRA ITERATIONS to go on", outcome, status,
                 kLsqPosition);
  if (status != STATUS_GOOD) return;
  // A geometry that is not a number is never written into the record.
  if (!all_finite(p, 6) || !std::isfinite(outcome.sum_squares))
    return status_fail(status, TVO_BASE + 1014, kLsqPosition);

  // The first change to the record's geometry here; the returns above leave its values as they
  // came in. The beam centre goes back to pixels.
  experiment.sample_distance = p[2];
  experiment.wavelength = p[3];
  experiment.x_beam = p[0] / px;
  experiment.y_beam = p[1] / py;
  experiment.tilt_plane_rotation = p[4];
  experiment.tilt_angle = p[5];

  const float s = outcome.sum_squares;
  say("INFO: Number of function calls = " + format_i(outcome.calls, 7));
  say("INFO: Number of coordinates = " + format_i(n, 6));
  say("INFO: Sum of squares = " + format_g(s, 14, 5));
  say("INFO: RMS residual = " + format_g(std::sqrt(s / static_cast<float>(n)), 14, 5));
  // Six parameters are taken off the number of coordinates, whereas the RMS above divides by all
  // of them. With s = 0.94 and n = 100 the error is sqrt(0.94 / 94) = 0.1 mm. With six coordinates
  // or fewer nothing is left to divide by.
  if (!(s > 0.0f))
    radial_error = 0.0f;
  else if (n > 6)
    radial_error = std::sqrt(s / static_cast<float>(n - 6));
  else
    radial_error = kNoEstimate;
}

void TVO_FITCALIBRANT(bool full_info, int32_t max_rings, int32_t ring_count, const float* dspacings,
                      bool reject_outliers, float reject_limit, bool refine_beam, bool refine_distance,
                      bool refine_wavelength, bool refine_tilt, EXPERIMENT_RECORD& experiment, float& radial_error,
                      int32_t& status) {
  if (status_bad_on_entry(status, kCalibrantFitPosition)) return;
  if (max_rings < 1) return status_fail(status, TVO_BASE + 1, kCalibrantFitPosition);

  TVO_LSQCALIBRANT(max_rings, ring_count, dspacings, refine_beam, refine_distance, refine_wavelength, refine_tilt,
                   experiment, radial_error, status);
  if (status != STATUS_GOOD) return;

  if (reject_outliers) {
    // The full cone angles 2theta, computed after the first fit so that they use the refined
    // wavelength.
    std::vector<float> cones(static_cast<std::size_t>(ring_count));
    for (int32_t r = 1; r <= ring_count; ++r)
      cones[static_cast<std::size_t>(r - 1)] =
          2.0f * std::asin(experiment.wavelength / (2.0f * dspacings[r - 1]));
    // The ring geometry is in metres, so the beam centre is converted from pixels and the radial
    // error from millimetres.
    TVO_RINGOUTLIERS(full_info, max_rings, ring_count, experiment.sample_distance,
                     experiment.x_beam * experiment.x_pixel_size, experiment.y_beam * experiment.y_pixel_size,
                     cones.data(), experiment.tilt_plane_rotation, experiment.tilt_angle, radial_error / 1000.0f,
                     reject_limit, status);
    // Starts from the geometry that the first fit left in the record and replaces radial_error
    // with its own.
    TVO_LSQCALIBRANT(max_rings, ring_count, dspacings, refine_beam, refine_distance, refine_wavelength, refine_tilt,
                     experiment, radial_error, status);
    if (status != STATUS_GOOD) return;
  }
  // Done once, after the last fit. Turning the rotation by pi and changing the sign of the angle
  // describes the same plane, so the pair can be brought into range without moving the rings.
  normalise_tilt(experiment.tilt_plane_rotation, experiment.tilt_angle);
}
