// Drawing in three dimensions: points (x, y, z) of data space projected in
// perspective through the stored 3-D view onto the world coordinates of the
// low-level graphics, and the primitives built on that projection.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "dialogue/records.h"

// A polyline of 2 to 200 points (140017 below, 140009 above).
void GS_3POLYLINE(int32_t n, const float* x, const float* y, const float* z, int32_t& status);
// A polygon of 2 to 20 points filled in the current fill colour (140017
// below, 140009 above).
void GS_3FILLAREA(int32_t n, const float* x, const float* y, const float* z, int32_t& status);
void GS_3LINE(float x1, float y1, float z1, float x2, float y2, float z2, int32_t& status);
// A text at the projected point in the current text style.
void GS_3TEXT(float x, float y, float z, std::string_view text, int32_t& status);
// The image's region of interest on the parallelogram with corner B and its
// neighbours A and C (the fourth corner A - B + C): the region's first
// column and row at A, its last column at C. The display range is widened
// where it could not be drawn (equal limits, a logarithmic range that is not
// positive). Drawn only in raster mode.
void GS_3DRMCELLARRAY(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz,
                      const talvo::IMAGE_RECORD& image, float minimum, float maximum, int32_t masked_colour,
                      int32_t& status);

namespace talvo {

// The world point of a data point in the stored view; false when the point
// lies at or behind the eye, where it has no picture.
bool gs_project_3d(float x, float y, float z, float& world_x, float& world_y);

// The display range that GS_3DRMCELLARRAY draws with: the range an image
// display colours by (pg_adjust_display_range).
void gs_widen_3d_range(bool log_scaling, float& minimum, float& maximum);

}  // namespace talvo
