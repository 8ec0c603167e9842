// Axis values of a data record: evenly spaced values along one axis.
#pragma once

#include <cstdint>
#include <span>

// axis(i) = start + (i - 1) * step for i = 1 to n, in single precision, into
// an axis array declared with `dimension` elements. The array must hold at
// least n elements.
void TVO_AXES(int32_t dimension, int32_t n, float start, float step, std::span<float> axis, int32_t& status);
