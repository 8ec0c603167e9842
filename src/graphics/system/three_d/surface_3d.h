// The three-dimensional surface plot: the region of interest of an image as
// a landscape of its pixel values over the x-y plane of its axis values,
// seen in perspective through the stored 3-D view and drawn back to front
// into the memory raster, so that nearer cells hide farther ones.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// The whole plot in the view's data window and the graph page position, with
// the image title when the title style draws titles.
void GS_3DSURFACE(const talvo::IMAGE_RECORD& image, int32_t& status);

// The plot in the current data window and viewport. The azimuth and
// elevation (radians) choose the drawing order and which walls, edges and
// axes are drawn; the projection itself uses the stored view.
void GS_3SURFACE(float azimuth, float elevation, float height_scale, const talvo::IMAGE_RECORD& image,
                 int32_t& status);

namespace talvo {

// The azimuth in degrees, 0 to below 360, as the surface orders its drawing.
float gs_surface_degrees(float azimuth);

// The height scale at which the surface of an image whose range is minimum
// to maximum reaches `reach` high: reach over the range (over its decades
// from 0.1 and 1 up on a logarithmic scale, or, for data wholly below
// about 1E-37, over the decades the surface shows), one unit of a flat
// range. A
// linear range beyond what single precision can scale so (wider than the
// largest value, or so narrow that the scale would not be finite) is held
// first as the surface holds it.
float gs_surface_base_scale(bool log_z, float reach, float minimum, float maximum);

// The part of a triangle whose z lies within lo..hi: 0, or 3 to 5 points.
int gs_clip_band(const float* x, const float* y, const float* z, float lo, float hi, float* out_x, float* out_y,
                 float* out_z);

}  // namespace talvo
