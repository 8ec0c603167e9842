#include "dialogue/text/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace talvo {

namespace {

// The exact decimal digits of |value|: value = 0.d1 d2 d3 ... x 10^exp.
struct Decimal {
  std::string digits;  // significant digits, no leading zeros (empty for zero)
  int exp = 0;
};

Decimal exact_digits(double value) {
  Decimal dec;
  double a = std::fabs(value);
  if (a == 0.0) return dec;
  char buf[200];
  // 120 significant digits decide every rounding of a double to far fewer
  // digits correctly, ties included. std::to_chars gives the same correctly
  // rounded digits as printf's "%.119e", several times faster: every number
  // a scan or table file holds passes through here.
  const std::to_chars_result written =
      std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 119);
  // "d.ddd...e+XX": the digits are the one before the point and those after
  // it, copied at once (every number written passes through here).
  const char* e = std::find(buf, written.ptr, 'e');
  int exp10 = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), written.ptr, exp10);
  dec.digits.reserve(static_cast<std::size_t>(e - buf));
  dec.digits.push_back(buf[0]);
  if (e > buf + 2) dec.digits.append(buf + 2, static_cast<std::size_t>(e - (buf + 2)));
  dec.exp = exp10 + 1;
  return dec;
}

// Keeps n significant digits, rounding half away from zero. n may be zero or
// negative (the value then rounds to zero or to one unit of the first kept
// place). The result has exactly max(n, 0) digits or is zero.
Decimal round_digits(const Decimal& in, int n) {
  Decimal out;
  if (in.digits.empty()) return out;
  if (n < 0) return out;
  if (n == 0) {
    if (in.digits[0] >= '5') {
      out.digits = "1";
      out.exp = in.exp + 1;
    }
    return out;
  }
  out.exp = in.exp;
  const std::size_t kept = std::min(in.digits.size(), static_cast<std::size_t>(n));
  out.digits.reserve(static_cast<std::size_t>(n));
  out.digits.assign(in.digits, 0, kept);
  out.digits.append(static_cast<std::size_t>(n) - kept, '0');
  if (static_cast<std::size_t>(n) < in.digits.size() && in.digits[n] >= '5') {
    int i = n - 1;
    while (i >= 0 && out.digits[i] == '9') {
      out.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++out.digits[i];
    } else {
      out.digits.insert(out.digits.begin(), '1');
      out.digits.pop_back();
      ++out.exp;
    }
  }
  return out;
}

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string right_align(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

bool all_zero(const Decimal& d) {
  for (char c : d.digits)
    if (c != '0') return false;
  return true;
}

// Digit k (0-based) of the rounded value's 0.ddd form, '0' beyond its end.
char digit_at(const Decimal& d, int k) {
  return (k >= 0 && k < static_cast<int>(d.digits.size())) ? d.digits[k] : '0';
}

// Infinities and NaN: "Infinity" where the field has room for it, else
// "Inf"; a minus sign before a negative infinity.
std::string non_finite(double value, int w) {
  if (std::isnan(value)) return right_align("NaN", w);
  std::string sign = value < 0 ? "-" : "";
  if (w >= 8 + static_cast<int>(sign.size())) return right_align(sign + "Infinity", w);
  return right_align(sign + "Inf", w);
}

// The start of a field of width w whose text is length characters: the
// blanks before it, its sign and the optional zero before the point. The
// field is made in one string of its width: every number a scan or table
// file holds passes through here.
std::string field_start(int w, int length, bool neg, bool lead_zero) {
  std::string text;
  text.reserve(static_cast<std::size_t>(w));
  text.append(static_cast<std::size_t>(w - length), ' ');
  if (neg) text.push_back('-');
  if (lead_zero) text.push_back('0');
  return text;
}

}  // namespace

std::string format_i(int64_t value, int w, int m) {
  if (w <= 0) return std::string();
  const bool neg = value < 0;
  uint64_t mag = neg ? (0 - static_cast<uint64_t>(value)) : static_cast<uint64_t>(value);
  // The digits from the last, in a buffer of their own; zero has none when
  // no minimum is asked (m == 0) and one otherwise.
  char digits[20];
  int count = 0;
  if (mag == 0 && m != 0) digits[count++] = '0';
  for (; mag > 0; mag /= 10) digits[count++] = static_cast<char>('0' + mag % 10);
  const int zeros = m > count ? m - count : 0;
  const int length = (neg ? 1 : 0) + zeros + count;
  if (length > w) return stars(w);
  std::string text = field_start(w, length, neg, false);
  text.append(static_cast<std::size_t>(zeros), '0');
  while (count > 0) text.push_back(digits[--count]);
  return text;
}

