// The texts of the numbers of a linear axis: the values divided by a common
// power of ten when they would be very large or very small, in the number
// format of an axis enumeration style, with more fraction digits where the
// style's would write two neighbouring ticks alike. The graph axes write
// them as they come; the axes of three-dimensional plots write a number
// that does not fit its field as a row of "*".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/system/attributes/enumeration_style.h"

namespace talvo {

struct GS_LINEAR_NUMBERS {
  double scale = 1.0;         // the power of ten the values are divided by
  bool factor_label = false;  // a "*10E<n>" label is wanted
  int32_t field = 0;          // the style's field length, widened as the numbers were
  std::vector<std::string> texts;  // a blank text is not written
};

// The numbers first + i * step, i = 0 to number - 1, times the style's
// unit, in the enumeration style. When the largest magnitude is above 9999.9 or below 0.1 (and not
// zero) the values are divided by its power of ten. When two neighbouring
// numbers would read alike, every number gets one fraction digit more (and
// the field one character more), until they all differ or the values have
// no more digits to tell; so the numbers times the scale are always the
// tick values to the digits shown. The texts are those of IO_VTOC, worked
// from each tick's double-precision value (so the numbers step evenly also
// where neighbouring ticks lie a few single-precision steps apart), without
// the sign of a number that reads as zero; a field length outside 1 to 40
// fails there.
void gs_axis_numbers(const GS_ENUM_STYLE& style, double first, double step, int32_t number,
                     GS_LINEAR_NUMBERS& numbers, int32_t& status);

// The same in the X-axis (x_style true) or Y-axis enumeration style, the
// field length taken as 1 to 40, texts trimmed; a number longer than its
// field becomes a row of "*" of the field's length.
void gs_linear_numbers(bool x_style, double first, double step, int32_t number, GS_LINEAR_NUMBERS& numbers,
                       int32_t& status);

// The factor label of a scale: "*10E" and the exponent, e.g. "*10E4".
std::string gs_factor_label(double scale, int32_t& status);

}  // namespace talvo
