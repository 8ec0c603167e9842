// Smooth lines through the points of a curve: a cubic spline with
// tangent-chord gradients, or a piecewise monotonic cubic that keeps a
// horizontal tangent at every local extreme. Each interval between two
// points is one cubic drawn as a polyline.
#pragma once

#include <cstdint>

// The points first to last (indices from 1) of X and Y (arrays of maximum
// points), closed back to the first point when asked, with the given number
// of points per interval. Maximum points below 1 gives 140001; anything but
// first < last <= maximum points with first >= 1 gives 140005. An interval
// whose two points coincide has no direction and is left out.
void GS_CSLINE(int32_t max_points, const float* x, const float* y, int32_t first, int32_t last, bool closed,
               int32_t points, int32_t& status);
void GS_PMLINE(int32_t max_points, const float* x, const float* y, int32_t first, int32_t last, bool closed,
               int32_t points, int32_t& status);

// One interval: the cubic from (x1, y1) to (x2, y2) with the two end
// gradients, drawn as a polyline of n points (2 to 100, else 140009). Two
// coinciding points give 140013. A vertical interval is drawn as x a cubic
// in y; a cubic that cannot be solved is drawn as the straight line.
void GS_SPLINE(float x1, float y1, float g1, float x2, float y2, float g2, int32_t n, int32_t& status);
