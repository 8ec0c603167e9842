// The integer code kept beside every fit parameter: read as decimal digits
// of its absolute value from the units upwards, digits 2-1 the feature
// number, 4-3 the feature type, 6-5 the parameter's number within the
// feature and 8 the unit in which a one-dimensional parameter is reported.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace talvo {

inline int32_t fit_code(int32_t kind, int32_t parameter, int32_t type, int32_t feature) {
  return kind * 10000000 + parameter * 10000 + type * 100 + feature;
}
inline int32_t fit_code_feature(int32_t code) { return std::abs(code) % 100; }
inline int32_t fit_code_type(int32_t code) { return (std::abs(code) % 10000) / 100; }
inline int32_t fit_code_parameter(int32_t code) { return (std::abs(code) / 10000) % 100; }
inline int32_t fit_code_kind(int32_t code) { return (std::abs(code) / 10000000) % 10; }

// One-dimensional feature types.
inline constexpr int32_t FIT_GAUSSIAN = 2;
inline constexpr int32_t FIT_LORENTZIAN = 3;
inline constexpr int32_t FIT_VOIGTIAN = 4;
inline constexpr int32_t FIT_POLYNOMIAL = 5;
inline constexpr int32_t FIT_EXP_DECAY = 13;
inline constexpr int32_t FIT_SINUSOIDAL = 14;

// Units in which a one-dimensional parameter is reported.
inline constexpr int32_t FIT_UNIT_VALUE = 0;
inline constexpr int32_t FIT_UNIT_WIDTH = 1;
inline constexpr int32_t FIT_UNIT_POSITION = 2;
inline constexpr int32_t FIT_UNIT_ANGLE = 5;
inline constexpr int32_t FIT_UNIT_HALF = 6;

}  // namespace talvo
