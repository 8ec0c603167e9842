/*
 * Fits the detector geometry and the wavelength to ring coordinates by least squares. The fit
 * function adds the d-spacings to the shared ring store, which must already hold the coordinates,
 * and starts seven parameters from the experiment record. The residual function, called by the
 * fitting engine, reads the same store and gives one misfit per coordinate. Finite results go back
 * into the record in its own units.
 */
#include "calibration/kr19/kr19_calibrant_fit.h"

#include <algorithm>
#include <cmath>

#include "calibration/beam_centre/ring_fit_engine.h"
#include "calibration/beam_centre/ring_store.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

using namespace talvo;

namespace {

constexpr const char* kKr19CalibrantFitPosition = "Subroutine TVO_KR19_LSQCALIBRANT V0.1";
constexpr double kTwoPi = 6.283185;

// Takes off whole turns, so the sine and cosine hardly change: 7.0 becomes 0.716815.
double within_two_turns(double angle) {
  while (angle > kTwoPi) angle -= kTwoPi;
  while (angle < -kTwoPi) angle += kTwoPi;
  return angle;
}

}  // namespace

void TVO_KR19_LSQCALIBRANT_RESIDUALS(void* record, bool, const DIM_RECORD&, const REGION_RECORD&, const float*,
                                     const uint8_t*, void*, void*, void*, void*, int32_t, const float* p, int32_t,
                                     int32_t, bool, int32_t& stop, float* model, int32_t&) {
  // p must keep the order in which TVO_KR19_LSQCALIBRANT fills it. The record supplies only the
  // column width; the trial geometry comes from p.
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  const double column_width = static_cast<const EXPERIMENT_RECORD*>(record)->x_pixel_size;
  const double offset = p[0];
  const double bx = p[1];
  const double by = p[2];
  const double distance = p[3];
  const double lambda = p[4];
  const double rotation = within_two_turns(p[5]);
  const double tilt = within_two_turns(p[6]);
  const double sr = std::sin(rotation);
  const double cr = std::cos(rotation);
  const double st = std::sin(tilt);
  const double ct = std::cos(tilt);
  std::size_t next = 0;
  const int32_t lines = std::min(store.NUM_RINGS, RING_STORE_MAX_RINGS);
  for (int32_t l = 1; l <= lines; ++l) {
    // Bragg's law gives the cone's half angle 2-theta. Wavelength and d-spacing must share a unit,
    // as only their ratio counts. A ratio above 1, such as 3.0 / (2 * 1.0), makes asin return NaN,
    // which the finite test below catches.
    const double t = std::tan(2.0 * std::asin(lambda / (2.0 * store.RING_DSPACINGS[static_cast<std::size_t>(l - 1)])));
    const double a = t * t * st * st - ct * ct;
    const double b = 2.0 * distance * t * t * st;
    const double k = distance * t;
    for (int32_t i = 1; i <= store.NUM_COORDINATES[static_cast<std::size_t>(l - 1)]; ++i) {
      const std::size_t e = CALIBRATION_RING_COMMON::at(i, l);
      const double r = store.LINE_X_COORDINATES[e] * column_width + offset;
      const double az = store.RING_AZIMUTHS[e];
      const double g = r * std::cos(az) - bx;
      const double h = r * std::sin(az) - by;
      // The point relative to the beam centre is turned so that u runs along the tilt direction
      // and v across it.
      const double u = g * cr + h * sr;
      const double v = -g * sr + h * cr;
      // On the cone, v*v + (u*ct)^2 equals t*t * (distance + u*st)^2; moving the u terms to the
      // left leaves k*k. Without tilt this is the squared radius, so with distance 0.2 and t 0.5 a
      // point at radius 0.101 misses k = 0.1 by 0.001 m.
      const double radicand = v * v - a * u * u - b * u;
      // A point the cone cannot reach, or a wavelength at which the line
      // cannot exist, gets a large finite misfit so the fit moves away.
      double misfit = radicand >= 0.0 ? std::sqrt(radicand) - k : std::sqrt(-radicand) + std::fabs(k);
      if (!std::isfinite(misfit)) misfit = std::hypot(g, h) + std::fabs(distance);
      // Metres become millimetres, so that miss is stored as 1.0. Values are packed line by line:
      // counts of 3, 0 and 2 fill model[0] to model[4].
      model[next++] = static_cast<float>(1000.0 * misfit);
    }
  }
  stop = 0;
}

