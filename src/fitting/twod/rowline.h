// A row-line: a row of polar Gaussian spots placed by the detector geometry,
// and the detector position of a direction seen from the sample.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Position (pixels) on a flat detector normal to the beam at `distance`
// (metres) of the direction turned by angle 1 across and angle 2 along the
// unit vector (ux, uy) from the centre. Statuses 110021 (distance or X pixel
// size not positive, angle 1 beyond pi/2) and 110022 (Y pixel size not
// positive, angle 2 beyond pi/2).
void TVO_CAL_PROJECTION(float distance, float x_pixel_size, float y_pixel_size, float x_centre, float y_centre,
                        float ux, float uy, float angle1, float angle2, float& x, float& y, int32_t& status);

// Adds the primary and the reflected line of orders `lowest` to `highest`
// into the region of `array`. `intensities` holds the orders -max_order to
// max_order (order o at o + max_order). Angles and the spacing and offset
// are in radians seen from the sample; the radial width in data units.
// Statuses 110001, 110005, 110013 (order checks), the region check's class
// plus 110000, and those of the projection and the polar Gaussian.
void TVO_ROWLINE(const talvo::EXPERIMENT_RECORD& experiment, const talvo::DIM_RECORD& dim,
                 const talvo::REGION_RECORD& region, int32_t mode, int32_t max_order, int32_t lowest, int32_t highest,
                 float x_symmetry, float y_symmetry, float x_centre, float y_centre, float rotation, float spacing,
                 float offset, float ratio, float radial_sigma, float angular_sigma, const float* intensities,
                 const float* x_axis, const float* y_axis, float* array, int32_t& status);

namespace talvo {

// Unit vector from the symmetry centre to the row-line centre in metres on
// the detector, and the angle a0 at which the row-line centre is seen.
// A row-line centre on the symmetry centre has no direction: the unit
// vector is then taken along +y so that the spots stay defined.
struct RowlineAxis {
  float ux = 0.0f;
  float uy = 1.0f;
  float a0 = 0.0f;
};
RowlineAxis rowline_axis(const EXPERIMENT_RECORD& experiment, float x_symmetry, float y_symmetry, float x_centre,
                         float y_centre);

}  // namespace talvo
