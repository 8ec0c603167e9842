// Markers at the points of a curve, in the marker style of its curve
// number: a device dot (type 1) or a shape of lines and areas (types 2 to
// 13) that keeps its page size on any data range.
#pragma once

#include <cstdint>

// The points first to last (indices from 1) of X and Y (arrays of maximum
// points). Maximum points below 1 gives 140001; a last point before the
// first draws nothing; a range outside 1 to maximum points gives 140005.
// A curve number outside 1 to 40 gives 140017.
void GS_MARKERS(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y, int32_t curve,
                int32_t& status);

// One marker at (x, y).
void GS_MARKER(float x, float y, int32_t curve, int32_t& status);
