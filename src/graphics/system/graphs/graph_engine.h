// Complete x/y graphs of one or more curves inside the graph page position:
// background, axis frame, the curves clipped to the data region, grid,
// texts, key and annotations. A graph leaves its data region and page
// position in the store as the drawn ones, and the transform set to them,
// so that later drawing in data units lands on the graph.
#pragma once

#include <cstdint>
#include <string_view>

// A graph of a curve set (see curves.h) with error bars as the error-bar
// flags ask, with title and axis labels (blank ones are not drawn). Data of
// a logarithmic direction (data linear flag false) are drawn as decimal
// logarithms, and linear y data whose region single precision cannot draw
// with the page round it in units of a power of ten of them
// (gs_graph_y_unit), the y numbers reading the values; the stored displayed
// data region is then the same after the graph as before. Checks: maximum points below 1, 140001; maximum curves
// below 1, 140002; number of curves outside 0 to maximum curves, 140006; a
// curve outside its arrays, 140005 (every curve is examined); work arrays
// that cannot be had, 141002. On a failed check nothing is drawn.
void GS_XYEGRAPH(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                 const int32_t* last_points, const float* x, const float* y, const float* x_low,
                 const float* x_high, const float* y_low, const float* y_high, std::string_view title,
                 std::string_view x_label, std::string_view y_label, int32_t& status);

// The same without error bars: the error-bar flags are off during the graph
// and read back as before afterwards. Maximum points or maximum curves below
// 1 gives 140001, a number of curves outside 0 to maximum curves 140014, a
// curve outside its arrays 140005.
void GS_XYGRAPH(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                const int32_t* last_points, const float* x, const float* y, std::string_view title,
                std::string_view x_label, std::string_view y_label, int32_t& status);

// One curve of the points first to last of X and Y (arrays of maximum
// points). Maximum points below 1 writes its value on the console and gives
// 140001; a first point below 0, a last point beyond maximum points or a
// first point after the last writes the three values and gives 140005.
void GS_XYSGRAPH(int32_t max_points, int32_t first, int32_t last, const float* x, const float* y,
                 std::string_view title, std::string_view x_label, std::string_view y_label, int32_t& status);

namespace talvo {

// The smallest value of a curve set whose logarithm a logarithmic graph
// takes (smaller ones, zero and negative ones are drawn at it): 1E-30, or
// the smallest positive value of the curves where that is lower, so that
// data of any magnitude keep their contrast.
float gs_log_floor(int32_t max_points, int32_t num_curves, const int32_t* first_points, const int32_t* last_points,
                   const float* values);

}  // namespace talvo
