// The intrinsic functions of the evaluator: 23 of one operand, 11 of two,
// and MAX and MIN of three or more.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/real_to_int.h"
#include "macro/eval_workspace.h"

using namespace talvo;

namespace {

void unknown_function(int& error_code, int32_t& status) {
  IO_WRITE("ERROR: Unknown function", status);
  error_code = 2;
}

// Closes the gap left by function k, counted from 1, by moving the later names down. With three
// names and k = 2, the third moves to second place and the count drops to 2. The n-th 'f' of the
// pattern must keep matching the n-th name, so each removal goes with the removal of one 'f'.
void remove_function(IO_EVAL_WORKSPACE& ws, int k) {
  for (int j = k; j < ws.NUM_FUNCTIONS; ++j)
    ws.FUNCTION_NAMES[static_cast<std::size_t>(j - 1)] = ws.FUNCTION_NAMES[static_cast<std::size_t>(j)];
  --ws.NUM_FUNCTIONS;
}

// An index out of range gives an empty name, which matches no function and so ends in the
// unknown-function report. A valid result refers into the table and is good only until
// remove_function moves the names.
const std::string& function_name(IO_EVAL_WORKSPACE& ws, int k) {
  static const std::string none;
  if (k < 1 || k > ws.NUM_FUNCTIONS) return none;
  return ws.FUNCTION_NAMES[static_cast<std::size_t>(k - 1)];
}

// Negates in unsigned arithmetic, because negating the lowest integer as a signed value is
// undefined. That one value, -2147483648, comes back unchanged and still negative.
int32_t wrap_abs(int32_t v) { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }

// A real that fits no 32-bit integer is refused instead of clamped.
bool real_in_integer_range(float v, int& error_code, int32_t& status) {
  // The limits are floats next to the integer range. -2147483904 is the float just below
  // -2147483648, so the lowest integer passes; 2147483648 is excluded, which makes 2147483520 the
  // largest float accepted. NaN and infinities fail the first test.
  if (std::isfinite(v) && v > -2147483904.0f && v < 2147483648.0f) return true;
  IO_WRITE("WARNING: Value outside the INTEGER range", status);
  error_code = 2;
  return false;
}

// The text of a character-function operand; false after the report.
bool text_operand(IO_EVAL_WORKSPACE& ws, int k, std::string_view message, std::string_view problem,
                  int& error_code, int32_t& status) {
  if (is_text_operand(ws.type(k))) return true;
  IO_EVAL_OPREPORT(message, ws.type(k), ws.cell(k), ws, error_code, status);
  if (!problem.empty()) IO_WRITE(problem, status);
  return false;
}

using RealFunction = float (*)(float);

// Gives a null pointer for a name outside the table, which lets function1 go on to the functions
// that need special handling. AINT cuts towards zero, -2.7 to -2, while ANINT rounds halves away
// from zero, 2.5 to 3.
RealFunction real_function(const std::string& name) {
  struct Entry {
    const char* name;
    RealFunction f;
  };
  static const Entry kTable[] = {
      {"ACOS", [](float x) { return std::acos(x); }},   {"AINT", [](float x) { return std::trunc(x); }},
      {"ANINT", [](float x) { return std::round(x); }}, {"ASIN", [](float x) { return std::asin(x); }},
      {"ATAN", [](float x) { return std::atan(x); }},   {"COS", [](float x) { return std::cos(x); }},
      {"COSH", [](float x) { return std::cosh(x); }},   {"EXP", [](float x) { return std::exp(x); }},
      {"LOG", [](float x) { return std::log(x); }},     {"LOG10", [](float x) { return std::log10(x); }},
      {"SIN", [](float x) { return std::sin(x); }},     {"SINH", [](float x) { return std::sinh(x); }},
      {"SQRT", [](float x) { return std::sqrt(x); }},   {"TAN", [](float x) { return std::tan(x); }},
      {"TANH", [](float x) { return std::tanh(x); }},
  };
  for (const Entry& e : kTable)
    if (name == e.name) return e.f;
  return nullptr;
}

// Computes a one-operand function into operand a; false when refused.
bool function1(IO_EVAL_WORKSPACE& ws, const std::string& name, int a, int& error_code, int32_t& status) {
  // All table functions share this path: the operand is made real first, so SQRT of the integer 4
  // gives the real 2.0.
  if (RealFunction f = real_function(name)) {
    float x = 0.0f;
    IO_EVAL_TOREAL(ws, a, error_code, x, status);
    if (error_code != 0) return false;
    ws.type(a) = 'r';
    ws.set_real(a, f(x));
    return true;
  }
  if (name == "ABS" || name == "INT" || name == "NINT" || name == "REAL") {
    char t = ' ';
    int32_t iv = 0;
    float rv = 0.0f;
    char original = ws.type(a);
    IO_EVAL_TONUMBER(ws, a, error_code, t, iv, rv, status);
    if (error_code != 0) return false;
    if (name == "REAL") {
      if (t == 'i') {
        ws.type(a) = 'r';
        ws.set_real(a, static_cast<float>(iv));
      } else if (t == 'r' && original == 'r') {
        ws.set_real(a, rv);
      }
      return true;
    }
    // The type is still 's' when the text could not be read as a number, so ABS, INT and NINT have
    // nothing to work on.
    if (t == 's') {
      IO_EVAL_OPREPORT("Operand not convertible to INTEGER nor REAL", ws.type(a), ws.cell(a), ws, error_code, status);
      return false;
    }
    if (name == "ABS") {
      ws.type(a) = t;
      if (t == 'i')
        ws.cell(a) = wrap_abs(iv);
      else
        ws.set_real(a, std::fabs(rv));
      return true;
    }
    if (t == 'r') {
      // The range test sees the value after rounding, the one that would be stored: for -3.7 that
      // is -4 with NINT and -3 with INT.
      if (!real_in_integer_range(name == "NINT" ? std::round(rv) : std::trunc(rv), error_code, status)) return false;
      iv = name == "NINT" ? real_to_nearest_int(rv) : real_to_int(rv);
    }
    ws.type(a) = 'i';
    ws.cell(a) = iv;
    return true;
  }
  if (name == "CHAR") {
    int32_t code = 0;
    IO_EVAL_TOINTEGER(ws, a, error_code, code, status);
    if (error_code != 0) return false;
    // Only the low eight bits count, so 321 gives the same character as 65, and -1 the same as
    // 255.
    char c = static_cast<char>(static_cast<uint32_t>(code) & 0xFFu);
    // A text operand's cell holds the number of its slot, not the characters. Slot 0 means that
    // none was available.
    int s = eval_new_slot(ws, std::string_view(&c, 1), error_code, status);
    if (s == 0) return false;
    ws.type(a) = 's';
    ws.cell(a) = s;
    return true;
  }
  if (name == "ICHAR" || name == "LEN" || name == "LEN_TRIM") {
    if (!text_operand(ws, a, "Operand not convertible to CHARACTER string",
                      "         Problem with " + name + " function operand", error_code, status))
      return false;
    std::string_view text = ws.text(a);
    int32_t result = 0;
    if (name == "ICHAR") {
      // An empty text counts as a blank, code 32. The cast to unsigned char keeps codes above 127
      // from turning negative.
      result = text.empty() ? 32 : static_cast<unsigned char>(text.front());
    } else if (name == "LEN") {
      result = static_cast<int32_t>(text.size());
    } else {
      // Only trailing blanks are dropped: for "ab" followed by two blanks LEN gives 4 and LEN_TRIM
      // 2, and a text of blanks gives 0.
      std::size_t n = text.size();
      while (n > 0 && text[n - 1] == ' ') --n;
      result = static_cast<int32_t>(n);
    }
    ws.type(a) = 'i';
    ws.cell(a) = result;
    return true;
  }
  unknown_function(error_code, status);
  return false;
}

bool function2(IO_EVAL_WORKSPACE& ws, const std::string& name, int a, int& error_code, int32_t& status) {
  // The operands lie side by side. The result replaces the first, and the caller closes up the
  // second.
  int b = a + 1;
  if (name == "ATAN2") {
    float y = 0.0f, x = 0.0f;
    IO_EVAL_TOREAL(ws, a, error_code, y, status);
    // Converted only if the first operand was accepted, so that its error code is not overwritten.
    if (error_code == 0) IO_EVAL_TOREAL(ws, b, error_code, x, status);
    if (error_code != 0) return false;
    ws.type(a) = 'r';
    ws.set_real(a, std::atan2(y, x));
    return true;
  }
  if (name == "INDEX" || name == "LGE" || name == "LGT" || name == "LLE" || name == "LLT") {
    if (!text_operand(ws, a, "Operand not a CHARACTER string", "", error_code, status)) return false;
    if (!text_operand(ws, b, "Operand not a CHARACTER string", "", error_code, status)) return false;
    std::string_view x = ws.text(a), y = ws.text(b);
    if (name == "INDEX") {
      int32_t pos = 0;
      if (y.empty()) {
        pos = 1;
      } else {
        std::size_t f = x.find(y);
        // Positions count from 1 and 0 means not found: "cd" in "abcd" gives 3.
        pos = f == std::string_view::npos ? 0 : static_cast<int32_t>(f + 1);
      }
      ws.type(a) = 'i';
      ws.cell(a) = pos;
      return true;
    }
    int c = eval_compare_texts(x, y);
    bool result = name == "LGE" ? c >= 0 : name == "LGT" ? c > 0 : name == "LLE" ? c <= 0 : c < 0;
    ws.type(a) = 'l';
    // Logical values are stored as -1 for true and 0 for false.
    ws.cell(a) = result ? -1 : 0;
    return true;
  }
  if (name == "DIM" || name == "MAX" || name == "MIN" || name == "MOD" || name == "SIGN") {
    char ta = ' ', tb = ' ';
    int32_t ia = 0, ib = 0;
    float ra = 0.0f, rb = 0.0f;
    IO_EVAL_TONUMBER(ws, a, error_code, ta, ia, ra, status);
    if (error_code == 0) IO_EVAL_TONUMBER(ws, b, error_code, tb, ib, rb, status);
    if (error_code != 0) return false;
    // Two operands must agree in type, so MAX(1,2.0) is refused here, while the form with three or
    // more operands turns mixed numbers into reals.
    if (ta != tb || ta == 's') {
      IO_WRITE("WARNING: Differing data type for " + name + " function", status);
      error_code = 2;
      return false;
    }
    if (ta == 'i') {
      int32_t r = 0;
      if (name == "DIM") {
        // DIM(7,3) is 4 and DIM(3,7) is 0. The unsigned subtraction makes a difference beyond the
        // integer range wrap instead of being undefined.
        r = ia > ib ? static_cast<int32_t>(static_cast<uint32_t>(ia) - static_cast<uint32_t>(ib)) : 0;
      } else if (name == "MAX") {
        r = ia > ib ? ia : ib;
      } else if (name == "MIN") {
        r = ia < ib ? ia : ib;
      } else if (name == "MOD") {
        if (ib == 0) {
          IO_WRITE("WARNING: Integer division by zero", status);
          error_code = 2;
          return false;
        }
        // The remainder by -1 is 0 for every integer, and answering directly avoids the overflow
        // of the lowest integer divided by -1. Otherwise the sign follows the first operand:
        // MOD(-7,3) is -1.
        r = ib == -1 ? 0 : ia % ib;
      } else {
        // Takes the size of the first operand and the sign of the second: SIGN(5,-2) is -5, and a
        // second operand of 0 counts as positive.
        r = wrap_abs(ia);
        if (ib < 0) r = static_cast<int32_t>(0u - static_cast<uint32_t>(r));
      }
      ws.type(a) = 'i';
      ws.cell(a) = r;
      return true;
    }
    float r = 0.0f;
    if (name == "DIM") {
      float d = ra - rb;
      r = d > 0.0f ? d : 0.0f;
    } else if (name == "MAX") {
      r = ra > rb ? ra : rb;
    } else if (name == "MIN") {
      r = ra < rb ? ra : rb;
    } else if (name == "MOD") {
      r = std::fmod(ra, rb);
    } else {
      r = std::fabs(ra);
      if (rb < 0.0f) r = -r;
    }
    ws.type(a) = 'r';
    ws.set_real(a, r);
    return true;
  }
  unknown_function(error_code, status);
  return false;
}

}  // namespace

