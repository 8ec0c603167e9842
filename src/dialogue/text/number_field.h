// Reading of one fixed-width numeric field: an optional sign and digits; for
// a real also one decimal point and an exponent introduced by E or D (either
// case) or by a sign after the digits. Blanks anywhere are ignored; any other
// character, or a value outside the type's range, fails. Locale-independent,
// and hexadecimal, "inf" and "nan" are never accepted.
#pragma once

#include <cstdint>
#include <string_view>

namespace talvo {

bool read_integer_field(std::string_view field, int32_t& value);
bool read_real_field(std::string_view field, double& value);   // double precision
bool read_real_field(std::string_view field, float& value);    // single precision

}  // namespace talvo
