// The curves of a graph, each in the style of its curve number: the line
// through its points, the markers at the points and the error bars.
//
// A curve set (GS_CURVE_SET) is passed as eleven arguments: maximum points
// (the first dimension of the six value arrays), maximum curves (their
// second dimension and the length of the two index arrays), the number of
// curves, the first and last point of each curve (indices from 1), and the
// X, Y, x errors low, x errors high, y errors low and y errors high arrays,
// stored by columns: column c holds curve c. The error arrays are read only
// while the error-bar flag of their direction is on; callers that draw
// without error bars may pass small arrays.
#pragma once

#include <cstdint>

// Every curve of the set, curve c in the style of curve number
// ((c - 1) mod 40) + 1. Maximum points below 1 gives 140001, maximum curves
// below 1 140002, more curves than maximum curves 140006.
void GS_XYCURVES(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                 const int32_t* last_points, const float* x, const float* y, const float* x_low,
                 const float* x_high, const float* y_low, const float* y_high, int32_t& status);

// One curve of the points first to last of arrays of maximum points, in the
// style of the curve number (1 to 40, else 140017): the line first, then
// the markers, then the error bars. A single point with the line on shows
// its marker. Maximum points below 1 gives 140001; a range outside 1 to
// maximum points 140005.
void GS_XYCURVE(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y,
                const float* x_low, const float* x_high, const float* y_low, const float* y_high, int32_t curve,
                int32_t& status);

// Error bars of the points first to last: with both directions on, a kite
// (type 1) or a rectangle (type 2) through the ends of the bars, nothing for
// other types but 0; otherwise (type 0, or one direction on) a line across
// each point in every direction that is on. The errors are distances from
// the point, used with their signs. Maximum points below 1 gives 140001; a
// range outside 1 to maximum points 140005.
void GS_XYERRORBARS(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y,
                    const float* x_low, const float* x_high, const float* y_low, const float* y_high, bool x_on,
                    bool y_on, int32_t type, int32_t& status);
