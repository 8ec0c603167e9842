// The normalisation transformation (data window onto viewport), coordinate
// conversions, page extents and clipping.
#pragma once

#include <cstdint>

// The axes of a data window on the page and on the devices, in double
// precision (pg_page_axis, pg_device_axis).
#include "graphics/lowlevel/window/device_axis.h"

void PG_DATAWINDOW(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void PG_VIEWPORT(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void PG_INQ_DATAWINDOW(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
void PG_INQ_VIEWPORT(float& x_min, float& y_min, float& x_max, float& y_max, int32_t& status);
float PG_WC2PC(bool x_axis, float world, int32_t& status);
float PG_PC2WC(bool x_axis, float page, int32_t& status);
void PG_UNITYTRANSFORM(bool unity, int32_t& status);
void PG_INQ_SCALING(float& x_scale, float& y_scale, int32_t& status);
void PG_INQ_MAXPC(int32_t id, float& x_max, float& y_max, int32_t& status);
void PG_CLIPWINDOW(float x_min, float y_min, float x_max, float y_max, int32_t& status);
void PG_CLIP(bool clip, int32_t& status);

namespace talvo {

// A page coordinate on one axis mapped back into the data window.
float pg_to_world(float page, float w_min, float w_max, float v_min, float v_max);

// Recomputes the world-to-raster transform from the current data window,
// viewport and raster scale.
void pg_raster_transform();

// Opens ordered linear limits narrower than 1E-36 (only values below about
// 1E-29 lie so close together) to 2E-36 about their centre, so that the
// single-precision transformations can scale them; true when it did.
bool pg_open_narrow_range(float& low, float& high);

// Holds ordered linear limits within what the single-precision
// transformations onto a page and its devices can scale: a range narrower
// than 1E-36 (only values below about 1E-29 lie so close together) is
// opened to 2E-36 about its centre, one wider than the largest value is
// held within half of it on each side of zero. Other ranges are left as
// they are.
void pg_hold_drawable_range(float& low, float& high);

// Holds ordered linear limits so that what a display draws round them
// stays within single precision: `below` times the range under the lower
// limit and `above` times it over the upper one are finite. A range too
// wide for that is narrowed about its centre to the widest that leaves the
// room; one that lies too near the largest or lowest value is moved in,
// its width kept. Other ranges are left as they are.
void pg_hold_page_range(float& low, float& high, double below, double above);

}  // namespace talvo