void TVO_KR19_LSQCALIBRANT(int32_t max_lines, int32_t num_lines, const float* dspacings, bool refine_offset,
                           bool refine_beam, bool refine_distance, bool refine_wavelength, bool refine_tilt,
                           EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (status_bad_on_entry(status, kKr19CalibrantFitPosition)) return;
  if (max_lines < 1) return status_fail(status, TVO_BASE + 1, kKr19CalibrantFitPosition);
  // The d-spacings are copied into the store: no more lines than either holds.
  if (num_lines > max_lines || num_lines > RING_STORE_MAX_RINGS)
    return status_fail(status, TVO_BASE + 5, kKr19CalibrantFitPosition);

  CALIBRATION_RING_COMMON& store = calibration_rings();
  store.NUM_RINGS = std::max(num_lines, 0);
  for (int32_t l = 1; l <= num_lines; ++l) store.RING_DSPACINGS[static_cast<std::size_t>(l - 1)] = dspacings[l - 1];
  const int64_t total = ring_store_total(store, num_lines);
  if (total <= 0) {
    say("ERROR: There are no coordinates to fit !");
    return status_fail(status, TVO_BASE + 9999, kKr19CalibrantFitPosition);
  }
  const int32_t n = static_cast<int32_t>(total);

  // The beam centre is a position in the detector plane: both coordinates
  // count radial pixels of the polar image (its rows are angles), as the
  // cake places it.
  const float px = experiment.x_pixel_size;
  // Beam pixels become metres to match the other lengths: 500 pixels of 1.0e-4 m give 0.05.
  float p[7] = {experiment.detector_offset, experiment.x_beam * px, experiment.y_beam * px,
                experiment.sample_distance, experiment.wavelength, experiment.tilt_plane_rotation,
                experiment.tilt_angle};
  // One flag holds or frees both beam coordinates, and one both tilt angles.
  const bool fixed[7] = {!refine_offset,     !refine_beam, !refine_beam, !refine_distance,
                         !refine_wavelength, !refine_tilt, !refine_tilt};
  // In the order and units of p: 0.001 is 1 mm of offset and 5.0e-13 is 0.005 angstrom.
  const float scales[7] = {0.001f, 1.0e-4f, 1.0e-4f, 0.005f, 5.0e-13f, 0.05f, 0.01f};
  RingFitOutcome outcome;
  ring_store_fit(&experiment, 0, TVO_KR19_LSQCALIBRANT_RESIDUALS, n, 7, fixed, scales, p, 2,
                 "WARNING: Problem fitting the powder pattern", "", outcome, status, kKr19CalibrantFitPosition);
  // A geometry that is not a number is never written into the record.
  if (!all_finite(p, 7)) {
    // An error already set by the fit is kept; the code here is only for a fit that reported none.
    if (status == STATUS_GOOD) status_fail(status, TVO_BASE + 1014, kKr19CalibrantFitPosition);
    return;
  }
  // Brought to within half a turn either way: 4.0 becomes -2.283185.
  float rotation = p[5];
  while (rotation > 3.1415925f) rotation -= 6.283185f;
  while (rotation < -3.1415925f) rotation += 6.283185f;
  // Finite values are stored before the status is tested, so a fit that ends with a bad status
  // still updates the record.
  experiment.detector_offset = p[0];
  experiment.x_beam = p[1] / px;
  experiment.y_beam = p[2] / px;
  experiment.sample_distance = p[3];
  experiment.wavelength = p[4];
  experiment.tilt_plane_rotation = rotation;
  experiment.tilt_angle = p[6];
  if (status != STATUS_GOOD) return;

  const float s = outcome.sum_squares;
  say("INFO: Number of function calls = " + format_i(outcome.calls, 7));
  say("INFO: Number of coordinates = " + format_i(n, 6));
  say("INFO: Sum of squares = " + format_g(s, 14, 5));
  // Also in millimetres: a sum of 4.0 over 400 coordinates gives 0.1.
  say("INFO: RMS residual = " + format_g(std::sqrt(s / static_cast<float>(n)), 14, 5));
}
