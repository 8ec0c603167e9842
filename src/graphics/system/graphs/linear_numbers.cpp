#include "graphics/system/graphs/linear_numbers.h"

#include <algorithm>
#include <cmath>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/text/value_text.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "maths/arrays/extremes.h"

namespace talvo {

namespace {

constexpr int LINEAR_NUMBER_TEXT_LENGTH = 40;
// Ticks of single-precision ranges divided by their power of ten have no
// digit beyond this many after the point that could tell two of them apart.
constexpr int32_t MOST_FRACTION_DIGITS = 10;

// "-0.000" and the like read as zero: the sign goes.
void drop_sign_of_zero(std::string& text) {
  if (!text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos) text.erase(0, 1);
}

bool neighbours_differ(const std::vector<std::string>& texts) {
  return std::adjacent_find(texts.begin(), texts.end()) == texts.end();
}

}  // namespace

void gs_axis_numbers(const GS_ENUM_STYLE& style, double first, double step, int32_t number,
                     GS_LINEAR_NUMBERS& numbers, int32_t& status) {
  numbers = GS_LINEAR_NUMBERS{};
  numbers.field = style.field_length;
  if (status != STATUS_GOOD || number < 1) return;
  // The values of the ticks.
  first *= style.unit;
  step *= style.unit;

  const double largest = std::max(std::fabs(first), std::fabs(first + (number - 1) * step));
  numbers.factor_label = largest > 0.0 && (largest > 9999.9 || largest < 0.1);
  if (numbers.factor_label) numbers.scale = MA_POWEROFTEN(largest);
  const double s = numbers.scale;

  int32_t digits = style.fraction_length;
  bool keep_point = true;
  bool remove_zeros = false;
  if (style.shortening) {
    keep_point = false;
    if (style.constant_length) {
      GS_CAL_ENUMFIELD(static_cast<float>(first / s), static_cast<float>(step / s), style.fraction_length, digits,
                       status);
      if (status != STATUS_GOOD) return;
    } else {
      remove_zeros = true;
    }
  }

  // Each added digit widens the field by one character, and by one more
  // for the point when the style's numbers had none.
  for (int32_t added = 0;; ++added) {
    const int32_t widening = added + (added > 0 && digits == 0 ? 1 : 0);
    numbers.field = style.field_length + widening;
    numbers.texts.clear();
    for (int32_t i = 0; i < number; ++i) {
      bool fitted = false;
      std::string text;
      // Each number from its own tick value in double precision, so that
      // numbers a few single-precision steps apart read in even steps.
      io_vtoc_double((first + i * step) / s, numbers.field, digits + added, keep_point, remove_zeros, false, fitted,
                     text, LINEAR_NUMBER_TEXT_LENGTH, status);
      if (status != STATUS_GOOD) return;
      drop_sign_of_zero(text);
      numbers.texts.push_back(std::move(text));
    }
    if (neighbours_differ(numbers.texts) || digits + added >= MOST_FRACTION_DIGITS ||
        numbers.field + 2 > LINEAR_NUMBER_TEXT_LENGTH)
      return;
  }
}

void gs_linear_numbers(bool x_style, double first, double step, int32_t number, GS_LINEAR_NUMBERS& numbers,
                       int32_t& status) {
  numbers = GS_LINEAR_NUMBERS{};
  if (status != STATUS_GOOD || number < 1) return;
  GS_ENUM_STYLE style = gs_enum_style(x_style, status);
  if (status != STATUS_GOOD) return;
  style.field_length = std::clamp<int32_t>(style.field_length, 1, LINEAR_NUMBER_TEXT_LENGTH);
  style.fraction_length = std::clamp<int32_t>(style.fraction_length, 0, style.field_length);
  gs_axis_numbers(style, first, step, number, numbers, status);
  if (status != STATUS_GOOD) return;
  const std::size_t field = static_cast<std::size_t>(std::min(numbers.field, LINEAR_NUMBER_TEXT_LENGTH));
  for (std::string& text : numbers.texts) {
    const std::string_view trimmed = trim_blanks(text);
    const std::size_t start = std::min(trimmed.find_first_not_of(' '), trimmed.size());
    text = std::string(trimmed.substr(start));
    if (text.size() > field) text.assign(field, '*');
  }
}

std::string gs_factor_label(double scale, int32_t& status) {
  const int32_t exponent = real_to_nearest_int(std::log10(scale));
  bool fitted = false;
  std::string number;
  IO_VTOC(static_cast<float>(exponent), 5, 1, false, true, false, fitted, number, 5, status);
  return "*10E" + std::string(trim_blanks(number));
}

}  // namespace talvo
