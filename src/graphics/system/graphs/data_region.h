// The displayed data region of a graph: limits taken from the data where
// the store asks for them, and the data window of the graph.
#pragma once

#include <cstdint>

// For a curve set (see curves.h): every automatic limit of the displayed
// data region becomes the extreme of the data (with their error bars when
// the flag of the direction is on), widened by 5 % of the range on each
// side. An empty range is opened at its automatic ends by 0.01 times the
// power of ten of its value (0.01 at zero); a range narrower than a hundred
// single-precision steps at its largest magnitude is widened to that about
// its automatic ends, and one too narrow or too wide for the transformations
// is held as pg_hold_drawable_range holds it. Limits in the wrong order are
// mended with a warning. Then every region, the user's limits too, is held
// as an image's display range (equal limits widened) and so that the page
// round it, as wide and high again on each side, lies within single
// precision (pg_hold_page_range). The data window and the clipping window are set to
// the region. Maximum points or maximum curves below 1 gives 140001, a
// number of curves outside 0 to maximum curves 140014, a curve outside its
// arrays 140005.
void GS_CAL_DDR(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                const int32_t* last_points, const float* x, const float* y, const float* x_low,
                const float* x_high, const float* y_low, const float* y_high, int32_t& status);

namespace talvo {

// True when the first and last point of every one of the curves lie inside
// arrays of maximum points (1 <= first <= last <= maximum points). Every
// curve is examined.
bool gs_curves_ok(int32_t max_points, int32_t num_curves, const int32_t* first_points, const int32_t* last_points);

// The value of one unit of data drawn from lo to hi with `below` times
// their range of page under them and `above` times it over them: 1 where
// that page stays within single precision in values (pg_hold_page_range),
// else the power of ten of the larger limit's magnitude, so that the data
// drawn in those units keep their whole range. Graphs, 3-D line plots and
// colour bars take their units from here.
double gs_page_unit(float lo, float hi, double below, double above);

// A value in units of `unit` (left as it is where the unit is 1).
float gs_in_units(float value, double unit);

// The value of one unit of the y data of a graph of the curve set (y in
// values, with its error bars when `errors`): 1 where the y limits
// GS_CAL_DDR would give (automatic or the stored ones, held as an image's
// display range) and the page round them, as high again on each side, stay
// within single precision, else the power of ten of the larger limit's
// magnitude, so that the graph drawn in those units keeps its whole range.
double gs_graph_y_unit(int32_t max_points, int32_t num_curves, const int32_t* first_points,
                       const int32_t* last_points, const float* y, const float* y_low, const float* y_high,
                       bool errors, int32_t& status);

}  // namespace talvo
