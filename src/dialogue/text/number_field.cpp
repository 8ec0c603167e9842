#include "dialogue/text/number_field.h"

#include <charconv>
#include <string>
#include <system_error>

namespace talvo {

namespace {

// The longest field that is read at all.
constexpr std::size_t kMaxField = 99;

// A real field taken apart: sign, the digits before and after the point and
// the exponent's sign and digits (leading zeros dropped).
struct Parts {
  bool negative = false;
  std::string whole;
  std::string fraction;
  bool exponent_negative = false;
  std::string exponent;
};

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// Splits a field with its blanks removed into the parts above; false when
// it is not a number of the allowed form.
bool split_real(std::string_view t, bool allow_real, Parts& p) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.negative = t[i++] == '-';
  while (i < t.size() && is_decimal_digit(t[i])) p.whole.push_back(t[i++]);
  if (!allow_real) return i == t.size() && !p.whole.empty();
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && is_decimal_digit(t[i])) p.fraction.push_back(t[i++]);
  }
  if (p.whole.empty() && p.fraction.empty()) return false;
  if (i == t.size()) return true;
  // The exponent: a letter E or D (either case) with an optional sign, or a
  // sign alone, then at least one digit.
  char c = t[i];
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) p.exponent_negative = t[i++] == '-';
  } else if (c == '+' || c == '-') {
    p.exponent_negative = c == '-';
    ++i;
  } else {
    return false;
  }
  std::size_t start = i;
  while (i < t.size() && is_decimal_digit(t[i])) ++i;
  if (i == start || i != t.size()) return false;
  std::string_view e = t.substr(start);
  while (e.size() > 1 && e[0] == '0') e.remove_prefix(1);
  p.exponent = std::string(e);
  return true;
}

std::string without_blanks(std::string_view field) {
  std::string t;
  t.reserve(field.size());
  for (char c : field)
    if (c != ' ') t.push_back(c);
  return t;
}

// The decimal order of the value's leading digit (1 for 1 to 9.99, 0 for
// 0.1 to 0.99 ...), before the exponent is applied.
long leading_order(const Parts& p) {
  for (std::size_t i = 0; i < p.whole.size(); ++i)
    if (p.whole[i] != '0') return static_cast<long>(p.whole.size() - i);
  for (std::size_t j = 0; j < p.fraction.size(); ++j)
    if (p.fraction[j] != '0') return -static_cast<long>(j);
  return 0;
}

template <typename Real>
bool read_real(std::string_view field, Real& value) {
  if (field.size() > kMaxField) return false;
  std::string t = without_blanks(field);
  Parts p;
  if (!split_real(t, true, p)) return false;
  // Exponents beyond six digits overflow or underflow whatever the digits;
  // they are held at a value that still decides which.
  std::string exponent = p.exponent.empty() ? std::string("0") : p.exponent;
  if (exponent.size() > 6) exponent = "999999";
  std::string canonical = (p.negative ? "-" : "") + (p.whole.empty() ? std::string("0") : p.whole) + "." +
                          (p.fraction.empty() ? std::string("0") : p.fraction) + "e" +
                          (p.exponent_negative ? "-" : "") + exponent;
  Real v{};
  auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), v,
                                   std::chars_format::scientific);
  if (ec == std::errc::result_out_of_range) {
    long exp = std::stol(exponent);
    if (p.exponent_negative) exp = -exp;
    // Too large fails; too small to be held reads as zero.
    if (leading_order(p) + exp > 0) return false;
    v = p.negative ? -Real(0) : Real(0);
  } else if (ec != std::errc() || end != canonical.data() + canonical.size()) {
    return false;
  }
  value = v;
  return true;
}

}  // namespace

bool read_integer_field(std::string_view field, int32_t& value) {
  if (field.size() > kMaxField) return false;
  std::string t = without_blanks(field);
  Parts p;
  if (!split_real(t, false, p)) return false;
  std::string canonical = (p.negative ? "-" : "") + p.whole;
  int32_t v = 0;
  auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), v);
  if (ec != std::errc() || end != canonical.data() + canonical.size()) return false;
  value = v;
  return true;
}

bool read_real_field(std::string_view field, double& value) { return read_real<double>(field, value); }

bool read_real_field(std::string_view field, float& value) { return read_real<float>(field, value); }

}  // namespace talvo
