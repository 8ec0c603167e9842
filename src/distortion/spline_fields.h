// The fixed fields of the spline file: reals in 14 columns ("0." and seven
// digits of mantissa, a two-digit exponent) and integers in 6 columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

std::string spline_real_field(float value);
std::string spline_integer_field(int32_t value);

// Reads a real field: blanks ignored, an all-blank field is 0.0, and a
// field without a decimal point has one implied before the last seven
// digits of its mantissa. False when the field is not a number.
bool read_spline_real(std::string_view field, float& value);
// Reads an integer field: blanks ignored, an all-blank field is 0.
bool read_spline_integer(std::string_view field, int32_t& value);

}  // namespace talvo
