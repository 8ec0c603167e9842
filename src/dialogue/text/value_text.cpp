#include "dialogue/text/value_text.h"

#include <cfloat>
#include <cmath>
#include <limits>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_field.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"

namespace {

// 10 to an integer power in the value's precision: repeated products, and
// the reciprocal for a negative power.
template <typename Real>
Real power_of_ten(int e) {
  Real p = 1;
  for (int i = 0; i < std::abs(e); ++i) p *= 10;
  return e < 0 ? 1 / p : p;
}

// The decimal exponent of a finite, non-zero magnitude: 10**e <= a < 10**(e+1).
int decimal_exponent(double a) {
  int e = static_cast<int>(std::floor(std::log10(a)));
  while (e > -400 && std::pow(10.0, e) > a) --e;
  while (e < 400 && std::pow(10.0, e + 1) <= a) ++e;
  return e;
}

std::string without_leading_blanks(const std::string& s) {
  std::size_t p = s.find_first_not_of(' ');
  return p == std::string::npos ? std::string() : s.substr(p);
}

void drop_trailing_zeros(std::string& s) {
  while (!s.empty() && s.back() == '0') s.pop_back();
}

// The adjustments every axis label gets, whichever form made it.
void final_adjustments(std::string& t, int n, int d) {
  if (t.empty()) t = "0";
  if (t[0] == '.' && n - d >= 2)
    t.insert(0, "0");
  else if (t.size() >= 2 && t[0] == '-' && t[1] == '.' && n - d >= 3)
    t.insert(1, "0");
  if (t == "." || t == "-") t = "0";
  if (t == "-0." || t == "-0" || t == "-0.0" || t == "-0.00") t.erase(0, 1);
}

}  // namespace

void IO_ITOC(std::string& text, int32_t value) {
  int64_t v = value;
  int width = v < 0 ? 2 : 1;
  for (int64_t m = v < 0 ? -v : v; m >= 10; m /= 10) ++width;
  text = talvo::format_i(value, width);
}

void IO_RTOC(std::string& text, float v) {
  if (v == 0.0f) {
    text = "0.0";
  } else if (v < -99999.9f) {
    text = talvo::format_e(v, 13, 6, 1);
  } else if (v < -9999.99f) {
    text = talvo::format_f(v, 9, 2);
  } else if (v < -999.99f) {
    text = talvo::format_f(v, 9, 3);
  } else if (v < -99.99f) {
    text = talvo::format_f(v, 9, 4);
  } else if (v < -9.999f) {
    text = talvo::format_f(v, 9, 5);
  } else if (v < -0.0999f) {
    text = talvo::format_f(v, 9, 6);
  } else if (v < 0.0f) {
    text = talvo::format_e(v, 13, 6, 1);
  } else if (v < 0.0999999f) {
    text = talvo::format_e(v, 12, 6, 1);
  } else if (v < 9.99999f) {
    text = talvo::format_f(v, 8, 6);
  } else if (v < 99.9999f) {
    text = talvo::format_f(v, 8, 5);
  } else if (v < 999.999f) {
    text = talvo::format_f(v, 8, 4);
  } else if (v < 9999.99f) {
    text = talvo::format_f(v, 8, 3);
  } else if (v < 99999.9f) {
    text = talvo::format_f(v, 8, 2);
  } else {
    // Large values, infinities and NaN.
    text = talvo::format_e(v, 12, 6, 1);
  }
}

void IO_DTOC(std::string& text, double v) {
  // The limits are the single-precision numbers nearest the round values,
  // compared in double precision.
  auto limit = [](float x) { return static_cast<double>(x); };
  if (v == 0.0) {
    text = "0.0";
  } else if (v < limit(-999.9f)) {
    text = talvo::format_e(v, 14, 7, 1);
  } else if (v < limit(-99.9f)) {
    text = talvo::format_f(v, 12, 7);
  } else if (v < limit(-9.99f)) {
    text = talvo::format_f(v, 11, 7);
  } else if (v < limit(-0.999f)) {
    text = talvo::format_f(v, 12, 8);
  } else if (v < limit(-0.099f)) {
    text = talvo::format_f(v, 13, 9);
  } else if (v < 0.0) {
    text = talvo::format_e(v, 14, 7, 1);
  } else if (v < limit(0.1f)) {
    text = talvo::format_e(v, 14, 7, 1);
  } else if (v < limit(10.0f)) {
    text = talvo::format_f(v, 11, 9);
  } else if (v < limit(100.0f)) {
    text = talvo::format_f(v, 11, 8);
  } else if (v < limit(1000.0f)) {
    text = talvo::format_f(v, 11, 7);
  } else {
    text = talvo::format_e(v, 14, 7, 1);
  }
}

