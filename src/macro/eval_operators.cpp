// Arithmetic and logical operators of the evaluator, and the fetches of one
// operand as an integer, a real, a number or a logical.
#include <cmath>
#include <cstdint>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/tokens.h"
#include "macro/eval_workspace.h"

using namespace talvo;

namespace {

// 32-bit integer arithmetic that wraps around on overflow.
int32_t wrap_add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
// The operation is done on uint32_t, where overflow is defined to wrap, and cast back, because
// signed overflow is undefined in C++.
int32_t wrap_sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t wrap_mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Settles the special bases and exponents first, then squares in uint32_t so that an overflow
// wraps as it does in wrap_mul. For 3^5 the result goes 3, 3, 243 while the base goes 9, 81.
int32_t integer_power(int32_t a, int32_t b) {
  if (b == 1) return a;
  if (b == 0 || a == 1) return 1;
  if (a == 0 && b > 0) return 0;
  // For a negative odd exponent b % 2 is -1, not 1, so the test is against zero. (-1)^-3 therefore
  // gives -1.
  if (a == -1) return (b % 2 == 0) ? 1 : -1;
  // Here the base is 0 or at least 2 in size. For the latter the true value is a fraction that
  // truncates to zero, as 2^-1 does. The loop below needs a non-negative exponent.
  if (b < 0) return 0;
  uint32_t result = 1, base = static_cast<uint32_t>(a);
  uint32_t e = static_cast<uint32_t>(b);
  while (e != 0) {
    if (e & 1u) result *= base;
    e >>= 1;
    if (e != 0) base *= base;
  }
  return static_cast<int32_t>(result);
}

// A real raised to an integer power, by squaring in double precision.
float real_integer_power(float x, int32_t k) {
  if (k == 0) return 1.0f;
  double base = x;
  // The exponent is widened to 64 bits so that negating INT32_MIN below cannot overflow.
  int64_t e = k;
  if (e < 0) {
    // The base is inverted once and the exponent made positive, so 2.0 to the power -3 becomes 0.5
    // cubed, 0.125.
    base = 1.0 / base;
    e = -e;
  }
  double result = 1.0;
  while (e != 0) {
    if (e & 1) result *= base;
    e >>= 1;
    // The squaring after the last exponent bit is skipped, as its result would not be used.
    if (e != 0) base *= base;
  }
  return static_cast<float>(result);
}

// Fetches an operand for arithmetic: "i", "r" or "s" (a "u" text is read as a
// number). False after the report of an operand that is no number.
bool arithmetic_operand(IO_EVAL_WORKSPACE& ws, int k, char& t, int32_t& iv, float& rv, int& error_code,
                        int32_t& status) {
  // t starts as the type in the table and becomes "i" or "r" when a "u" text converts. The table
  // entry itself is not changed here.
  t = ws.type(k);
  if (t == 'i') {
    iv = ws.cell(k);
    return true;
  }
  if (t == 'r') {
    rv = ws.real(k);
    return true;
  }
  // A string is accepted without a value in iv or rv. The caller must test for "s" before it uses
  // either of them.
  if (t == 's') return true;
  if (t == 'u') {
    bool ok = false;
    // The integer reading is tried first, so a text that passes it takes part in integer
    // arithmetic, with truncating division. The real reading is only the second choice.
    IO_TOKTI(ws.text(k), ok, iv, status);
    if (ok) {
      t = 'i';
      return true;
    }
    IO_TOKTR(ws.text(k), ok, rv, status);
    if (ok) {
      t = 'r';
      return true;
    }
  }
  IO_EVAL_OPREPORT("Operand not convertible to INTEGER nor REAL", ws.type(k), ws.cell(k), ws, error_code, status);
  return false;
}

// Takes the low bit of an "l" cell, or reads a "u" text through eval_text_logical. On failure the
// report sets error_code to 2 and value is left as it was.
bool logical_operand(IO_EVAL_WORKSPACE& ws, int k, bool& value, int& error_code, int32_t& status) {
  char t = ws.type(k);
  if (t == 'l') {
    value = (ws.cell(k) & 1) != 0;
    return true;
  }
  if (t == 'u' && eval_text_logical(ws.text(k), value)) return true;
  IO_EVAL_OPREPORT("Operand not a LOGICAL", t, ws.cell(k), ws, error_code, status);
  return false;
}

// The right operand leaves the table and the sub-pattern becomes one "o".
void close_two_operand(IO_EVAL_WORKSPACE& ws, std::size_t q, int n) {
  // In "o+o*o" with q = 2, n is 2. Operand 3 is dropped and two characters after position 2 are
  // erased, which leaves "o+o" with two operands, so pattern and table stay in step.
  IO_EVAL_SHIFT(n + 1, 1, ws);
  ws.PATTERN.erase(q + 1, 2);
}

}  // namespace