std::string format_i0(int64_t value) {
  const std::string text = format_i(value, 20);
  return text.substr(text.find_first_not_of(' '));
}

std::string format_f(double value, int w, int d) {
  if (w <= 0) return std::string();
  if (d < 0) d = 0;
  if (!std::isfinite(value)) return non_finite(value, w);
  const bool neg = std::signbit(value);
  const Decimal x = exact_digits(value);
  const Decimal r = round_digits(x, x.exp + d);
  const bool zero = r.digits.empty() || all_zero(r);
  const int whole = zero ? 0 : std::max(r.exp, 0);
  // The optional zero before the point goes in when the field has room.
  const int sign = neg ? 1 : 0;
  const bool lead_zero = whole == 0 && (sign + 1 + d + 1 <= w || d == 0);
  const int length = sign + whole + (lead_zero ? 1 : 0) + 1 + d;
  if (length > w) return stars(w);
  std::string text = field_start(w, length, neg, lead_zero);
  for (int k = 0; k < whole; ++k) text.push_back(digit_at(r, k));
  text.push_back('.');
  for (int k = 0; k < d; ++k) text.push_back(zero ? '0' : digit_at(r, r.exp + k));
  return text;
}

std::string format_e(double value, int w, int d, int scale) {
  if (w <= 0) return std::string();
  if (d < 0) d = 0;
  if (!std::isfinite(value)) return non_finite(value, w);
  const bool neg = std::signbit(value);
  const Decimal x = exact_digits(value);
  const int sig = (scale > 0) ? d + 1 : d;
  Decimal r = round_digits(x, sig);
  if (r.digits.empty()) {
    r.digits.assign(static_cast<std::size_t>(sig), '0');
    r.exp = (scale > 0) ? 1 : 0;
  }
  // The mantissa: one digit before the point with a scale factor, none
  // without (where a zero goes before the point when the field has room).
  const int exponent = x.digits.empty() ? 0 : (scale > 0 ? r.exp - 1 : r.exp);
  const int ae = std::abs(exponent);
  if (ae > 999) return stars(w);
  const int mantissa = static_cast<int>(r.digits.size()) + 1 + (scale > 0 && r.digits.empty() ? 1 : 0);
  const int exponent_length = 4;  // "E+dd" or "+ddd"
  int length = (neg ? 1 : 0) + mantissa + exponent_length;
  const bool lead_zero = scale <= 0 && length + 1 <= w;
  if (lead_zero) ++length;
  if (length > w) return stars(w);
  std::string text = field_start(w, length, neg, lead_zero);
  if (scale > 0) {
    text.push_back(digit_at(r, 0));
    text.push_back('.');
    if (r.digits.size() > 1) text.append(r.digits, 1, std::string::npos);
  } else {
    text.push_back('.');
    text.append(r.digits);
  }
  const char esign = exponent < 0 ? '-' : '+';
  if (ae <= 99) {
    text.push_back('E');
    text.push_back(esign);
  } else {
    text.push_back(esign);
    text.push_back(static_cast<char>('0' + ae / 100));
  }
  text.push_back(static_cast<char>('0' + ae / 10 % 10));
  text.push_back(static_cast<char>('0' + ae % 10));
  return text;
}

double entered_decimal(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buf[64];
  const auto written = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  double decimal = static_cast<double>(value);
  if (written.ec == std::errc()) std::from_chars(buf, written.ptr, decimal);
  return decimal;
}

std::string format_g(double value, int w, int d) {
  if (w <= 0) return std::string();
  if (!std::isfinite(value)) return non_finite(value, w);
  // The fixed form takes w - 4 columns and four blanks; when the number
  // does not fit its columns, the whole field is asterisks.
  auto fixed = [w](double v, int decimals) {
    std::string f = format_f(v, w - 4, decimals);
    if (w <= 4 || f.find('*') != std::string::npos) return stars(w);
    return f + "    ";
  };
  if (value == 0.0) return fixed(value, d > 0 ? d - 1 : 0);
  Decimal r = round_digits(exact_digits(value), d);
  // The rounded magnitude is 0.ddd x 10^exp: it lies in [0.1, 10^d) for
  // exp from 0 to d, which gives d - exp decimals in fixed notation.
  if (r.exp >= 0 && r.exp <= d) return fixed(value, d - r.exp);
  return format_e(value, w, d);
}

std::string format_g_repeat(const double* values, int count, int w, int d) {
  std::string out;
  for (int i = 0; i < count; ++i) out += format_g(values[i], w, d);
  return out;
}

}  // namespace talvo
