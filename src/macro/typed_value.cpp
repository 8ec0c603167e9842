/*
 * Both functions spread one TypedValue over the separate output arguments of the evaluator or the
 * variable store and return the code.
 */
#include "macro/typed_value.h"

#include "macro/evaluate.h"
#include "macro/variables.h"

namespace talvo {

int evaluate_value(std::string_view expression, TypedValue& value, int32_t& status) {
  int code = 0;
  IO_EVALUATE(static_cast<int>(expression.size()), expression, code, value.type, value.i, value.l, value.r,
              value.length, value.text, status);
  return code;
}

int variable_value(std::string_view name, TypedValue& value, int32_t& status) {
  // Begins as "not defined", so only a code set by the store can mean success.
  int code = 1;
  IO_INQ_VARIABLE(name, code, value.type, value.i, value.l, value.r, value.length, value.text, status);
  return code;
}

}  // namespace talvo
