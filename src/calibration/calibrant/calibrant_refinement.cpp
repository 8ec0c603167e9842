#include "calibration/calibrant/calibrant_refinement.h"

#include <algorithm>
#include <cmath>

#include "calibration/beam_centre/circle_fit.h"
#include "calibration/beam_centre/ring_search.h"
#include "calibration/beam_centre/ring_store.h"
#include "calibration/calibrant/calibrant_fit.h"
#include "calibration/calibrant/polarisation_fit.h"
#include "calibration/calibrant/tilt_info.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace talvo {

namespace {

constexpr std::string_view kCalibrantRefinementPosition = "Subroutine calibrant_refinement";

// Radius of the ring of d-spacing d on an untilted detector at distance D.
float ring_radius(float lambda, float d, float distance) {
  return std::tan(2.0f * std::asin(lambda / (2.0f * d))) * distance;
}

// A circle (3 or 4 points) or an ellipse (5 or more) through the points.
void fit_shape(int32_t max, int32_t n, const float* x, const float* y, RingShape& s, int32_t& status) {
  if (n < 5) {
    float r = 0.0f;
    TVO_LSQCIRCLE(max, n, x, y, s.x_centre, s.y_centre, r, s.error, status);
    s.radius1 = s.radius2 = r;
    s.angle = 0.0f;
  } else {
    TVO_LSQELLIPSE(max, n, x, y, s.x_centre, s.y_centre, s.radius1, s.radius2, s.angle, s.error, status);
  }
}

RingShape circle(float x_centre, float y_centre, float radius) {
  RingShape s;
  s.x_centre = x_centre;
  s.y_centre = y_centre;
  s.radius1 = s.radius2 = radius;
  return s;
}

// What every stage works with.
struct Run {
  const CalibrantInput& in;
  CalibrantDisplay& display;
  EXPERIMENT_RECORD& e;
  float w = 0.0f;  // half width of the search band, metres
};

void find_calibrant_rings(const Run& run, int32_t m, int32_t& status) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  TVO_FINDRINGS(run.in.settings.full_info, *run.in.data, run.e, RING_STORE_MAX_RINGS, m, store.RING_RADII.data(),
                run.w, run.in.settings.sections, false, RING_STORE_MAX_COORDINATES, store.NUM_COORDINATES.data(),
                store.X_COORDINATES.data(), store.Y_COORDINATES.data(), store.RING_INTENSITIES.data(),
                store.RING_AZIMUTHS.data(), status);
}

void find_cone_rings(const Run& run, int32_t m, bool intensities, int32_t& status) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  TVO_FINDCONERINGS(run.in.settings.full_info, *run.in.data, run.e, RING_STORE_MAX_RINGS, m,
                    store.RING_RADII.data(), run.in.dspacings.data(), run.w, run.in.settings.sections, intensities,
                    RING_STORE_MAX_COORDINATES, store.NUM_COORDINATES.data(), store.X_COORDINATES.data(),
                    store.Y_COORDINATES.data(), store.RING_INTENSITIES.data(), store.RING_AZIMUTHS.data(), status);
}

void fit_geometry(const Run& run, int32_t m, int32_t& status) {
  const CALIBRANT_SETTINGS& s = run.in.settings;
  float error = 0.0f;
  TVO_FITCALIBRANT(s.full_info, RING_STORE_MAX_RINGS, m, run.in.dspacings.data(), s.reject_outliers,
                   s.reject_limit, s.refine_beam, s.refine_distance, s.refine_wavelength, s.refine_tilt, run.e, error,
                   status);
}

// Rings 1 .. m placed by the record's geometry about its beam centre.
void predicted_rings(const Run& run, int32_t m, bool with_band, int32_t& status) {
  CALIBRATION_RING_COMMON& store = calibration_rings();
  const EXPERIMENT_RECORD& e = run.e;
  for (int32_t i = 1; i <= m; ++i) {
    const float r = ring_radius(e.wavelength, run.in.dspacings[static_cast<std::size_t>(i - 1)], e.sample_distance);
    store.RING_RADII[static_cast<std::size_t>(i - 1)] = r;
    run.display.ring(e, circle(e.x_beam * e.x_pixel_size, e.y_beam * e.y_pixel_size, r), run.w, with_band, status);
  }
}

