// A value of any of the macro language's types, as the evaluator and the
// variable store hand it out, and the two calls that fill one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo {

// Only the member of the value's type is meaningful: i for "i", l for "l",
// r for "r", length and text for "s" and "u".
struct TypedValue {
  char type = ' ';
  int32_t i = 0;
  bool l = false;
  float r = 0.0f;
  int length = 0;
  std::string text;
};

// Evaluates the whole expression; the evaluator's error code, 0 when the
// value was set.
int evaluate_value(std::string_view expression, TypedValue& value, int32_t& status);

// Reads the variable of that name; the store's return code, 0 when the value
// was set and 1 when the variable is not defined.
int variable_value(std::string_view name, TypedValue& value, int32_t& status);

}  // namespace talvo