// The middle character of sub_pattern is the operator. The result overwrites the left operand n,
// then the right one is removed. The steps at the end also run after an error, and IO_EVAL_REDUCE
// stops on the non-zero error_code.
void IO_EVAL_ARITHMETIC(std::string_view sub_pattern, IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  std::size_t q = ws.PATTERN.find(sub_pattern);
  if (q == std::string::npos) return;
  // Counting the "o" characters up to and including position q gives the 1-based number of the
  // left operand, since the pattern has one "o" for each table entry, in the same order.
  int n = eval_count(ws.PATTERN, 'o', q + 1);
  char op = sub_pattern[1];
  char lt = ' ', rt = ' ';
  int32_t li = 0, ri = 0;
  float lr = 0.0f, rr = 0.0f;
  if (arithmetic_operand(ws, n, lt, li, lr, error_code, status) &&
      arithmetic_operand(ws, n + 1, rt, ri, rr, error_code, status)) {
    if (lt == 's' || rt == 's') {
      // Of the operators only "+" is defined for strings, and only when both sides are "s". Any
      // other mix with a string ends in error_code 1, without a message from here.
      if (lt == 's' && rt == 's' && op == '+') {
        std::string joined(ws.text(n));
        joined.append(ws.text(n + 1));
        int s = ws.cell(n);
        // The joined text goes into the left operand's own slot, so its type and cell stay valid.
        // set_slot cuts what exceeds one slot.
        if (ws.valid_slot(s)) ws.set_slot(s, joined);
      } else {
        error_code = 1;
      }
    } else if (lt == 'i' && rt == 'i') {
      int32_t result = 0;
      switch (op) {
        case '+': result = wrap_add(li, ri); break;
        case '-': result = wrap_sub(li, ri); break;
        case '*': result = wrap_mul(li, ri); break;
        case '^': result = integer_power(li, ri); break;
        case '/':
          if (ri == 0) {
            IO_WRITE("WARNING: Integer division by zero", status);
            error_code = 2;
          } else if (li == INT32_MIN && ri == -1) {
            // The quotient 2147483648 does not fit in 32 bits and the signed division would be
            // undefined, so the wrapped value is given directly.
            result = INT32_MIN;
          } else {
            result = li / ri;
          }
          break;
        default: break;
      }
      // After a division by zero the left operand keeps its old type and value.
      if (error_code == 0) {
        ws.type(n) = 'i';
        ws.cell(n) = result;
      }
    } else {
      float result = 0.0f;
      // One integer and one real are computed as reals. A float holds integers exactly only up to
      // 2^24, so 16777217 becomes 16777216.
      float a = lt == 'i' ? static_cast<float>(li) : lr;
      float b = rt == 'i' ? static_cast<float>(ri) : rr;
      switch (op) {
        case '+': result = a + b; break;
        case '-': result = a - b; break;
        case '*': result = a * b; break;
        case '/': result = a / b; break;
        // A real with an integer exponent is multiplied out, so -2.0 cubed is -8.0. The other
        // combinations go through std::pow, which gives NaN for a negative base with a fractional
        // exponent.
        case '^': result = (lt == 'r' && rt == 'i') ? real_integer_power(lr, ri) : std::pow(a, b); break;
        default: break;
      }
      ws.type(n) = 'r';
      ws.set_real(n, result);
    }
  }
  close_two_operand(ws, q, n);
}