// The rings 1 .. m of the store searched and marked, then the geometry
// fitted; each ring's band follows the ring that the record's geometry
// predicts, so that a tilted detector's far rings are found whole.
void stage(Run& run, int32_t m, int32_t& status) {
  predicted_rings(run, m, false, status);
  run.display.update(status);
  find_cone_rings(run, m, false, status);
  run.display.coordinates(run.e, m, status);
  fit_geometry(run, m, status);
}

// The first ring found about the clicked shape; false when no distance
// near the starting one follows from it.
bool first_ring(Run& run, RingShape& shape, float& distance, int32_t& status) {
  const CALIBRANT_SETTINGS& s = run.in.settings;
  EXPERIMENT_RECORD& e = run.e;
  CALIBRATION_RING_COMMON& store = calibration_rings();
  store.RING_RADII[0] = (shape.radius1 + shape.radius2) * 0.5f;
  run.display.ring(e, shape, run.w, true, status);
  run.display.working("CALCULATING COORDINATES ON INNER RING", status);
  run.display.update(status);
  // The search runs about the record's centre: the clicked one when the
  // beam is refined.
  find_calibrant_rings(run, 1, status);
  if (status != STATUS_GOOD) return true;
  const int32_t found = store.NUM_COORDINATES[0];
  if (s.full_info) IO_WRITE("INFO: Number of acceptable coordinates on ring = " + format_i(found, 3), status);
  run.display.coordinates(e, 1, status);
  if (s.full_info) IO_WRITE("INFO: Fitting ellipse to centre of gravity coordinates", status);
  if (found < 3) {
    IO_WRITE("WARNING: No coordinates found on ring", status);
  } else {
    // Three or four points take the circle, as the clicks do: the ellipse
    // needs five.
    fit_shape(RING_STORE_MAX_COORDINATES, found, store.X_COORDINATES.data(), store.Y_COORDINATES.data(), shape,
              status);
    if (s.full_info)
      TVO_TILTINFO(e.x_pixel_size, e.y_pixel_size, found, shape.x_centre, shape.y_centre, shape.radius1,
                   shape.radius2, shape.angle, shape.error, status);
  }
  if (status != STATUS_GOOD) return true;

  // The distance from the first ring. A wavelength too long for the first
  // d-spacing gives no angle at all: that is as implausible as a distance
  // far from the one entered.
  const float d1 = run.in.dspacings[0];
  const float start_distance = run.in.start.sample_distance;
  const float inner = std::min(shape.radius1, shape.radius2);
  distance = inner / std::tan(2.0f * std::asin(e.wavelength / (2.0f * d1)));
  if (s.full_info && std::isfinite(distance))
    IO_WRITE("INFO: Estimated sample to detector distance = " + format_f(distance * 1000.0f, 12, 3) + " mm", status);
  const float ratio = distance / start_distance;
  if (!std::isfinite(ratio) || !(e.wavelength < 2.0f * d1) || ratio < 0.8f || ratio > 1.2f) return false;

  run.display.working("WORKING!", status);
  if (!s.refine_distance) {
    distance = start_distance;
    if (s.refine_wavelength) {
      e.wavelength = 2.0f * d1 * std::sin(std::atan2(inner, start_distance) / 2.0f);
      IO_WRITE("INFO: Initial wavelength, based on fixed distance = " + format_f(e.wavelength * 1.0e10f, 8, 5) +
                   " Angstroms",
               status);
    }
  }
  return true;
}

}  // namespace

