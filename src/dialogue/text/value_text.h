// Value to text conversions: compact texts of integers, reals, doubles and
// logicals, and short axis labels. Each text is returned without trailing
// padding; forms one column wider than the number keep their leading blank.
#pragma once

#include <cstdint>
#include <string>

void IO_ITOC(std::string& text, int32_t value);
void IO_RTOC(std::string& text, float value);
void IO_DTOC(std::string& text, double value);
void IO_LTOC(std::string& text, bool value);
// Axis label of at most n characters with d decimals (text_length is the
// caller's text length, which n must not exceed).
void IO_VTOC(float value, int n, int d, bool keep_point, bool remove_zeros, bool allow_exponent,
             bool& fitted, std::string& text, int text_length, int32_t& status);

namespace talvo {

// IO_VTOC of a double-precision value, worked in double precision: axis
// numbers whose neighbours differ by less than a single-precision step of
// their size keep the digits that tell them apart.
void io_vtoc_double(double value, int n, int d, bool keep_point, bool remove_zeros, bool allow_exponent,
                    bool& fitted, std::string& text, int text_length, int32_t& status);

}  // namespace talvo
