// The element of an axis that holds a data coordinate.
#pragma once

#include <cstdint>
#include <vector>

namespace talvo {

// The column (or row) of a data coordinate along the axis values of the
// first n elements: the integer part of the fractional pixel coordinate
// plus 1, so that a coordinate before the first element gives 1 and one
// beyond the last gives n + 1.
int32_t element_of_coordinate(const std::vector<float>& axis, int32_t n, float coordinate);

}  // namespace talvo