void calibrant_refinement(const CalibrantInput& input, CalibrantDisplay& display, CalibrantResult& result,
                          int32_t& status) {
  result = CalibrantResult{};
  result.experiment = input.start;
  if (status_bad_on_entry(status, kCalibrantRefinementPosition)) return;
  const CALIBRANT_SETTINGS& s = input.settings;
  const int32_t n = static_cast<int32_t>(input.dspacings.size());
  const int32_t clicks = static_cast<int32_t>(std::min(input.x.size(), input.y.size()));
  if (input.data == nullptr || n < 1 || clicks < 3)
    return status_fail(status, TVO_BASE + 1, kCalibrantRefinementPosition);
  EXPERIMENT_RECORD& e = result.experiment;
  const float px = e.x_pixel_size;
  const float py = e.y_pixel_size;

  // The shape through the positions, in metres.
  std::vector<float> cx(input.x.begin(), input.x.begin() + clicks);
  std::vector<float> cy(input.y.begin(), input.y.begin() + clicks);
  for (int32_t i = 0; i < clicks; ++i) {
    cx[static_cast<std::size_t>(i)] *= px;
    cy[static_cast<std::size_t>(i)] *= py;
  }
  RingShape& shape = result.clicked;
  fit_shape(clicks, clicks, cx.data(), cy.data(), shape, status);
  if (status != STATUS_GOOD) return;
  if (s.refine_beam) {
    e.x_beam = shape.x_centre / px;
    e.y_beam = shape.y_centre / py;
  }
  display.clicked_shape(shape, clicks, e, status);

  // The first ring: the band about the clicked shape.
  Run run{input, display, e, std::max(shape.radius1, shape.radius2) * 0.125f};
  if (input.close_rings) run.w *= 0.5f;
  RingShape ring1 = shape;
  float distance = 0.0f;
  if (!first_ring(run, ring1, distance, status)) {
    result.outcome = CalibrantOutcome::POOR_START;
    return;
  }
  if (status != STATUS_GOOD) return;

  // First stage: up to four rings about the first ring's centre.
  CALIBRATION_RING_COMMON& store = calibration_rings();
  int32_t m = std::min(n, 4);
  for (int32_t i = 2; i <= m; ++i) {
    const float r = ring_radius(e.wavelength, input.dspacings[static_cast<std::size_t>(i - 1)], distance);
    store.RING_RADII[static_cast<std::size_t>(i - 1)] = r;
    display.ring(e, circle(ring1.x_centre, ring1.y_centre, r), run.w, true, status);
  }
  e.x_beam = ring1.x_centre / px;
  e.y_beam = ring1.y_centre / py;
  find_calibrant_rings(run, m, status);
  display.coordinates(e, m, status);
  e.sample_distance = distance;
  fit_geometry(run, m, status);
  result.rings = m;
  if (status != STATUS_GOOD) return;
  if (s.full_info || n <= 4) display.refined(e, false, status);
  display.redraw(e, m, status);
  run.w *= 0.5f;
  if (status != STATUS_GOOD) return;

  // Further stages on the refined geometry.
  if (n >= 5) {
    if (s.extra_iterations) {
      stage(run, std::min(n, 7), status);
      stage(run, std::min(n, 11), status);
    }
    m = std::min(n, 15);
    result.rings = m;
    stage(run, m, status);
    if (status != STATUS_GOOD) return;
    display.refined(e, true, status);
    display.redraw(e, m, status);
  }
  if (status != STATUS_GOOD) return;

  // The rings of the last stage as the refined geometry places them.
  predicted_rings(run, m, true, status);
  display.update(status);

  if (s.refine_polarisation && status == STATUS_GOOD) {
    display.working("CALCULATING INTEGRATED INTENSITES", status);
    display.update(status);
    find_cone_rings(run, m, true, status);
    TVO_LSQPOLARISATION(e.sample_distance, RING_STORE_MAX_RINGS, m, RING_STORE_MAX_COORDINATES, e.polarisation,
                        status);
    result.polarisation_refined = true;
  }
}

}  // namespace talvo
