// The operation table of the calculator: what each command word does to the
// stack, the memory and the registers, and the lines it writes.
#include <algorithm>
#include <cmath>
#include <complex>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/pager.h"
#include "dialogue/console/prompts.h"
#include "dialogue/real_to_int.h"
#include "dialogue/status.h"
#include "macro/variables.h"
#include "main/interface/calculator.h"

using namespace talvo;

namespace {

// Single precision, like the stack values. The same constant serves both directions of the degree
// conversion, so an arc function followed by its direct one returns to the start within rounding.
constexpr float kPi = 3.1415926f;
constexpr float kDegrees = 180.0f;
constexpr float kKevAngstrom = 12.39852f;  // photon energy (keV) times wavelength (Angstroms)
constexpr double kIntegerTolerance = 0.00001;

// The stack seen through entry numbers counted from 1 (the bottom).
struct stack_view {
  calculator_state_block& s;
  // Needs count of at least 1. With count 0 the index would wrap to a huge unsigned number, so
  // calculator_operate compares count with the operand table before a branch comes here.
  calc_value& top() { return s.stack[static_cast<std::size_t>(s.count - 1)]; }
  // Needs count of at least 2, which the rows listed with two operands in operands_needed
  // guarantee.
  calc_value& lower() { return s.stack[static_cast<std::size_t>(s.count - 2)]; }
  void push(calc_value v, int32_t& status) {
    TVO_CALC_PUSH(v, CALCULATOR_STACK_SIZE, s.count, s.stack.data(), status);
  }
  // The result of a two-operand operation goes into the lower entry.
  void replace_both(calc_value v) {
    // Written before the count drops, because lower() is found from count. The old top stays in
    // the array above count, where no operation reads it.
    lower() = v;
    --s.count;
  }
};

// a / b for complex values, formed in double precision and stored in single.
calc_value divide(calc_value a, calc_value b) {
  // Double precision keeps the squares in range: a part of 1e30 squares to 1e60, far beyond a
  // float. A zero divisor is not refused here; 1 / 0 forms 0 / 0 in both parts and gives NaN.
  const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
  const double denominator = br * br + bi * bi;
  return calc_value(static_cast<float>((ar * br + ai * bi) / denominator),
                    static_cast<float>((ai * br - ar * bi) / denominator));
}

// Used on the results of the arc functions: acos(0) is about 1.5708 radians and becomes 90.
float to_degrees(float radians) { return radians * kDegrees / kPi; }

// The integer a real part truncates to, when it lies in the range of 32-bit
// integers; false (after a warning) otherwise.
bool integer_part(float v, int32_t& k, int32_t& status) {
  const double t = std::trunc(static_cast<double>(v));
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
  // Truncation comes first, so -2.7 passes as -2. The float nearest to 2147483647 is 2147483648
  // and is refused.
  if (!(t >= -2147483648.0 && t <= 2147483647.0)) {
    IO_WRITE("WARNING: Value is outside the range of integers", status);
    return false;
  }
  k = real_to_int(t);
  return true;
}

// The rows that use only the real part say when an imaginary part is lost.
void real_only(calc_value top, int32_t& status) {
  if (top.imag() != 0.0f || std::isnan(top.imag()))
    IO_WRITE("WARNING: Imaginary part of number will be ignored for this operation", status);
}

void write_value(std::string_view label, calc_value v, int32_t& status) {
  IO_WRITE(std::string(label) + calculator_value_text(v), status);
}

// "VARIABLE" and "SYMBOL": the top value as an internal variable.
void define_variable(calculator_state_block& s, int32_t& status) {
  int count = 0;
  int return_code = 0;
  std::string name;
  char type = ' ';
  int32_t int_value = 0;
  bool log_value = false;
  float real_value = 0.0f;
  int text_length = 0;
  std::string text_value;
  // This first inquiry, for variable 1, serves to learn how many variables exist; the cursor can
  // only be wrapped once count is known.
  IO_INQ_VARNUM(1, count, return_code, name, type, int_value, log_value, real_value, text_length, text_value,
                status);
  if (status != STATUS_GOOD) return;
  std::string proposal = "#VALUE";
  if (count > 0) {
    // Steps to the variable after the last one, so repeated commands propose the variables in
    // turn. With 3 variables and the cursor at 3, it becomes 4 and wraps to 1. The step is kept
    // even when the prompt below ends with a bad status.
    ++s.variable_cursor;
    if (s.variable_cursor > count || s.variable_cursor < 1) s.variable_cursor = 1;
    IO_INQ_VARNUM(s.variable_cursor, count, return_code, name, type, int_value, log_value, real_value, text_length,
                  text_value, status);
    if (return_code == 0) proposal = name;
  }
  std::string variable = proposal;
  IO_INPTOKEN(true, "ENTER VARIABLE NAME", 1, {"Enter name of internal variable to define"}, 1, {"Enter string"},
              101, variable, status);
  if (status != STATUS_GOOD) return;

  const float x = s.stack[static_cast<std::size_t>(s.count - 1)].real();
  const int32_t k = real_to_nearest_int(x);
  // The tolerance is relative to x, so large values count as integers more readily: 1000000.5
  // differs from its nearest integer by 0.5, a ratio of 5e-7, and is stored as an integer, while
  // 2.5 gives 0.2 and stays real. Testing for zero first avoids 0 / 0.
  const bool integral =
      x == 0.0f || std::fabs(static_cast<double>(k) - x) / std::fabs(static_cast<double>(x)) < kIntegerTolerance;
  IO_SET_VARIABLE(variable, integral ? 'i' : 'r', k, false, x, 0, "", return_code, status);
  if (status != STATUS_GOOD) return;
  s.variable_cursor = IO_VAR_NUMBER(variable, status);
}

// Operand counts and the message for too few.
struct needs {
  int count;
  std::string_view message;
};
constexpr std::string_view kNotEnough = "Not enough operands for operator";

// Words not listed fall to the last line and need one operand. That covers the one-operand
// functions and S1 to S4, but also an unknown word, which on an empty stack gets the message about
// operands. A new command that works on an empty stack has to be added to the first list.
needs operands_needed(std::string_view c) {
  if (c == "?" || c == "CLEAR" || c == "EXIT" || c == "QUIT" || c == "MEMORY" || c == "PI" || c == "PUSH" ||
      c == "R1" || c == "R2" || c == "R3" || c == "R4" || c == "RECALL" || c == "REGISTERS")
    return {0, kNotEnough};
  if (c == "+" || c == "ADDITION" || c == "-" || c == "SUBTRACTION" || c == "*" || c == "MULTIPLICATION" ||
      c == "/" || c == "DIVISION" || c == "EXCHANGE" || c == "MAXIMUM" || c == "MINIMUM" || c == "MODULUS" ||
      c == "POWER")
    return {2, kNotEnough};
  if (c == "POP") return {1, "The stack is empty !"};
  if (c == "STACK") return {1, "The stack is empty"};
  if (c == "SYMBOL" || c == "VARIABLE") return {1, "WARNING: No value is defined"};
  return {1, kNotEnough};
}

}  // namespace