// Reduces the first "f(o)" in the pattern to a plain operand. In "o+f(o)" the match is at index 2,
// the function is the first 'f' and its operand the second 'o', and the pattern becomes "o+o". A
// refused function leaves pattern and names as they were.
void IO_EVAL_FUNC1(IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  std::size_t q = ws.PATTERN.find("f(o)");
  if (q == std::string::npos) return;
  int k = eval_count(ws.PATTERN, 'f', q + 1);
  int a = eval_count(ws.PATTERN, 'o', q) + 1;
  if (!function1(ws, function_name(ws, k), a, error_code, status)) return;
  remove_function(ws, k);
  ws.PATTERN[q] = 'o';
  ws.PATTERN.erase(q + 1, 3);
}

void IO_EVAL_FUNC2(IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  std::size_t q = ws.PATTERN.find("f(o,o)");
  if (q == std::string::npos) return;
  int k = eval_count(ws.PATTERN, 'f', q + 1);
  int a = eval_count(ws.PATTERN, 'o', q) + 1;
  if (!function2(ws, function_name(ws, k), a, error_code, status)) return;
  // The second operand's place must go together with its 'o' in the pattern, otherwise later
  // operands would be matched with the wrong cells.
  IO_EVAL_SHIFT(a + 1, 1, ws);
  remove_function(ws, k);
  ws.PATTERN[q] = 'o';
  ws.PATTERN.erase(q + 1, 5);
}

