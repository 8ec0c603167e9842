// Ring coordinates made with the cone model: points where the cone of
// opening angle 2theta about the beam cuts a tilted detector, written into
// the run's ring store.
#pragma once

#include <cmath>

#include "calibration/beam_centre/ring_store.h"

namespace talvo::test {

struct ConeGeometry {
  double x_c, y_c;     // beam centre on the detector, metres
  double distance;     // metres
  double rotation;     // tilt plane rotation, radians
  double tilt;         // tilt angle, radians
};

// Fills ring r of the store with `count` points on the cone of full opening
// angle two_theta, at detector azimuths (k - 0.5) 2 pi / count about the beam
// centre; intensities 1 and azimuths set.
inline void cone_ring(int32_t r, double two_theta, int32_t count, const ConeGeometry& g) {
  CALIBRATION_RING_COMMON& s = calibration_rings();
  const double t = std::tan(two_theta);
  for (int32_t k = 1; k <= count; ++k) {
    const double alpha = (k - 0.5) * 2.0 * M_PI / count;
    const double cu = std::cos(alpha - g.rotation);
    const double su = std::sin(alpha - g.rotation);
    // Point s (cos alpha, sin alpha): v^2 + (cos^2 tau - t^2 sin^2 tau) u^2
    // - 2 D t^2 sin tau u = (D t)^2, a quadratic in s.
    const double a = su * su + (std::cos(g.tilt) * std::cos(g.tilt) - t * t * std::sin(g.tilt) * std::sin(g.tilt)) *
                                   cu * cu;
    const double b = 2.0 * g.distance * t * t * std::sin(g.tilt) * cu;
    const double c = g.distance * g.distance * t * t;
    const double s_len = (b + std::sqrt(b * b + 4.0 * a * c)) / (2.0 * a);
    const std::size_t e = CALIBRATION_RING_COMMON::at(k, r);
    s.X_COORDINATES[e] = static_cast<float>(g.x_c + s_len * std::cos(alpha));
    s.Y_COORDINATES[e] = static_cast<float>(g.y_c + s_len * std::sin(alpha));
    s.RING_INTENSITIES[e] = 1.0f;
    s.RING_AZIMUTHS[e] = static_cast<float>(alpha);
  }
  s.NUM_COORDINATES[static_cast<std::size_t>(r - 1)] = count;
}

}  // namespace talvo::test
