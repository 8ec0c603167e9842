// The texts of the numbers of a linear axis drawn outside the graph engine
// (the axes of three-dimensional plots): the values divided by a common
// power of ten when they would be very large or very small, in the number
// format of an axis enumeration style.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace talvo {

struct GS_LINEAR_NUMBERS {
  double scale = 1.0;         // the power of ten the values are divided by
  bool factor_label = false;  // a "*10E<n>" label is wanted
  std::vector<std::string> texts;  // trimmed; a blank text is not written
};

// The numbers first + i * step, i = 0 to number - 1, in the X-axis (x_style
// true) or Y-axis enumeration style. A number that does not fit the style's
// field length becomes a row of "*" of that length (at most 40). When every
// number is zero no power of ten is taken out.
void gs_linear_numbers(bool x_style, double first, double step, int32_t number, GS_LINEAR_NUMBERS& numbers,
                       int32_t& status);

// The factor label of a scale: "*10E" and the exponent, e.g. "*10E4".
std::string gs_factor_label(double scale, int32_t& status);

}  // namespace talvo
