// KR19 test geometry: a polar image's calibrant lines placed by a known
// geometry, for the line search, the fit and the calibration sequence.
#pragma once

#include <cmath>

#include "dialogue/experiment_record.h"

namespace talvo::test {

constexpr float KR19_PI = 3.1415925f;

inline EXPERIMENT_RECORD kr19_geometry() {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 2.0f * KR19_PI / 360.0f;
  e.sample_distance = 0.2f;
  e.wavelength = 0.5e-10f;
  e.detector_offset = 0.01f;  // 100 columns from the rotation axis
  return e;
}

// The d-spacing whose line lies at column position x (untilted, beam on
// the rotation axis).
inline float dspacing_at(const EXPERIMENT_RECORD& e, double x) {
  const double radius = x * e.x_pixel_size + e.detector_offset;
  const double two_theta = std::atan2(radius, static_cast<double>(e.sample_distance));
  return static_cast<float>(e.wavelength / (2.0 * std::sin(two_theta / 2.0)));
}

// The column position at azimuth a of the line of d-spacing d for a
// geometry with beam offset and tilt, solved by bisection on the model's
// cone equation.
inline double column_on_cone(const EXPERIMENT_RECORD& e, double bx, double by, double d, double a) {
  const double t = std::tan(2.0 * std::asin(e.wavelength / (2.0 * d)));
  const double sr = std::sin(e.tilt_plane_rotation), cr = std::cos(e.tilt_plane_rotation);
  const double st = std::sin(e.tilt_angle), ct = std::cos(e.tilt_angle);
  const auto misfit = [&](double x) {
    const double r = x * e.x_pixel_size + e.detector_offset;
    const double g = r * std::cos(a) - bx, h = r * std::sin(a) - by;
    const double u = g * cr + h * sr, v = -g * sr + h * cr;
    return std::sqrt(v * v + u * u * ct * ct) - t * (e.sample_distance + u * st);
  };
  double lo = 0.0, hi = 1000.0;
  for (int i = 0; i < 100; ++i) {
    const double mid = 0.5 * (lo + hi);
    (misfit(mid) < 0.0 ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

}  // namespace talvo::test
