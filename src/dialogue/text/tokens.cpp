#include "dialogue/text/tokens.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_field.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"

namespace {

constexpr std::size_t kTokenLength = 132;

// Limits of the working copies of the real readers: the copy of the token,
// and the mantissa and exponent parts cut from it.
struct RealLimits {
  std::size_t copy;
  std::size_t part;
};
constexpr RealLimits kSingleLimits{256, 132};
constexpr RealLimits kDoubleLimits{30, 20};

// A field read in single precision; fields of 15 characters or more are read
// in double precision and then rounded to single.
bool read_single(std::string_view field, float& value) {
  if (field.size() < 15) return talvo::read_real_field(field, value);
  double d = 0.0;
  if (!talvo::read_real_field(field, d)) return false;
  if (std::fabs(d) > FLT_MAX) return false;
  value = static_cast<float>(d);
  return true;
}

// The text that the lenient real syntax stands for: an exponent written
// with E, D, "*10^" or "*10**", the word PI, a trailing percent sign, and
// a point supplied after a whole number. False when the token has none of
// the accepted forms.
bool prepare_real(std::string_view token, const RealLimits& limits, std::string& text, bool& percent) {
  std::string copy = talvo::to_upper(token.substr(0, std::min(token.size(), limits.copy)));
  std::size_t len = copy.size();
  std::string mantissa;
  std::string exponent;
  bool has_exponent = false;
  std::size_t e = copy.find('E');
  if (e == std::string::npos) e = copy.find('D');
  std::size_t s = copy.find('*');
  if (e != std::string::npos) {
    mantissa = copy.substr(0, e);
    if (e + 1 < len) {
      exponent = copy.substr(e + 1);
      has_exponent = true;
    }
  } else if (s != std::string::npos) {
    std::string_view rest = std::string_view(copy).substr(s);
    std::size_t skip = 0;
    if (rest.starts_with("*10^"))
      skip = 4;
    else if (rest.starts_with("*10**"))
      skip = 5;
    else
      return false;
    mantissa = copy.substr(0, s);
    exponent = copy.substr(s + skip);
    has_exponent = true;
  } else {
    mantissa = copy;
  }
  if (mantissa.size() > limits.part) mantissa.resize(limits.part);
  if (exponent.size() > limits.part) exponent.resize(limits.part);

  percent = false;
  if (!mantissa.empty() && mantissa.back() == '%') {
    mantissa.pop_back();
    percent = true;
  }
  if (mantissa == "PI")
    mantissa = "3.1415926";
  else if (token.find('.') == std::string_view::npos && !mantissa.empty())
    mantissa.push_back('.');

  if (!has_exponent) {
    if (mantissa.empty()) return false;
    text = mantissa;
  } else {
    text = mantissa + "e" + exponent;
  }
  return true;
}

}  // namespace

namespace talvo {

token_cursor::token_cursor(std::string_view line) : text_(trim_end(line)) {
  const IO_STATE& state = io_state();
  const std::size_t nsep = static_cast<std::size_t>(std::max(0, state.NUM_SEPARATORS));
  const std::string_view separators =
      std::string_view(state.SEPARATORS).substr(0, std::min(nsep, state.SEPARATORS.size()));
  // The separators as a table of the 256 character codes.
  for (char c : separators) separator_code_[static_cast<unsigned char>(c)] = true;
}

std::string_view token_cursor::next() {
  auto is_separator = [&](char c) { return separator_code_[static_cast<unsigned char>(c)]; };
  while (pos_ < text_.size() && is_separator(text_[pos_])) ++pos_;
  const std::size_t start = pos_;
  while (pos_ < text_.size() && !is_separator(text_[pos_])) ++pos_;
  return text_.substr(start, std::min(pos_ - start, kTokenLength));
}

}  // namespace talvo

