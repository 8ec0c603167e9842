#include "dialogue/files/file_series.h"

#include <algorithm>
#include <cstdint>

#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/text/tokens.h"
#include "dialogue/text/value_text.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The integer's text without blanks.
std::string unpadded_integer_text(int32_t value) {
  std::string text;
  IO_ITOC(text, value);
  std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : std::string(talvo::trim_blanks(text.substr(first)));
}

int digits_of(int64_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

using namespace talvo;

void IO_FILENAME(std::string_view prefix, int32_t number, bool fixed, int digits, std::string_view postfix,
                 bool& overflow, std::string& name, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_FILENAME V0.2 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (fixed && digits < 0) {
    status_fail(status, IO_BASE + 33, kPosition);
    return;
  }
  std::string number_text = unpadded_integer_text(number);
  if (fixed) {
    if (digits == 0) {
      number_text.clear();
    } else if (number_text.size() > static_cast<std::size_t>(digits)) {
      overflow = true;
      return;
    } else {
      number_text.insert(0, static_cast<std::size_t>(digits) - number_text.size(), '0');
    }
  }
  name = std::string(trim_blanks(prefix)) + number_text + std::string(trim_blanks(postfix));
  overflow = false;
}

void IO_NEWFILENAME(std::string_view file_name, int32_t increment, int existence_check, int& return_code,
                    std::string& new_file_name, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_NEWFILENAME V0.4")) return;
  std::string directory, base, without_directory, extension;
  IO_DIRPATH(file_name, directory, status);
  IO_BASENAME(file_name, base, status);
  // The extension is taken from the name without its directory, so that a
  // dot in a folder name is never read as the start of an extension.
  IO_NODIRPATH(file_name, without_directory, status);
  IO_EXTENSION(without_directory, extension, status);
  char delimiter = '/';
  IO_DIR_DELIMITER(delimiter, status);

  const std::size_t length = base.size();
  if (length < 2) {
    return_code = 2;
    return;
  }
  // The number is the last run of digits that starts after the first
  // character (0-based start s and one past its end e).
  std::size_t s = 0, e = 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (is_digit(base[i]) && !is_digit(base[i - 1])) {
      s = i;
      e = i;
      while (e < length && is_digit(base[e])) ++e;
    }
  }
  if (e == 0) {
    return_code = 3;
    return;
  }
  bool success = false;
  int32_t value = 0;
  IO_TOKTI(std::string_view(base).substr(s, e - s), success, value, status);
  if (!success) {
    return_code = 4;
    return;
  }
  const int width = static_cast<int>(e - s);
  // Zero-padded when the text is wider than the value needs; values of a
  // million and more are never padded.
  const bool padded = value < 1000000 && width > digits_of(value);
  // A step below zero or beyond the integer range names no member.
  const int64_t stepped = static_cast<int64_t>(value) + increment;
  if (stepped < 0 || stepped > INT32_MAX) {
    return_code = 4;
    return;
  }
  std::string number_text = unpadded_integer_text(static_cast<int32_t>(stepped));
  if (padded && number_text.size() < static_cast<std::size_t>(width))
    number_text.insert(0, static_cast<std::size_t>(width) - number_text.size(), '0');

  std::string result(trim_blanks(directory));
  if (!result.empty() && result.back() != delimiter) result.push_back(delimiter);
  result += base.substr(0, s) + number_text + base.substr(e);
  if (!extension.empty()) result += "." + extension;
  new_file_name = result;

  return_code = 0;
  if (existence_check == 1 || existence_check == 2 || existence_check == 4) {
    bool exists = false;
    int kind = 0;
    int code = 0;
    IO_FILEEXIST(result, exists, kind, code, status);
    if (exists != (existence_check != 4)) return_code = 7;
  }
}

void IO_FILESEQUENCE(std::string_view first_file, std::string_view last_file, int& return_code,
                     int32_t& start, int32_t& end, int32_t& step, std::string& prefix, bool& variable,
                     int& num_chars, std::string& postfix, std::string& extension, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_FILESEQUENCE V0.6")) return;
  const std::string_view first = trim_blanks(first_file);
  const std::string_view last = trim_blanks(last_file);
  const int l1 = static_cast<int>(first.size());
  const int l2 = static_cast<int>(last.size());
  if (l1 == 0 || l2 == 0) {
    return_code = -1;
    return;
  }
  // 1-based access, as the positions of the names are counted.
  auto f = [&](int i) { return first[static_cast<std::size_t>(i - 1)]; };
  auto g = [&](int i) { return last[static_cast<std::size_t>(i - 1)]; };
  auto piece = [](std::string_view text, int from, int to) {
    return to < from ? std::string() : std::string(text.substr(static_cast<std::size_t>(from - 1),
                                                               static_cast<std::size_t>(to - from + 1)));
  };
  const int shorter = std::min(l1, l2);

  int d = 0;
  while (d < shorter && f(d + 1) == g(d + 1)) ++d;

  // Identical names: a series of one file.
  if (l1 == l2 && d == l1) {
    const std::size_t dot = first.find('.');
    if (dot == std::string_view::npos) {
      prefix = first;
      extension.clear();
    } else {
      const int p = static_cast<int>(dot) + 1;
      extension = p < l1 ? piece(first, p, l1) : std::string();
      prefix = piece(first, 1, p - 1);
    }
    start = end = step = 1;
    postfix.clear();
    variable = false;
    num_chars = 0;
    return_code = 0;
    return;
  }

  int s = 0;
  while (s < shorter && f(l1 - s) == g(l2 - s)) ++s;

  // Digits next to the varying part belong to the number.
  if (d + s < l1) {
    while (s > 0 && is_digit(f(l1 - s + 1))) --s;
  }
  if (d + s >= l1 && s > 0) {
    int k = d + 1;
    while (k <= l1 && k + l2 - l1 >= 1 && k + l2 - l1 <= l2 && f(k) == g(k + l2 - l1) && is_digit(f(k))) ++k;
    s = l1 - k + 1;
  }
  while (d > 1 && is_digit(f(d)) && is_digit(g(d))) --d;

  prefix = piece(first, 1, d);
  postfix = piece(first, l1 - s + 1, l1);

  // A name without a varying part has no number of its own: no series can be
  // generated from it.
  if (d + s >= l1 || d + s >= l2) {
    variable = false;
    num_chars = 0;
    return_code = -1;
    return;
  }
  bool success = false;
  IO_TOKTI(piece(first, d + 1, l1 - s), success, start, status);
  if (!success) {
    return_code = -1;
    return;
  }
  IO_TOKTI(piece(last, d + 1, l2 - s), success, end, status);
  if (!success) {
    return_code = -1;
    return;
  }
  step = end < start ? -1 : 1;

  const int width1 = l1 - s - d;
  const int width2 = l2 - s - d;
  if (width1 == width2) {
    variable = false;
    num_chars = width1;
  } else {
    variable = true;
  }

  if (s == 0) {
    extension.clear();
  } else {
    const std::size_t dot = postfix.find('.');
    if (dot == std::string::npos) {
      extension.clear();
    } else {
      extension = postfix.substr(dot);
      postfix = postfix.substr(0, dot);
    }
  }
  return_code = 0;
}
