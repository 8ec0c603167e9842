/*
 * Converts single numbers to and from the fixed columns of the spline file. The readers settle
 * blanks and the implied decimal point themselves, then leave the parsing to the general field
 * readers.
 */
#include "distortion/spline_fields.h"

#include <cctype>

#include "dialogue/text/number_field.h"
#include "dialogue/text/number_format.h"

namespace talvo {

namespace {
constexpr int kImpliedDecimals = 7;
}  // namespace

std::string spline_real_field(float value) { return format_e(value, 14, 7); }

std::string spline_integer_field(int32_t value) { return format_i(value, 6); }

bool read_spline_real(std::string_view field, float& value) {
  std::string text;
  for (char c : field)
    if (c != ' ') text.push_back(c);
  if (text.empty()) {
    value = 0.0f;
    return true;
  }
  if (text.find('.') == std::string::npos) {
    // The mantissa ends at an exponent letter, or at a sign after its digits.
    std::size_t end = text.size();
    // A sign at position 0 belongs to the mantissa, so only a later one can start the exponent.
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      if (c == 'E' || c == 'D' || ((c == '+' || c == '-') && i > 0)) {
        end = i;
        break;
      }
    }
    const std::size_t sign = (end > 0 && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    std::string digits = text.substr(sign, end - sign);
    // The point needs seven digits behind it: 12345678E+01 becomes 1.2345678E+01, and 5 is padded
    // to 0000005 and becomes .0000005.
    if (digits.size() < static_cast<std::size_t>(kImpliedDecimals))
      digits.insert(0, static_cast<std::size_t>(kImpliedDecimals) - digits.size(), '0');
    digits.insert(digits.size() - kImpliedDecimals, ".");
    text = text.substr(0, sign) + digits + text.substr(end);
  }
  return read_real_field(text, value);
}

// An all-blank field is settled here and does not reach read_integer_field.
bool read_spline_integer(std::string_view field, int32_t& value) {
  bool blank = true;
  for (char c : field)
    if (c != ' ') blank = false;
  if (blank) {
    value = 0;
    return true;
  }
  return read_integer_field(field, value);
}

}  // namespace talvo