void IO_EVAL_LOGICAL(std::string_view sub_pattern, IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  std::size_t q = ws.PATTERN.find(sub_pattern);
  if (q == std::string::npos) return;
  int n = eval_count(ws.PATTERN, 'o', q + 1);
  bool a = false, b = false;
  if (logical_operand(ws, n, a, error_code, status) && logical_operand(ws, n + 1, b, error_code, status)) {
    // Logicals are widened to all ones or all zeros, so that the bitwise operators below give -1
    // or 0 again.
    int32_t x = a ? -1 : 0, y = b ? -1 : 0, result = 0;
    switch (sub_pattern[1]) {
      case '&': result = x & y; break;
      case '|': result = x | y; break;
      // Equivalence is the inverted exclusive or: for two true operands -1 ^ -1 is 0, and ~0 is
      // -1, true.
      case '@': result = ~(x ^ y); break;
      case ';': result = x ^ y; break;
      default: break;
    }
    ws.type(n) = 'l';
    ws.cell(n) = result;
  }
  close_two_operand(ws, q, n);
}

// Accepts "i" and a "u" text that reads as an integer. A real is refused, not truncated. The text
// is read into a local, so value is unchanged after a failure.
void IO_EVAL_TOINTEGER(IO_EVAL_WORKSPACE& ws, int k, int& error_code, int32_t& value, int32_t& status) {
  error_code = 0;
  char t = ws.type(k);
  if (t == 'i') {
    value = ws.cell(k);
    return;
  }
  if (t == 'u') {
    bool ok = false;
    int32_t v = 0;
    IO_TOKTI(ws.text(k), ok, v, status);
    if (ok) {
      value = v;
      return;
    }
  }
  IO_EVAL_OPREPORT("Operand not an INTEGER", t, ws.cell(k), ws, error_code, status);
}

// Integers are converted as well, unlike in IO_EVAL_TOINTEGER, which takes no reals. After a
// failure value is unchanged and error_code is 2.
void IO_EVAL_TOREAL(IO_EVAL_WORKSPACE& ws, int k, int& error_code, float& value, int32_t& status) {
  error_code = 0;
  char t = ws.type(k);
  if (t == 'r') {
    value = ws.real(k);
    return;
  }
  if (t == 'i') {
    value = static_cast<float>(ws.cell(k));
    return;
  }
  if (t == 'u') {
    bool ok = false;
    float v = 0.0f;
    IO_TOKTR(ws.text(k), ok, v, status);
    if (ok) {
      value = v;
      return;
    }
  }
  IO_EVAL_OPREPORT("Operand not convertable to REAL", t, ws.cell(k), ws, error_code, status);
}

// Passes a string through as type "s" with no number and no error, so the caller has to check
// type, as unary_minus does. A "u" text is tried as an integer before a real.
void IO_EVAL_TONUMBER(IO_EVAL_WORKSPACE& ws, int k, int& error_code, char& type, int32_t& int_value,
                      float& real_value, int32_t& status) {
  error_code = 0;
  char t = ws.type(k);
  if (t == 'r' || t == 'i' || t == 's') {
    type = t;
    if (t == 'r') real_value = ws.real(k);
    if (t == 'i') int_value = ws.cell(k);
    return;
  }
  if (t == 'u') {
    bool ok = false;
    IO_TOKTI(ws.text(k), ok, int_value, status);
    if (ok) {
      type = 'i';
      return;
    }
    IO_TOKTR(ws.text(k), ok, real_value, status);
    if (ok) {
      type = 'r';
      return;
    }
  }
  IO_EVAL_OPREPORT("Operand not convertible to INTEGER nor REAL", t, ws.cell(k), ws, error_code, status);
}

// Only fetches the operand as a logical. The value is returned as it stands, and logical_not does
// the negation.
void IO_EVAL_NOT(IO_EVAL_WORKSPACE& ws, int k, int& error_code, bool& value, int32_t& status) {
  error_code = 0;
  logical_operand(ws, k, value, error_code, status);
}
