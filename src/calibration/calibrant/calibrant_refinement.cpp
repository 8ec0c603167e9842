#include "calibration/calibrant/calibrant_refinement.h"

#include <algorithm>
#include <cmath>

#include "calibration/beam_centre/circle_fit.h"
#include "maths/fitting/fit_stopped.h"
#include "calibration/beam_centre/ring_search.h"
#include "calibration/beam_centre/ring_store.h"
#include "calibration/calibrant/calibrant_fit.h"
#include "calibration/calibrant/cone_geometry.h"
#include "calibration/calibrant/polarisation_fit.h"
#include "calibration/calibrant/tilt_info.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace talvo {

namespace {

constexpr std::string_view kCalibrantRefinementPosition = "Subroutine calibrant_refinement";

// Largest movement of a ring, in pixels, that the last stage may make for
// the stages to count as converged.
constexpr float kConvergedShift = 1.0f;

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
  int32_t fits = 0;         // stages fitted so far
  float last_shift = 0.0f;  // pixels the last fit moved the rings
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

// Largest distance, in pixels, by which a ring moved between the geometry
// that placed its search band and the fitted one, taken at every coordinate
// found on the rings 1 .. m: how far the fit has taken the rings from where
// they were searched.
float ring_shift(const Run& run, const EXPERIMENT_RECORD& before, int32_t m) {
  const CALIBRATION_RING_COMMON& store = calibration_rings();
  const EXPERIMENT_RECORD& after = run.e;
  // The misfit of a point from the ring of d-spacing d under a geometry.
  auto misfit = [](const EXPERIMENT_RECORD& e, double d, double x, double y) {
    const double t = std::tan(2.0 * std::asin(e.wavelength / (2.0 * d)));
    const double rotation = e.tilt_plane_rotation;
    const double tilt = e.tilt_angle;
    return cone_distance(x - static_cast<double>(e.x_beam) * e.x_pixel_size,
                         y - static_cast<double>(e.y_beam) * e.y_pixel_size, e.sample_distance, t, std::sin(rotation),
                         std::cos(rotation), std::sin(tilt), std::cos(tilt));
  };
  double largest = 0.0;
  for (int32_t r = 1; r <= m; ++r) {
    const double d = run.in.dspacings[static_cast<std::size_t>(r - 1)];
    for (int32_t i = 1; i <= store.NUM_COORDINATES[static_cast<std::size_t>(r - 1)]; ++i) {
      const std::size_t k = CALIBRATION_RING_COMMON::at(i, r);
      const double x = store.X_COORDINATES[k];
      const double y = store.Y_COORDINATES[k];
      // A ring that one of the geometries cannot place tells nothing.
      const double moved = std::fabs(misfit(before, d, x, y) - misfit(after, d, x, y));
      if (std::isfinite(moved)) largest = std::max(largest, moved);
    }
  }
  return static_cast<float>(largest / std::min(after.x_pixel_size, after.y_pixel_size));
}

// Fits the geometry to the rings 1 .. m found about the geometry `searched`
// and notes how far the fit moved them.
void fit_geometry(Run& run, int32_t m, const EXPERIMENT_RECORD& searched, int32_t& status) {
  const CALIBRANT_SETTINGS& s = run.in.settings;
  float error = 0.0f;
  TVO_FITCALIBRANT(s.full_info, RING_STORE_MAX_RINGS, m, run.in.dspacings.data(), s.reject_outliers,
                   s.reject_limit, s.refine_beam, s.refine_distance, s.refine_wavelength, s.refine_tilt, run.e, error,
                   status);
  ++run.fits;
  if (status == STATUS_GOOD) run.last_shift = ring_shift(run, searched, m);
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
  const EXPERIMENT_RECORD searched = run.e;
  fit_geometry(run, m, searched, status);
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
  // The first rings are searched as circles about the first ring's centre:
  // the untilted cones of the estimated distance.
  EXPERIMENT_RECORD searched = e;
  searched.tilt_angle = 0.0f;
  fit_geometry(run, m, searched, status);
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

  // The stages have converged when the last fit left every ring within a
  // pixel of where it was searched; otherwise a further stage would search
  // the rings elsewhere and move the geometry again.
  result.last_shift = run.last_shift;
  result.converged = run.last_shift <= kConvergedShift;
  if (!result.converged) {
    const bool more = n >= 5 && !s.extra_iterations;
    say_refinement_stopped(run.fits, "stage",
                           "stage moved the rings by up to " + refinement_number(run.last_shift, 2) + " pixels",
                           more ? "ask for EXTRA ITERATIONS to go on" : "");
  }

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
