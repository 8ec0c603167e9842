// Evaluation entry, compaction, operator coding and the scan of operands.
#include <algorithm>
#include <bit>
#include <cstring>

#include "dialogue/console/line_input.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/tokens.h"
#include "macro/eval_workspace.h"
#include "macro/evaluate.h"
#include "macro/macro_state.h"
#include "macro/typed_value.h"

namespace talvo {

namespace {

// Names are in upper case, and is_function_name compares exactly, so the caller has to convert the
// name first.
constexpr std::string_view kFunctions[] = {
    "ABS",  "ACOS", "AINT", "ANINT", "ASIN", "ATAN", "ATAN2", "CHAR",     "COS", "COSH", "DIM", "EXP",
    "ICHAR", "INDEX", "INT", "LEN",  "LEN_TRIM", "LGE", "LGT", "LLE", "LLT", "LOG",  "LOG10", "MAX",
    "MIN",  "MOD",  "NINT", "REAL", "SIGN", "SIN",  "SINH", "SQRT",     "TAN", "TANH"};

bool is_function_name(const std::string& name) {
  return std::find(std::begin(kFunctions), std::end(kFunctions), name) != std::end(kFunctions);
}

// "-" is missing on purpose, since it may belong to an exponent; IO_EVAL_SCAN tests it with
// exponent_sign. The zero character is excluded because strchr also finds the end of the list.
bool ends_token(char c) { return std::strchr("+*^!~&(){}|<>=/,:;%@", c) != nullptr && c != '\0'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A "-" at 0-based position i of the expression that is the sign of a number's
// exponent (2.5E-3), not a subtraction (rate-1, x1e-5).
bool exponent_sign(const std::string& e, std::size_t i) {
  std::size_t L = e.size();
  // An exponent sign needs a character on both sides.
  if (i == 0 || i + 1 >= L) return false;
  char before = e[i - 1];
  if (before != 'e' && before != 'E' && before != 'd' && before != 'D') return false;
  if (!is_digit(e[i + 1])) return false;
  if (i < 2) return true;
  std::size_t j = i - 2;
  // Walks back over digits and points to see what the number is attached to. In "2.5E-3" it
  // reaches the start, so the "-" is an exponent sign. In "x1e-5" it stops at "x", so the token is
  // a name and the "-" a subtraction.
  while (true) {
    char c = e[j];
    if (!is_digit(c) && c != '.') return !(is_letter(c) || c == '_' || c == '#');
    if (j == 0) return true;
    --j;
  }
}

}  // namespace

// The workspace is part of the macro state and is shared by successive evaluations. Each scan
// resets its counters.
IO_EVAL_WORKSPACE& eval_workspace() { return macro_state().workspace; }

// For both types the cell holds a slot number, not a value, which is why IO_EVAL_SHIFT has to
// treat them specially.
bool is_text_operand(char type) { return type == 's' || type == 'u'; }

// Operands are numbered from 1. The cell holds the bits of the float, so it must be read this way
// only when the type is "r".
float IO_EVAL_WORKSPACE::real(int k) const {
  return std::bit_cast<float>(OPERAND_VALUES[static_cast<std::size_t>(k - 1)]);
}

void IO_EVAL_WORKSPACE::set_real(int k, float value) {
  OPERAND_VALUES[static_cast<std::size_t>(k - 1)] = std::bit_cast<int32_t>(value);
}

// Returns a view into the slot, not a copy, so a later set_slot or shift changes what it shows. A
// number out of range gives an empty text.
std::string_view IO_EVAL_WORKSPACE::slot_text(int s) const {
  if (s < 1 || s > MAX_STRINGS) return {};
  int len = std::clamp(STRING_LENGTHS[static_cast<std::size_t>(s - 1)], 0, STRING_LENGTH);
  return std::string_view(STRINGS[static_cast<std::size_t>(s - 1)].data(), static_cast<std::size_t>(len));
}

std::string_view IO_EVAL_WORKSPACE::text(int k) const {
  return slot_text(OPERAND_VALUES[static_cast<std::size_t>(k - 1)]);
}

// The slot number must be valid, as it is not checked here. A longer value is cut to
// STRING_LENGTH.
void IO_EVAL_WORKSPACE::set_slot(int s, std::string_view value) {
  auto& slot = STRINGS[static_cast<std::size_t>(s - 1)];
  std::size_t n = std::min<std::size_t>(value.size(), STRING_LENGTH);
  // The blanks are written before the copy, so a value that is a view of this same slot would be
  // lost. Callers pass a separate string for that reason.
  slot.fill(' ');
  std::memmove(slot.data(), value.data(), n);
  STRING_LENGTHS[static_cast<std::size_t>(s - 1)] = static_cast<int32_t>(n);
}

void eval_too_complicated(int& error_code, int32_t& status) {
  IO_WRITE("WARNING: Expression too long or too complicated", status);
  error_code = 2;
}

// Slots are handed out in order, at the end of the used ones. When none is left it returns 0,
// which slot_text treats as an empty text, and error_code becomes 2.
int eval_new_slot(IO_EVAL_WORKSPACE& ws, std::string_view value, int& error_code, int32_t& status) {
  if (ws.NUM_STRINGS >= IO_EVAL_WORKSPACE::MAX_STRINGS) {
    eval_too_complicated(error_code, status);
    return 0;
  }
  ++ws.NUM_STRINGS;
  ws.set_slot(ws.NUM_STRINGS, value);
  return ws.NUM_STRINGS;
}

// Counts c in the first q characters. With q one past an "o" this gives that operand's number: in
// "o+o*o" the first three characters hold two, so the "o" at position 2 is operand 2.
int eval_count(const std::string& pattern, char c, std::size_t q) {
  return static_cast<int>(std::count(pattern.begin(), pattern.begin() + static_cast<long>(std::min(q, pattern.size())), c));
}

// Accepts the two words with or without points, in either case and with trailing blanks. Only the
// first ten characters are looked at. value is unchanged when the text is neither.
bool eval_text_logical(std::string_view text, bool& value) {
  std::string first = to_upper(text.substr(0, 10));
  while (!first.empty() && first.back() == ' ') first.pop_back();
  if (first == ".TRUE." || first == "TRUE") {
    value = true;
    return true;
  }
  if (first == ".FALSE." || first == "FALSE") {
    value = false;
    return true;
  }
  return false;
}

}  // namespace talvo

using namespace talvo;

// Drops blanks and tabs outside quotes and keeps everything inside them. The quotes stay in the
// output, since the later steps need them to recognise strings.
void IO_COMPACT_EXPRESSION(int in_length, std::string_view input, int& out_length, std::string& output,
                           int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_COMPACT_EXPRESSION V0.1 ")) return;
  output.clear();
  // Guards against a stated length greater than the text itself.
  int n = std::min<int>(in_length, static_cast<int>(input.size()));
  bool doubled = false, in_quote = false;
  for (int p = 1; p <= n; ++p) {
    char c = input[static_cast<std::size_t>(p - 1)];
    if (c == '\'') {
      IO_QUOTESCAN(n, input, p, doubled, in_quote);
      output.push_back(c);
    } else if (in_quote || (c != ' ' && c != '\t')) {
      output.push_back(c);
    }
  }
  out_length = static_cast<int>(output.size());
}

// Replaces each operator of several characters with a one-character code, so that "a.GE.b" becomes
// "a}b". The scan and the reduction know only these codes, so this has to run before them.
void IO_EVAL_OPERATORS(std::string& e) {
  const std::size_t L = e.size();
  // An operator of two characters with an operand on each side needs at least four characters, as
  // in "a**b".
  if (L <= 3) return;
  // Word operators are looked up in this copy, while the output is taken from e, so names and
  // texts keep their case.
  const std::string up = to_upper(e);
  struct Word {
    std::string_view text;
    char code;
  };
  static constexpr Word kSymbols[] = {{"**", '^'}, {"==", '='}, {"!=", '~'}, {"/=", '~'},
                                      {">=", '}'}, {"<=", '{'}, {"//", '%'}};
  static constexpr Word kWords[] = {{".NEQV.", ';'}, {".AND.", '&'}, {".NOT.", '!'}, {".EQV.", '@'},
                                    {".EQ.", '='},   {".NE.", '~'},  {".GT.", '>'},  {".LT.", '<'},
                                    {".GE.", '}'},   {".LE.", '{'},  {".OR.", '|'}};
  std::string out;
  out.reserve(L);
  bool doubled = false, in_quote = false;
  std::size_t p = 0;
  while (p < L) {
    char c = e[p];
    if (c == '\'') {
      IO_QUOTESCAN(static_cast<int>(L), e, static_cast<int>(p + 1), doubled, in_quote);
      out.push_back(c);
      ++p;
      continue;
    }
    // Quoted text is copied unchanged, and the last character cannot begin an operator of two or
    // more.
    if (in_quote || p + 1 >= L) {
      out.push_back(c);
      ++p;
      continue;
    }
    bool matched = false;
    for (const Word& w : kSymbols) {
      if (e.compare(p, 2, w.text) == 0) {
        out.push_back(w.code);
        p += 2;
        matched = true;
        break;
      }
    }
    // Taking the points with the word keeps them away from neighbouring numbers: "1.EQ.2" becomes
    // "1=2", not a "1." followed by a name.
    if (!matched) {
      for (const Word& w : kWords) {
        if (p + w.text.size() <= L && up.compare(p, w.text.size(), w.text) == 0) {
          out.push_back(w.code);
          p += w.text.size();
          matched = true;
          break;
        }
      }
    }
    if (!matched) {
      out.push_back(c);
      ++p;
    }
  }
  e = std::move(out);
}

// Tries the token as a variable, a quoted string, a logical constant and last a number. A failed
// conversion gives error_code 4, a full string table 2.
void IO_EVAL_OPERAND(std::string_view token, int k, IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  TypedValue v;
  // A result of 0 means that a variable was found. Asking this first keeps a name that contains
  // "e" or "d" from being taken for a real number.
  if (variable_value(token, v, status) == 0) {
    ws.type(k) = v.type;
    switch (v.type) {
      case 'i': ws.cell(k) = v.i; break;
      case 'l': ws.cell(k) = v.l ? -1 : 0; break;
      case 'r': ws.set_real(k, v.r); break;
      case 's':
      case 'u': {
        int s = eval_new_slot(ws, v.text, error_code, status);
        ws.cell(k) = s;
        break;
      }
      default: ws.cell(k) = 0; break;
    }
    return;
  }
  if (!token.empty() && token.front() == '\'') {
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    if (token.size() >= 2 && token.back() == '\'') {
      ws.type(k) = 's';
      ws.cell(k) = eval_new_slot(ws, token.substr(1, token.size() - 2), error_code, status);
      return;
    }
    IO_WRITE("WARNING: Problem converting token to a string value:", status);
    IO_WRITE(token, status);
    error_code = 4;
    return;
  }
  std::string up = to_upper(token);
  if (up == ".TRUE." || up == ".FALSE.") {
    ws.type(k) = 'l';
    ws.cell(k) = up == ".TRUE." ? -1 : 0;
    return;
  }
  bool ok = false;
  // A point or an exponent letter selects the real reading, so "1E3" is a real and "1000" an
  // integer. An unknown name is sorted the same way: "rate" gets the message for reals, "count"
  // the one for integers.
  if (token.find_first_of(".dDeE") != std::string_view::npos) {
    float value = 0.0f;
    IO_TOKTR(token, ok, value, status);
    if (!ok) {
      IO_WRITE("WARNING: Problem converting token to a real value:", status);
      IO_WRITE(token, status);
      error_code = 4;
      return;
    }
    ws.type(k) = 'r';
    ws.set_real(k, value);
    return;
  }
  int32_t value = 0;
  IO_TOKTI(token, ok, value, status);
  if (!ok) {
    IO_WRITE("WARNING: Problem converting token to an integer value:", status);
    IO_WRITE(token, status);
    error_code = 4;
    return;
  }
  ws.type(k) = 'i';
  ws.cell(k) = value;
}

// Turns the expression in PATTERN into its skeleton and fills the operand, string and function
// tables from left to right. "MAX(a,2)*3" becomes "f(o,o)*o" with three operands and one function
// name.
void IO_EVAL_SCAN(IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  ws.NUM_FUNCTIONS = 0;
  ws.NUM_OPERANDS = 0;
  ws.NUM_STRINGS = 0;
  // The tokens are views into this copy, so it has to outlive the whole scan.
  const std::string e = ws.PATTERN;
  const std::size_t L = e.size();
  std::string out;
  out.reserve(L);
  bool doubled = false, in_quote = false;
  bool failed = false;
  std::size_t s = 0;

  // Turns the token e[s, end) into an operand (or, before "(", a function).
  auto take_token = [&](std::size_t end, bool before_bracket, bool last) -> bool {
    std::string_view token(e.data() + s, end - s);
    if (before_bracket) {
      std::string name = to_upper(token.substr(0, IO_EVAL_WORKSPACE::TOKEN_LENGTH));
      // A name counts as a function only directly before "(". Other names there become operands,
      // which is how "text(1:2)" yields the "o(o:o)" of a sub-string. The length test keeps a cut
      // name from matching.
      if (token.size() <= static_cast<std::size_t>(IO_EVAL_WORKSPACE::TOKEN_LENGTH) && is_function_name(name)) {
        if (ws.NUM_FUNCTIONS >= IO_EVAL_WORKSPACE::MAX_FUNCTIONS) {
          eval_too_complicated(error_code, status);
          return false;
        }
        ws.FUNCTION_NAMES[static_cast<std::size_t>(ws.NUM_FUNCTIONS++)] = name;
        out.push_back('f');
        return true;
      }
    }
    if (ws.NUM_OPERANDS >= IO_EVAL_WORKSPACE::MAX_OPERANDS) {
      eval_too_complicated(error_code, status);
      return false;
    }
    if (!last) token = token.substr(0, IO_EVAL_WORKSPACE::TOKEN_LENGTH);
    int k = ++ws.NUM_OPERANDS;
    int code = 0;
    IO_EVAL_OPERAND(token, k, ws, code, status);
    // Code 2 means a table is full, so the scan ends at once. Code 4 only sets failed, and the
    // scan goes on so that further bad tokens are reported in the same run.
    if (code == 2) {
      error_code = 2;
      return false;
    }
    if (code != 0) failed = true;
    out.push_back('o');
    return true;
  };

  for (std::size_t i = 0; i < L; ++i) {
    char c = e[i];
    if (c == '\'') {
      IO_QUOTESCAN(static_cast<int>(L), e, static_cast<int>(i + 1), doubled, in_quote);
      continue;
    }
    // Operator characters inside a string do not end its token.
    if (in_quote) continue;
    bool terminator = ends_token(c) || (c == '-' && !exponent_sign(e, i));
    if (!terminator) continue;
    // Two terminators in a row, as in ")*", have no token between them. An early return leaves
    // PATTERN as it was on entry.
    if (i > s && !take_token(i, c == '(', false)) return;
    out.push_back(c);
    s = i + 1;
  }
  // The last token has no terminator after it, so it is taken here.
  if (s < L && !take_token(L, false, true)) return;
  ws.PATTERN = std::move(out);
  if (failed) error_code = 4;
}

// Compacts, codes the operators, scans and reduces, all in the shared workspace. Only the output
// that belongs to the returned type is set. After an error the caller gets error_code alone, and
// the other outputs keep their values.
void IO_EVALUATE(int length, std::string_view expression, int& error_code, char& type, int32_t& int_value,
                 bool& log_value, float& real_value, int& string_length, std::string& string_value,
                 int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_EVALUATE V0.9 ")) return;
  IO_EVAL_WORKSPACE& ws = eval_workspace();
  int compacted = 0;
  IO_COMPACT_EXPRESSION(length, expression, compacted, ws.PATTERN, status);
  // The text is cut before the operators are coded. Coding can only shorten it, so the limit still
  // holds afterwards.
  if (ws.PATTERN.size() > static_cast<std::size_t>(IO_EVAL_WORKSPACE::MAX_LENGTH))
    ws.PATTERN.resize(IO_EVAL_WORKSPACE::MAX_LENGTH);
  IO_EVAL_OPERATORS(ws.PATTERN);
  int code = 0;
  IO_EVAL_SCAN(ws, code, status);
  // The reduction needs complete tables, so a scan that reported a bad token ends the evaluation.
  if (code == 0) IO_EVAL_REDUCE(ws, code, status);
  error_code = code;
  if (code != 0) return;
  // After a successful reduction the pattern is a single "o", so the result is operand 1.
  type = ws.type(1);
  switch (type) {
    case 'i': int_value = ws.cell(1); break;
    case 'l': log_value = (ws.cell(1) & 1) != 0; break;
    case 'r': real_value = ws.real(1); break;
    case 's':
    case 'u': {
      std::string_view text = ws.text(1);
      string_length = static_cast<int>(text.size());
      // The text is copied out, because the view points into the workspace that the next
      // evaluation reuses.
      string_value.assign(text);
      break;
    }
    default: break;
  }
}
