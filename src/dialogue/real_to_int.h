// Guarded conversions from reals to integers: NaN gives 0, values beyond the
// integer's range clamp to its limits, so no conversion is ever undefined.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace talvo {

// Truncation towards zero (INT of a real).
inline int32_t real_to_int(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Nearest integer, halves away from zero (NINT of a real).
inline int32_t real_to_nearest_int(double value) {
  if (std::isnan(value)) return 0;
  return real_to_int(std::round(value));
}

// The largest integer not above the value (FLOOR of a real).
inline int32_t real_to_floor_int(double value) {
  if (std::isnan(value)) return 0;
  return real_to_int(std::floor(value));
}

// 64-bit truncation for element counts and offsets.
inline int64_t real_to_int64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (value <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

}  // namespace talvo
