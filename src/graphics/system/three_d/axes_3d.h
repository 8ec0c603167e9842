// Linear axes in three dimensions: an axis along x (direction 1), y (2) or z
// (3) between two positions, at the two other coordinates c1, c2 (for x:
// y and z; for y: x and z; for z: x and y), with large and small ticks and
// numbers placed along a direction of data space.
#pragma once

#include <cstdint>

// The axis from start to end carrying the values value_start to value_end,
// ticks of the horizontal axes style in the tick direction, numbered when
// enumerate is set. 140013: start not below end.
void GS_3LINAXIS(int32_t direction, float start, float end, float value_start, float value_end, float c1, float c2,
                 float dx, float dy, float dz, bool enumerate, int32_t horizontal, int32_t vertical,
                 int32_t& status);

// The axis line and number large ticks from the first position on, spaced by
// the step, with small ticks between them and on either side. 140013 start
// not below end; 140017 a bad direction code, tick count or small tick
// count (above 100); 140021 a negative tick length; 9999 a tick direction
// of zero length (the axis line stays drawn).
void GS_3LINTICKS(int32_t direction, float start, float end, float c1, float c2, float first, float step,
                  int32_t number, int32_t small_ticks, float dx, float dy, float dz, float large_length,
                  float small_length, int32_t& status);

// The numbers of the large ticks, at the given distance along the direction
// from the axis, in the X-axis enumeration style; where they would crowd on
// the page, those of every k-th tick at an even step (see number_stride.h).
void GS_3LINAXENUM(int32_t direction, float c1, float c2, float first, float step, double first_value,
                   double value_interval, int32_t number, float distance, float dx, float dy, float dz,
                   int32_t horizontal, int32_t vertical, int32_t& status);

namespace talvo {
// A plain status value for a direction of zero length.
inline constexpr int32_t GS_ZERO_DIRECTION = 9999;
}  // namespace talvo