// The position counts from 1 and must be that of the function's 'f', since nothing here searches
// for it.
void IO_EVAL_MULTIFUNC(int position, int num_operands, IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  std::size_t q = static_cast<std::size_t>(position - 1);
  int k = eval_count(ws.PATTERN, 'f', q + 1);
  int a = eval_count(ws.PATTERN, 'o', q) + 1;
  int n = num_operands;
  const std::string name = function_name(ws, k);
  auto rewrite = [&]() {
    IO_EVAL_SHIFT(a + 1, n - 1, ws);
    remove_function(ws, k);
    ws.PATTERN[q] = 'o';
    // Removes n operands, n - 1 commas and two brackets, which is 2n + 1 characters: 7 for
    // "(o,o,o)".
    ws.PATTERN.erase(q + 1, static_cast<std::size_t>(2 * n + 1));
  };
  if (name != "MAX" && name != "MIN") {
    IO_WRITE("WARNING: Unknown multi-operand function: ", status);
    IO_WRITE(name, status);
    error_code = 2;
    // Unlike the one- and two-operand forms, an unknown name is still reduced in the pattern, with
    // the error code left at 2.
    rewrite();
    return;
  }
  bool is_max = name == "MAX";
  // One real operand makes the whole comparison real: MAX(1,2.5,2) gives 2.5, while MAX(1,3,2)
  // stays an integer.
  bool real = false;
  for (int j = a; j < a + n; ++j)
    if (ws.type(j) == 'r') real = true;
  auto refused = [&]() {
    IO_WRITE("         Problem with multi-operand function operand: " + name.substr(0, 3), status);
  };
  if (real) {
    float running = 0.0f;
    for (int j = a; j < a + n; ++j) {
      float v = 0.0f;
      IO_EVAL_TOREAL(ws, j, error_code, v, status);
      if (error_code != 0) return refused();
      // The first operand seeds the running value. Starting from 0 instead, MAX(-3,-5,-4) would
      // give 0 and not -3.
      if (j == a || (is_max ? running <= v : v <= running)) running = v;
    }
    ws.type(a) = 'r';
    ws.set_real(a, running);
  } else {
    int32_t running = 0;
    for (int j = a; j < a + n; ++j) {
      int32_t v = 0;
      IO_EVAL_TOINTEGER(ws, j, error_code, v, status);
      if (error_code != 0) return refused();
      if (j == a || (is_max ? running <= v : v <= running)) running = v;
    }
    ws.type(a) = 'i';
    ws.cell(a) = running;
  }
  rewrite();
}