void IO_LTOC(std::string& text, bool value) { text = value ? ".TRUE." : ".FALSE."; }

namespace {

template <typename Real>
void value_to_text(Real value, int n, int d, bool keep_point, bool remove_zeros, bool allow_exponent,
                   bool& fitted, std::string& text, int text_length, int32_t& status) {
  static constexpr const char* kPosition = "Subroutine IO_VTOC V0.6 ";
  if (talvo::status_bad_on_entry(status, kPosition)) return;
  if (n < 1 || d < 0) {
    talvo::status_fail(status, 10017, kPosition);
    return;
  }
  if (d > n) {
    talvo::status_fail(status, 10013, kPosition);
    return;
  }
  if (n > text_length) {
    talvo::status_fail(status, 10009, kPosition);
    return;
  }

  const Real v = value;
  const Real a = std::fabs(v);
  // Twenty decimals as a rule; more when more are asked for.
  const int decimals = d > 20 ? d : 20;
  std::string t(talvo::trim_blanks(text));

  if (!std::isfinite(v)) {
    // No axis position is ever labelled with these; the text says what the
    // value is, where it fits.
    std::string word = std::isnan(v) ? "NaN" : (v < 0 ? "-Inf" : "Inf");
    fitted = static_cast<int>(word.size()) <= n;
    if (fitted) t = word;
  } else {
    int k = (d == 0 && !keep_point) ? n : n - d - 1;
    if (v < 0) --k;
    const Real unit = power_of_ten<Real>(-d);
    const Real limit = power_of_ten<Real>(k);
    if ((unit <= a && a <= limit - 1) || a < Real(1.0e-31f) || !allow_exponent) {
      fitted = true;
      Real r = 0;
      if (v > 0)
        r = v + Real(0.499f) * unit;
      else if (v < 0)
        r = v - Real(0.499f) * unit;
      // The field is wide enough for every single-precision value (39
      // digits before the point at most), so the whole number is kept where
      // twenty decimals would not fit forty columns.
      std::string full = without_leading_blanks(talvo::format_f(r, 41 + decimals, decimals));
      std::size_t point = full.find('.');
      t = full.substr(0, point + 1 + static_cast<std::size_t>(d));
      if (remove_zeros) drop_trailing_zeros(t);
      if (!keep_point && !t.empty() && t.back() == '.') t.pop_back();
    } else {
      int e = decimal_exponent(a);
      int width = 0;
      if (e >= 1 && e <= 9)
        width = 1;
      else if (e >= 10 || (e >= -9 && e <= -1))
        width = 2;
      else if (e <= -10)
        width = 3;
      if (d + 2 + width + (v < 0 ? 1 : 0) > n) {
        fitted = false;
      } else {
        fitted = true;
        const Real shift = Real(0.4999f) * unit * power_of_ten<Real>(e);
        Real r = v > 0 ? v + shift : v - shift;
        // Near the top of the range the shift may overflow; the largest
        // real stands in.
        if (!std::isfinite(r)) r = std::copysign(std::numeric_limits<Real>::max(), v);
        std::string full = without_leading_blanks(talvo::format_e(r, 10 + decimals, decimals, 1));
        std::size_t point = full.find('.');
        std::string mantissa = full.substr(0, point + 1 + static_cast<std::size_t>(d));
        if (remove_zeros) drop_trailing_zeros(mantissa);
        // The exponent of r's own normalised form, after "E" (or after the
        // sign alone for three-digit exponents).
        std::size_t epos = full.find('E');
        if (epos == std::string::npos) epos = full.find_first_of("+-", point);
        else ++epos;
        int32_t exponent = 0;
        talvo::read_integer_field(std::string_view(full).substr(epos), exponent);
        std::string digits;
        IO_ITOC(digits, exponent);
        t = mantissa + "E" + digits;
      }
    }
  }
  final_adjustments(t, n, d);
  if (static_cast<int>(t.size()) > text_length) t.resize(static_cast<std::size_t>(text_length));
  text = t;
}

}  // namespace

void IO_VTOC(float value, int n, int d, bool keep_point, bool remove_zeros, bool allow_exponent,
             bool& fitted, std::string& text, int text_length, int32_t& status) {
  value_to_text(value, n, d, keep_point, remove_zeros, allow_exponent, fitted, text, text_length, status);
}

void talvo::io_vtoc_double(double value, int n, int d, bool keep_point, bool remove_zeros, bool allow_exponent,
                           bool& fitted, std::string& text, int text_length, int32_t& status) {
  value_to_text(value, n, d, keep_point, remove_zeros, allow_exponent, fitted, text, text_length, status);
}
