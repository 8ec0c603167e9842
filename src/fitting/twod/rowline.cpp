/*
 * Places the spots of a row-line on a flat detector and draws them as polar Gaussians. The
 * direction from the symmetry centre to the row-line centre is worked out once; each order is then
 * turned into two angles, projected to a pixel position and added to the array. The same
 * projection serves the primary line and its mirror image, which differ only in the sign of the
 * angle across and in weight.
 */
#include "fitting/twod/rowline.h"

#include <cmath>

#include "dialogue/status.h"
#include "maths/fitting/profiles_2d.h"

namespace {
constexpr float kHalfPi = 1.5707963f;
constexpr float kRowlineCutOff = 4.0f;
}  // namespace

void TVO_CAL_PROJECTION(float distance, float x_pixel_size, float y_pixel_size, float x_centre, float y_centre,
                        float ux, float uy, float angle1, float angle2, float& x, float& y, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_CAL_PROJECTION V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (distance <= 0.0f || x_pixel_size <= 0.0f) return talvo::status_fail(status, talvo::TVO_BASE + 21, kPosition);
  if (y_pixel_size <= 0.0f) return talvo::status_fail(status, talvo::TVO_BASE + 22, kPosition);
  if (angle1 < -kHalfPi || angle1 > kHalfPi) return talvo::status_fail(status, talvo::TVO_BASE + 21, kPosition);
  if (angle2 < -kHalfPi || angle2 > kHalfPi) return talvo::status_fail(status, talvo::TVO_BASE + 22, kPosition);
  // b runs along the unit vector and a across it, in metres on the detector.
  const float a = -distance * std::tan(angle1);
  // The cosine allows for the longer path to a point already turned sideways by angle 1. At 1 m,
  // with angle 1 zero and angle 2 at 0.1, b is 0.1003 m, or 1003 pixels of 0.0001 m.
  const float b = distance * std::tan(angle2) / std::cos(angle1);
  // The across direction is (uy, -ux), at right angles to the unit vector. Each axis is divided by
  // its own pixel size, so pixels need not be square.
  x = x_centre + (a * uy + b * ux) / x_pixel_size;
  y = y_centre + (b * uy - a * ux) / y_pixel_size;
}

namespace talvo {

RowlineAxis rowline_axis(const EXPERIMENT_RECORD& experiment, float x_symmetry, float y_symmetry, float x_centre,
                         float y_centre) {
  // Offsets are taken in metres before the length, since direction and angle would be skewed by
  // unequal pixel sizes.
  const float dx = (x_centre - x_symmetry) * experiment.x_pixel_size;
  const float dy = (y_centre - y_symmetry) * experiment.y_pixel_size;
  const float length = std::sqrt(dx * dx + dy * dy);
  RowlineAxis axis;
  if (length > 0.0f) {
    axis.ux = dx / length;
    axis.uy = dy / length;
  }
  // A centre 0.1 m out at a distance of 1 m is seen at 0.0997 radians.
  axis.a0 = experiment.sample_distance > 0.0f ? std::atan(length / experiment.sample_distance) : 0.0f;
  return axis;
}

}  // namespace talvo

void TVO_ROWLINE(const talvo::EXPERIMENT_RECORD& experiment, const talvo::DIM_RECORD& dim,
                 const talvo::REGION_RECORD& region, int32_t mode, int32_t max_order, int32_t lowest, int32_t highest,
                 float x_symmetry, float y_symmetry, float x_centre, float y_centre, float rotation, float spacing,
                 float offset, float ratio, float radial_sigma, float angular_sigma, const float* intensities,
                 const float* x_axis, const float* y_axis, float* array, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine TVO_ROWLINE V0.1";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  IO_REGION_CHECK(dim, region, status);
  if (status != talvo::STATUS_GOOD) return talvo::status_fail(status, talvo::TVO_BASE + status, kPosition);
  // Keeps o + max_order within 0 to 2 * max_order: with max_order 10, order -10 reads element 0
  // and order 10 element 20. The caller's array must have that length.
  if (max_order < std::abs(lowest) || max_order < std::abs(highest))
    return talvo::status_fail(status, talvo::TVO_BASE + 5, kPosition);
  if (max_order < 1) return talvo::status_fail(status, talvo::TVO_BASE + 1, kPosition);
  if (lowest > highest) return talvo::status_fail(status, talvo::TVO_BASE + 13, kPosition);

  const talvo::RowlineAxis axis = talvo::rowline_axis(experiment, x_symmetry, y_symmetry, x_centre, y_centre);
  const float c = std::cos(rotation);
  const float s = std::sin(rotation);
  // The primary line, then its reflection about the radial line through the
  // row-line centre, whose spots are weighted by the intensity ratio.
  for (int32_t line = 0; line < 2; ++line) {
    const float sign = line == 0 ? 1.0f : -1.0f;
    const float weight = line == 0 ? 1.0f : ratio;
    for (int32_t o = lowest; o <= highest; ++o) {
      // Order 0 lies at -offset, not at the centre. With spacing 0.02 and offset 0.01, order 1 is
      // at -0.03 and order -1 at +0.01.
      const float t = -(static_cast<float>(o) * spacing + offset);
      float x = 0.0f;
      float y = 0.0f;
      TVO_CAL_PROJECTION(experiment.sample_distance, experiment.x_pixel_size, experiment.y_pixel_size, x_symmetry,
                         y_symmetry, axis.ux, axis.uy, sign * c * t, s * t + axis.a0, x, y, status);
      MA_2DPOLARGAU(dim, region, x_axis, y_axis, intensities[o + max_order] * weight, x, y, x_symmetry, y_symmetry,
                    radial_sigma, angular_sigma, kRowlineCutOff, mode, array, status);
      // Stops at the first failing spot; those added before it remain in the array.
      if (status != talvo::STATUS_GOOD) return;
    }
  }
}
