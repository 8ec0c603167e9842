#include "graphics/system/graphs/linear_numbers.h"

#include <algorithm>
#include <cmath>

#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "dialogue/messages.h"
#include "dialogue/value_text.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "maths/arrays/extremes.h"

namespace talvo {

namespace {

constexpr int LINEAR_NUMBER_TEXT_LENGTH = 40;

}  // namespace

void gs_linear_numbers(bool x_style, double first, double step, int32_t number, GS_LINEAR_NUMBERS& numbers,
                       int32_t& status) {
  numbers = GS_LINEAR_NUMBERS{};
  if (status != STATUS_GOOD || number < 1) return;
  const GS_ENUM_STYLE style = gs_enum_style(x_style, status);
  if (status != STATUS_GOOD) return;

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
      GS_CAL_ENUMFIELD(static_cast<float>(first / s), static_cast<float>(step / s), style.fraction_length, digits, status);
      if (status != STATUS_GOOD) return;
    } else {
      remove_zeros = true;
    }
  }
  const int field = std::clamp<int>(style.field_length, 1, LINEAR_NUMBER_TEXT_LENGTH);
  digits = std::clamp<int32_t>(digits, 0, field);
  for (int32_t i = 0; i < number; ++i) {
    bool fitted = false;
    std::string text;
    IO_VTOC(static_cast<float>((first + i * step) / s), field, digits, keep_point, remove_zeros, false, fitted, text,
            LINEAR_NUMBER_TEXT_LENGTH, status);
    if (status != STATUS_GOOD) return;
    std::string trimmed(trim_blanks(text));
    trimmed.erase(0, trimmed.find_first_not_of(' ') == std::string::npos ? trimmed.size()
                                                                            : trimmed.find_first_not_of(' '));
    if (!fitted || static_cast<int>(trimmed.size()) > field) trimmed.assign(static_cast<std::size_t>(field), '*');
    numbers.texts.push_back(trimmed);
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
