// The interactive graph: a graph of curves with error bars and a small menu
// to print it, zoom into it and out again, and read positions with the
// mouse, until "EXIT" is chosen.
#pragma once

#include <cstdint>
#include <string_view>

// Takes the arguments of GS_XYEGRAPH (graph_engine.h). The intensity axis
// is logarithmic exactly while images are scaled logarithmically; the axes
// linear flags are put back on return. A user escape inside the loop is
// reset and the loop goes on; any other bad status ends it and is returned.
// The zoomed displayed data region and its automatic flags stay as the
// user left them.
void GS_INT_XYEGRAPH(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                     const int32_t* last_points, const float* x, const float* y, const float* x_low,
                     const float* x_high, const float* y_low, const float* y_high, std::string_view title,
                     std::string_view x_label, std::string_view y_label, int32_t& status);
