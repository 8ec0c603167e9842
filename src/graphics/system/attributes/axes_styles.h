// The styles of graph axes: lines and ticks, linear or logarithmic axes and
// data, the opposite axes, the frame, the large ticks, the numbers and the
// grids.
#pragma once

#include <cstdint>

#include "graphics/system/attributes/attribute_store.h"

// Line type, line width scale, colour, large-tick length, small-tick length,
// number of small ticks between large ticks. Line type 0 to 4 (else 140017),
// width above 0 (else 140021).
void GS_INQ_HAXESSTYLE(int32_t& line_type, float& width, int32_t& colour, float& large_tick, float& small_tick,
                       int32_t& small_ticks, int32_t& status);
// The style of the horizontal axes, or of the vertical ones, in one record:
// line type 1, width 1, colour 1 and no ticks when status is bad on entry.
talvo::GS_AXES_STYLE gs_axes_style(bool horizontal, int32_t& status);
void GS_SET_HAXESSTYLE(int32_t line_type, float width, int32_t colour, float large_tick, float small_tick,
                       int32_t small_ticks, int32_t& status);
void GS_INQ_VAXESSTYLE(int32_t& line_type, float& width, int32_t& colour, float& large_tick, float& small_tick,
                       int32_t& small_ticks, int32_t& status);
void GS_SET_VAXESSTYLE(int32_t line_type, float width, int32_t colour, float large_tick, float small_tick,
                       int32_t small_ticks, int32_t& status);

// Linear (true) or logarithmic axes, and the same of the data.
void GS_INQ_AXESLOGLIN(bool& x_linear, bool& y_linear, int32_t& status);
void GS_SET_AXESLOGLIN(bool x_linear, bool y_linear, int32_t& status);
void GS_INQ_DATALOGLIN(bool& x_linear, bool& y_linear, int32_t& status);
void GS_SET_DATALOGLIN(bool x_linear, bool y_linear, int32_t& status);

// The opposite axes: 0 with ticks and numbers, 1 none, 2 without numbers;
// x style outside 0 to 2 gives 140017, y style 140018.
void GS_INQ_AXESSTYLE(int32_t& x_style, int32_t& y_style, int32_t& status);
void GS_SET_AXESSTYLE(int32_t x_style, int32_t y_style, int32_t& status);

// Ticks inside and outside the frame, x then y.
void GS_INQ_FRAMESTYLE(bool& x_inside, bool& x_outside, bool& y_inside, bool& y_outside, int32_t& status);
void GS_SET_FRAMESTYLE(bool x_inside, bool x_outside, bool y_inside, bool y_outside, int32_t& status);

// Large ticks: automatic flag, first position, interval, number. The x
// setter needs an interval above 0 (140021) and a number not below 0
// (140017) and writes the bad value on the console; the y setter checks
// nothing.
void GS_INQ_XLTICKS(bool& automatic, float& start, float& interval, int32_t& number, int32_t& status);
void GS_SET_XLTICKS(bool automatic, float start, float interval, int32_t number, int32_t& status);
void GS_INQ_YLTICKS(bool& automatic, float& start, float& interval, int32_t& number, int32_t& status);
void GS_SET_YLTICKS(bool automatic, float start, float interval, int32_t number, int32_t& status);

namespace talvo {
// The large ticks of the x (x_axis) or y direction set as GS_SET_XLTICKS and
// GS_SET_YLTICKS do, keeping the first tick and the interval in double
// precision. The ticks are kept as data values: given in the units of a
// frame drawn in units of a power of ten of its values (GsFrameUnit), they
// are kept as the values they stand for.
void gs_set_large_ticks(bool x_axis, bool automatic, double start, double interval, int32_t number,
                        int32_t& status);
// The large ticks kept for the direction, in the units of the frame being
// drawn.
GS_LARGE_TICKS gs_frame_large_ticks(bool x_axis);
}  // namespace talvo

// Axis numbers: draw flag, font, colour, height scale, width scale, spacing,
// field length, fraction length, automatic shortening, constant length.
// Scales above 0 (140021), field length above 0 (140017) and above the
// fraction length (140013).
void GS_INQ_XAXISENUM(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                      int32_t& field_length, int32_t& fraction_length, bool& shortening, bool& constant_length,
                      int32_t& status);
void GS_SET_XAXISENUM(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                      int32_t field_length, int32_t fraction_length, bool shortening, bool constant_length,
                      int32_t& status);
void GS_INQ_YAXISENUM(bool& draw, int32_t& font, int32_t& colour, float& height, float& width, float& spacing,
                      int32_t& field_length, int32_t& fraction_length, bool& shortening, bool& constant_length,
                      int32_t& status);
void GS_SET_YAXISENUM(bool draw, int32_t font, int32_t colour, float height, float width, float spacing,
                      int32_t field_length, int32_t fraction_length, bool shortening, bool constant_length,
                      int32_t& status);

// Grids drawn: horizontal coarse, vertical coarse, horizontal fine, vertical
// fine; and the line style of each.
void GS_INQ_GRID(bool& h_coarse, bool& v_coarse, bool& h_fine, bool& v_fine, int32_t& status);
void GS_SET_GRID(bool h_coarse, bool v_coarse, bool h_fine, bool v_fine, int32_t& status);
void GS_INQ_HCOARSEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status);
void GS_SET_HCOARSEGRID(int32_t line_type, float width, int32_t colour, int32_t& status);
void GS_INQ_VCOARSEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status);
void GS_SET_VCOARSEGRID(int32_t line_type, float width, int32_t colour, int32_t& status);
void GS_INQ_HFINEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status);
void GS_SET_HFINEGRID(int32_t line_type, float width, int32_t colour, int32_t& status);
void GS_INQ_VFINEGRID(int32_t& line_type, float& width, int32_t& colour, int32_t& status);
void GS_SET_VFINEGRID(int32_t line_type, float width, int32_t colour, int32_t& status);
