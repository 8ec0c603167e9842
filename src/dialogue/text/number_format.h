// Numbers in fixed fields: the edit descriptors of every exact text of the
// program. A value that does not fit its field gives w asterisks; decimal
// rounding is half away from zero on the exact binary value.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

// Iw, or Iw.m with m >= 0 (at least m digits, leading zeros).
std::string format_i(int64_t value, int w, int m = -1);

// I0: the integer in as many columns as its digits and sign need.
std::string format_i0(int64_t value);

// Fw.d: fixed notation rounded to d decimals; "0" before the point when the
// magnitude is below 1 and the field has room.
std::string format_f(double value, int w, int d);

// Ew.d with scale factor 0 ("0.dddE+ee"), or kPEw.d with scale 1
// ("d.dddE+ee"). Exponents beyond 99 drop the letter ("+123").
std::string format_e(double value, int w, int d, int scale = 0);

// The decimal number a single-precision value was entered as: its shortest
// decimal form that reads back as the same float, in double precision. A
// field written from it shows 1.0E-04 for 1.0e-4f, where the float's exact
// binary value would round to 9.9999997E-05.
double entered_decimal(float value);

// Gw.d: fixed notation with d significant digits in w-4 columns and four
// blanks where the rounded magnitude lies in [0.1, 10**d), else Ew.d.
std::string format_g(double value, int w, int d);

// A count of fields side by side (2G12.5 and the like).
std::string format_g_repeat(const double* values, int count, int w, int d);

}  // namespace talvo