void IO_TOKENS(std::string_view line, int max_tokens, bool& all_fitted, int& num_tokens,
               std::vector<std::string>& tokens, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_TOKENS V0.3 ")) return;
  if (max_tokens < 1) {
    talvo::status_fail(status, 10001, "Subroutine IO_TOKENS V0.3 ");
    return;
  }
  talvo::token_cursor cursor(line);
  // The tokens are counted first, so that the list takes its room at once.
  talvo::token_cursor counter = cursor;
  int fitting = 0;
  while (fitting < max_tokens && !counter.next().empty()) ++fitting;
  num_tokens = 0;
  all_fitted = true;
  tokens.clear();
  tokens.reserve(static_cast<std::size_t>(fitting));
  while (true) {
    const std::string_view token = cursor.next();
    if (token.empty()) return;
    if (num_tokens == max_tokens) {
      all_fitted = false;
      return;
    }
    tokens.emplace_back(token);
    ++num_tokens;
  }
}

void IO_TOKTI(std::string_view token, bool& success, int32_t& value, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_TOKTI V0.7 ")) return;
  std::string_view t = talvo::trim_end(token);
  // A whole number may carry a point and zeros after it: 12. and 12.000
  // read as 12.
  std::size_t p = t.find('.');
  if (p != std::string_view::npos && t.find_first_not_of('0', p + 1) == std::string_view::npos)
    t = t.substr(0, p);
  success = !t.empty() && talvo::read_integer_field(t, value);
}

void IO_TOKTR(std::string_view token, bool& success, float& value, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_TOKTR V0.6 ")) return;
  std::string_view t = talvo::trim_blanks(token);
  success = false;
  if (t.empty()) return;
  if (t.find('.') != std::string_view::npos && read_single(t, value)) {
    success = true;
    return;
  }
  std::string text;
  bool percent = false;
  float v = 0.0f;
  if (!prepare_real(t, kSingleLimits, text, percent) || !read_single(text, v)) return;
  if (percent) v = v * 0.01f;
  value = v;
  success = true;
}

void IO_TOKTD(std::string_view token, bool& success, double& value, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_TOKTD V0.5 ")) return;
  std::string_view t = talvo::trim_blanks(token);
  success = false;
  if (t.find('.') != std::string_view::npos && talvo::read_real_field(t, value)) {
    success = true;
    return;
  }
  // An empty token, or one whose mantissa comes out empty, leaves nothing
  // but a point or an exponent to read: the reading fails, as it does for
  // single precision.
  std::string text;
  bool percent = false;
  double v = 0.0;
  if (!prepare_real(t, kDoubleLimits, text, percent) || !talvo::read_real_field(text, v)) return;
  if (percent) v = v * 0.01;
  value = v;
  success = true;
}

void IO_TOKTL(std::string_view token, bool& success, bool& value, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_TOKTL V0.1 ")) return;
  std::string_view t = talvo::trim_blanks(token);
  success = false;
  if (t.empty()) return;
  std::string word = talvo::to_upper(t.substr(0, std::min<std::size_t>(t.size(), 10)));
  word = std::string(talvo::trim_blanks(word));
  static constexpr const char* kYes[] = {"Y", "YES", "T", "TRUE", "1", ".TRUE.", "OUI", "YA", "\"YES\""};
  static constexpr const char* kNo[] = {"N",  "NO", "NON",  "F", "FALSE", ".FALSE.",
                                        "0", "NEIN", "\"NO\""};
  for (const char* y : kYes)
    if (word == y) {
      value = true;
      success = true;
      return;
    }
  for (const char* n : kNo)
    if (word == n) {
      value = false;
      success = true;
      return;
    }
}

int IO_COUNTCHAR(char c, int n, std::string_view text) {
  if (n < 1) return 0;
  std::size_t m = std::min(static_cast<std::size_t>(n), text.size());
  int count = 0;
  for (std::size_t i = 0; i < m; ++i)
    if (text[i] == c) ++count;
  return count;
}