namespace talvo {

void calculator_operate(std::string_view c, calculator_state_block& s, bool& leave, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine  TVO_CALCULATOR V0.16")) return;
  const needs need = operands_needed(c);
  // This test protects every use of top() and lower() in the branches below, none of which checks
  // count again for its operands.
  if (s.count < need.count) {
    IO_WRITE(need.message, status);
    return;
  }
  stack_view st{s};
  bool result = true;  // write the result line

  if (c == "?") {
    IO_TEXT(static_cast<int>(calculator_help_lines().size()), calculator_help_lines(), status);
    result = false;
  } else if (c == "+" || c == "ADDITION") {
    st.replace_both(st.lower() + st.top());
  } else if (c == "-" || c == "SUBTRACTION") {
    // The top value is the left operand: with 2 pushed and then 5, the result is 5 - 2 = 3.
    // Division and modulus take their operands in the same order.
    st.replace_both(st.top() - st.lower());
  } else if (c == "*" || c == "MULTIPLICATION") {
    st.replace_both(st.lower() * st.top());
  } else if (c == "/" || c == "DIVISION") {
    st.replace_both(divide(st.top(), st.lower()));
  } else if (c == "1/X" || c == "RECIPROCAL") {
    st.top() = divide(calc_value(1.0f, 0.0f), st.top());
  } else if (c == "ABSOLUTE") {
    const double re = st.top().real(), im = st.top().imag();
    st.top() = calc_value(static_cast<float>(std::sqrt(re * re + im * im)), 0.0f);
  } else if (c == "ACOSINE" || c == "ARCCOSINE") {
    real_only(st.top(), status);
    st.top() = calc_value(to_degrees(std::acos(st.top().real())), 0.0f);
  } else if (c == "ASINE" || c == "ARCSINE") {
    real_only(st.top(), status);
    st.top() = calc_value(to_degrees(std::asin(st.top().real())), 0.0f);
  } else if (c == "ATANGENT" || c == "ARCTANGENT") {
    real_only(st.top(), status);
    st.top() = calc_value(to_degrees(std::atan(st.top().real())), 0.0f);
  } else if (c == "CLEAR") {
    s.count = 0;
    result = false;
  } else if (c == "COSINE") {
    st.top() = std::cos(st.top() * (kPi / kDegrees));
  } else if (c == "DUPLICATE") {
    // The value is passed by copy, so it survives the shift of the entries when the stack is full.
    st.push(st.top(), status);
    result = false;
  } else if (c == "ENERGY" || c == "WAVELENGTH") {
    if (st.top().real() == 0.0f) {
      IO_WRITE(c == "ENERGY" ? "WARNING: Wavelength cannot be 0.0" : "WARNING: Energy cannot be 0.0", status);
      result = false;
    } else {
      st.top() = divide(calc_value(kKevAngstrom, 0.0f), st.top());
    }
  } else if (c == "EXCHANGE") {
    std::swap(st.top(), st.lower());
  } else if (c == "EXIT" || c == "QUIT") {
    leave = true;
    result = false;
  } else if (c == "EXPONENTIAL") {
    st.top() = std::exp(st.top());
  } else if (c == "INTEGER") {
    int32_t k = 0;
    if (integer_part(st.top().real(), k, status))
      st.top() = calc_value(static_cast<float>(k), 0.0f);
    else
      result = false;
  } else if (c == "LN") {
    st.top() = std::log(st.top());
  } else if (c == "LOGARITHM") {
    real_only(st.top(), status);
    st.top() = calc_value(std::log10(st.top().real()), 0.0f);
  } else if (c == "MAXIMUM") {
    // Imaginary parts are dropped here without the warning of real_only, as they are for the
    // minimum.
    st.replace_both(calc_value(std::max(st.lower().real(), st.top().real()), 0.0f));
  } else if (c == "MEMORY") {
    write_value("MEMORY: ", s.memory, status);
    result = false;
  } else if (c == "MINIMUM") {
    st.replace_both(calc_value(std::min(st.lower().real(), st.top().real()), 0.0f));
  } else if (c == "MODULUS") {
    // Integer remainder with the sign of the dividend; a zero divisor or a
    // value beyond the integers is refused and the stack stays as it was.
    int32_t dividend = 0;
    int32_t divisor = 0;
    // The top is the dividend and the lower entry the divisor. If the top is out of range, the
    // second conversion is skipped and one warning appears.
    if (!integer_part(st.top().real(), dividend, status) || !integer_part(st.lower().real(), divisor, status)) {
      result = false;
    } else if (divisor == 0) {
      IO_WRITE("WARNING: Divisor cannot be 0", status);
      result = false;
    } else {
      // In 64 bits because -2147483648 % -1 overflows in 32. The sign follows the dividend: -7 and
      // 3 give -1.
      const int64_t remainder = static_cast<int64_t>(dividend) % static_cast<int64_t>(divisor);
      st.replace_both(calc_value(static_cast<float>(remainder), 0.0f));
    }
  } else if (c == "NEGATION") {
    st.top() = -st.top();
  } else if (c == "PI") {
    st.push(calc_value(kPi, 0.0f), status);
  } else if (c == "POP") {
    --s.count;
    // The line then shows the newly uncovered top; after the last entry is gone there is nothing
    // to show.
    result = s.count > 0;
  } else if (c == "POWER") {
    // Raises the lower entry to the power of the top: 2 pushed, then 3, gives exp(3 ln 2) = 8.
    // Going through the complex logarithm lets a negative base take a fractional power.
    st.replace_both(std::exp(st.top() * std::log(st.lower())));
  } else if (c == "PUSH") {
    st.push(s.count == 0 ? calc_value(0.0f, 0.0f) : st.top(), status);
    result = false;
  } else if (c.size() == 2 && (c[0] == 'R' || c[0] == 'S') && c[1] >= '1' && c[1] <= '4') {
    // The digit selects the register counted from 0, so "R3" uses index 2. R pushes the register
    // and can grow the stack; S copies the top and leaves the stack alone.
    calc_value& reg = s.registers[static_cast<std::size_t>(c[1] - '1')];
    if (c[0] == 'R') {
      st.push(reg, status);
    } else {
      reg = st.top();
      result = false;
    }
  } else if (c == "RECALL") {
    st.push(s.memory, status);
  } else if (c == "REGISTERS") {
    for (int i = 0; i < 4; ++i)
      write_value("REGISTER " + format_i(i + 1, 1) + ": ", s.registers[static_cast<std::size_t>(i)], status);
    result = false;
  } else if (c == "SINE") {
    st.top() = std::sin(st.top() * (kPi / kDegrees));
  } else if (c == "SQUARE ROOT" || c == "SQRT") {
    st.top() = std::sqrt(st.top());
  } else if (c == "STACK") {
    for (int i = 1; i <= s.count; ++i)
      write_value("Element " + format_i(i, 2) + " = ", s.stack[static_cast<std::size_t>(i - 1)], status);
    result = false;
  } else if (c == "STORE") {
    s.memory = st.top();
    result = false;
  } else if (c == "SYMBOL" || c == "VARIABLE") {
    define_variable(s, status);
    result = false;
  } else if (c == "TANGENT") {
    real_only(st.top(), status);
    st.top() = calc_value(std::tan(st.top().real() * (kPi / kDegrees)), 0.0f);
  } else {
    result = false;
  }
  // Reached with the final top after a branch that left result true. The count is tested again
  // because a branch may have emptied the stack.
  if (result && s.count > 0) write_value("RESULT: ", st.top(), status);
}

}  // namespace talvo
