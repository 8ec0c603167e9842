// The unit of the displayed data region's y. A graph of values too wide for
// single precision is drawn in units of a power of ten of them, so its
// displayed data region, and every position on its page, holds y in those
// units. The graph sets the value of one unit after its region; clicks on
// the page are given out as data values (gs_data_y), and what is drawn at
// data values over the page is placed through gs_world_y. Every other page
// has a unit of 1, where both leave values as they are.
#pragma once

#include <cstdint>

namespace talvo {

void gs_set_dddr_y_unit(double unit);

// A y on the displayed region as a data value, held within the largest
// value; a data value as a y on the region.
float gs_data_y(float world);
float gs_world_y(float data);

// A polyline of n data points drawn over the page.
void gs_data_polyline(int32_t n, const float* x, const float* y, int32_t& status);

}  // namespace talvo
