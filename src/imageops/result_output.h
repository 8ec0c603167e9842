// What the image operations share to report results: the general number
// field with one digit before the point in its exponent form, and the real
// internal variables that macros read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// Gw.d with the scale factor 1: the fixed form of Gw.d when it applies,
// otherwise the exponent form with one digit before the point.
std::string general_scaled(double value, int w, int d);

// Sets a real internal variable of the macro language, reached through the
// dialogue's input source so that the image operations do not link it.
void set_real_variable(std::string_view name, float value, int32_t& status);

}  // namespace talvo
