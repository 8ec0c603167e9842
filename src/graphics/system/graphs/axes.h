// The axes of a two-dimensional graph: a single linear or logarithmic axis
// with its ticks and numbers, and the frame of up to four axes around the
// data region of the graph drawn last. The data window and viewport of the
// graph must be set before; everything is drawn in its data units.
#pragma once

#include <cstdint>

#include "graphics/system/graphs/axis_ticks.h"

// A linear axis from minimum to maximum at the position (the y of a
// horizontal axis, the x of a vertical one) in the axes line style of its
// direction, with large ticks start + i * interval, the style's small
// ticks, and, when enumerate is set, the numbers one enumeration gap off the
// axis on the negative or the positive side. 140013 (minimum not below
// maximum) and 140017 (negative number of ticks) write a console line.
void GS_LINAXIS(bool x_axis, float axis_min, float axis_max, float position, double start, double interval,
                int32_t number, bool ticks_negative, bool ticks_positive, bool enumerate, bool numbers_negative,
                int32_t& status);

// The same for a logarithmic axis whose limits are decimal logarithms;
// label_mode is handed to GS_EXPONT (2 writes the numbers themselves).
void GS_ALOGAXIS(bool x_axis, int32_t label_mode, float axis_min, float axis_max, float position,
                 bool ticks_negative, bool ticks_positive, bool enumerate, bool numbers_negative, int32_t& status);

// The frame around the data region of the graph drawn last: the bottom and
// left axes with numbers, and the top and right axes as the axes styles
// ask. Automatic large ticks are computed here and stored, so that after a
// graph is drawn the tick settings describe its axes.
void GS_AXISFRAME(int32_t& status);

namespace talvo {

// The large ticks of one direction: the stored ones, or, when they are
// automatic, ticks computed for the range and stored (still automatic).
GS_TICKS gs_direction_ticks(bool x_axis, float axis_min, float axis_max, int32_t& status);

// How many numbers GS_LINAXIS with those arguments (and enumerate set)
// would write, nothing drawn.
int32_t gs_linaxis_numbers_count(bool x_axis, float position, double start, double interval, int32_t number,
                                 bool numbers_negative, int32_t& status);

}  // namespace talvo
