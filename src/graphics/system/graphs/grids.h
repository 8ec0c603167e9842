// Coarse and fine grid lines across the data region of a graph, at the
// large and small tick positions of its axes, linear or logarithmic.
#pragma once

#include <cstdint>

// The grids the grid flags ask for over the data region of the graph drawn
// last; a fine grid only together with the coarse grid of its direction.
// Automatic large ticks are computed and stored as the frame does.
void GS_GRID(int32_t& status);

// Lines at the large ticks start + i * interval of an axis (drawn even
// outside its range) in the coarse grid style, and fine_count lines in each
// large interval (only within axis_min to axis_max) in the fine style; each
// line runs from line_start to line_end along the other axis. Horizontal
// lines run parallel to the x axis. A negative number gives 140017.
void GS_LINGRID(bool horizontal, float axis_min, float axis_max, double start, double interval, int32_t number,
                int32_t fine_count, float line_start, float line_end, int32_t& status);

// Lines at the whole decades of a logarithmic axis and, with fine set and
// twenty decades or fewer, at 2 to 9 times each decade. The region's
// logarithmic limits are decimal logarithms. 140013: x minimum not below
// maximum; 140014: y minimum not below maximum.
void GS_ALOGGRID(bool horizontal, float x_min, float y_min, float x_max, float y_max, bool fine, int32_t& status);
