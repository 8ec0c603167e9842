/*
 * Reduces a detector point to one signed misfit from a tilted powder ring, and folds the two tilt
 * angles into an equivalent pair in the standard range.
 */
#include "calibration/calibrant/cone_geometry.h"

#include <cmath>

namespace talvo {

double cone_distance(double dx, double dy, double distance, double t, double sin_rotation, double cos_rotation,
                     double sin_tilt, double cos_tilt) {
  // With rotation and tilt both zero, u is dx and v is dy, and the result is the plain radius less
  // D t.
  const double u = dx * cos_rotation + dy * sin_rotation;
  const double v = -dx * sin_rotation + dy * cos_rotation;
  const double t2 = t * t;
  const double radicand =
      v * v + (cos_tilt * cos_tilt - t2 * sin_tilt * sin_tilt) * u * u - 2.0 * distance * t2 * sin_tilt * u;
  if (radicand < 0.0) return distance * t + std::sqrt(-radicand);
  return std::sqrt(radicand) - distance * t;
}

void normalise_tilt(float& rotation, float& tilt) {
  if (!std::isfinite(rotation)) return;
  // A far-out value is first reduced in one step, so the loops stay short.
  if (std::fabs(rotation) > 64.0f * CAL_TWO_PI) rotation = std::fmod(rotation, CAL_TWO_PI);
  while (rotation > CAL_PI) rotation -= CAL_TWO_PI;
  while (rotation <= -CAL_PI) rotation += CAL_TWO_PI;
  // A half turn flips the sign of u and the negated tilt flips its sine, so their product is
  // unchanged.
  if (rotation < 0.0f) {
    rotation += CAL_PI;
    tilt = -tilt;
  }
}

}  // namespace talvo
