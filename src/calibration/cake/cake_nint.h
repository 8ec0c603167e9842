// The rounding the cake transforms use for bin counts.
#pragma once

#include <cmath>
#include <cstdint>

namespace talvo {

// NINT: the nearest integer, halves away from zero.
inline int32_t nint(float value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace talvo
