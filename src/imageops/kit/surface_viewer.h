// The interactive 3-D surface view of the region of interest: turning,
// tilting, zooming, shifting and stretching it from a menu, linear or
// logarithmic intensity, a fast coarse mode, the drawing style and prints.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "dialogue/records.h"

// Writes "3-d surface" into print_type whenever it draws. The angles and
// the mode last for the run.
void TVO_3DSURFACE(std::string& print_type, talvo::IMAGE_RECORD& data, int32_t& status);

// The style menu of the surface: lines, filling, axes, projected images
// above and below, and the resolution and colour levels (applied only in
// the normal mode).
void TVO_3DSTYLE(bool normal_mode, talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// The view of one call of the viewer and the steps its items make.
struct surface_view {
  float x_shift = 0.0f, y_shift = 0.0f, z_shift = 0.0f;
  float half_width = 1.0f;
  float z_scale = 1.0f;
};

// Longitude steps of 10 degrees that stay within 0 to 2 pi; elevation
// steps held to -90 to 90 degrees.
float turned_longitude(float longitude, int32_t steps);
float tilted_elevation(float elevation, int32_t steps);

// The Z scale for a display range, linear or logarithmic (minimum at least
// 0.1 and maximum at least 1.0 before the logarithm).
float linear_base_scale(float half_width, float minimum, float maximum);
float log_base_scale(float half_width, float minimum, float maximum);

// The half width of the square projection window in which the plate from
// (plate[0], plate[1]) to (plate[2], plate[3]) with heights from 0 to top,
// shifted as the view shifts it and seen from the longitude and elevation,
// stands whole with a margin of a twentieth of the window on every side and
// clear of the part room_top of the window's height at its top (where the
// title stands).
float fitted_half_width(const surface_view& v, const std::array<float, 4>& plate, float top, float longitude,
                        float elevation, float room_top);

}  // namespace talvo
