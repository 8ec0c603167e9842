// The powder cone cut by a tilted detector: the distance of a detector point
// from the ring, and the standard range of the tilt angles. Shared by the
// outlier rejection and the geometry fits.
#pragma once

namespace talvo {

// Single-precision angle constants of the calibration fits.
inline constexpr float CAL_PI = 3.1415925f;
inline constexpr float CAL_TWO_PI = 6.283185f;
inline constexpr float CAL_HALF_PI = 1.5707963f;

// Distance (in the unit of the lengths) by which the point (dx, dy) from the
// beam centre lies outside the cone with tan 2theta = t, on a detector at
// distance D whose tilt plane is rotated by rotation and tilted by tilt:
//   sqrt(v^2 + (cos^2 tilt - t^2 sin^2 tilt) u^2 - 2 D t^2 sin tilt u) - D t
// with (u, v) the point in the tilt frame. Zero on the ring. Where the
// expression under the root is negative (a point far from the cone under the
// present geometry) the result is the large, finite D t + sqrt(|radicand|),
// so a fit sees a big misfit instead of a value that is not a number.
double cone_distance(double dx, double dy, double distance, double t, double sin_rotation, double cos_rotation,
                     double sin_tilt, double cos_tilt);

// Brings the rotation of the tilt plane into 0 .. pi: first into -pi .. pi,
// then a negative rotation becomes rotation + pi with the tilt negated, which
// describes the same detector plane.
void normalise_tilt(float& rotation, float& tilt);

}  // namespace talvo
