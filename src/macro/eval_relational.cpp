// The relational operators of the evaluator: a common type for the two
// operands, then a comparison that gives a logical.
#include <algorithm>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/tokens.h"
#include "macro/eval_workspace.h"

using namespace talvo;

namespace {

// The type to which both operands are brought before they are compared. None means that the pair
// is refused.
enum class Common { None, Integer, Real, Logical, Text };

Common common_type(char l, char r) {
  auto is_num = [](char c) { return c == 'i' || c == 'r'; };
  // Two "u" operands are compared as texts even if both look like numbers: "10" is less than "9",
  // because "1" sorts before "9".
  if (l == 'u' && r == 'u') return Common::Text;
  if (l == 'u') std::swap(l, r);  // the table is symmetric apart from which side is read
  switch (l) {
    case 'i':
      // A "u" beside an integer has to read as an integer. If it does not, it is reported, without
      // a second attempt as a real.
      if (r == 'i' || r == 'u') return Common::Integer;
      if (r == 'r') return Common::Real;
      return Common::None;
    case 'r':
      return is_num(r) || r == 'u' ? Common::Real : Common::None;
    case 'l':
      return (r == 'l' || r == 'u') ? Common::Logical : Common::None;
    case 's':
      return (r == 's' || r == 'u') ? Common::Text : Common::None;
    default:
      return Common::None;
  }
}

// Serves integers and reals directly, and texts through their comparison result against 0. An
// operator code that is not listed gives false.
template <typename T>
bool relation(char op, T a, T b) {
  switch (op) {
    case '=': return a == b;
    case '~': return !(a == b);
    case '>': return a > b;
    case '<': return a < b;
    case '}': return a >= b;
    case '{': return a <= b;
    default: return false;
  }
}

}  // namespace

// Gives -1, 0 or 1. The shorter text is treated as padded with blanks, so "AB" equals "AB  ", and
// it is less than "ABC" because a blank sorts before "C". Bytes are compared unsigned, which puts
// those above 127 last.
int talvo::eval_compare_texts(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// common_type picks the type, the lambdas fetch both operands in it, and the logical result
// replaces the left operand. The right operand is removed in every case, also after an error.
void IO_EVAL_RELATIONAL(std::string_view sub_pattern, IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  std::size_t q = ws.PATTERN.find(sub_pattern);
  if (q == std::string::npos) return;
  int n = eval_count(ws.PATTERN, 'o', q + 1);
  char op = sub_pattern[1];
  Common common = common_type(ws.type(n), ws.type(n + 1));
  bool result = false;
  bool done = true;

  auto fetch_int = [&](int k, int32_t& v) {
    if (ws.type(k) == 'i') {
      v = ws.cell(k);
      return true;
    }
    // common_type has already ruled out other types, so an operand that is not "i" is a "u" here
    // and its cell is a slot number.
    bool ok = false;
    IO_TOKTI(ws.text(k), ok, v, status);
    if (!ok) IO_EVAL_OPREPORT("Operand not an INTEGER", ws.type(k), ws.cell(k), ws, error_code, status);
    return ok;
  };
  auto fetch_real = [&](int k, float& v) {
    if (ws.type(k) == 'r') {
      v = ws.real(k);
      return true;
    }
    if (ws.type(k) == 'i') {
      v = static_cast<float>(ws.cell(k));
      return true;
    }
    bool ok = false;
    IO_TOKTR(ws.text(k), ok, v, status);
    if (!ok) IO_EVAL_OPREPORT("Operand not convertable to REAL", ws.type(k), ws.cell(k), ws, error_code, status);
    return ok;
  };
  auto fetch_logical = [&](int k, bool& v) {
    if (ws.type(k) == 'l') {
      v = (ws.cell(k) & 1) != 0;
      return true;
    }
    if (eval_text_logical(ws.text(k), v)) return true;
    IO_EVAL_OPREPORT("Operand not a LOGICAL", ws.type(k), ws.cell(k), ws, error_code, status);
    return false;
  };

  switch (common) {
    case Common::None:
      IO_WRITE("WARNING: Incompatible operand types for relational comparison", status);
      error_code = 2;
      done = false;
      break;
    case Common::Integer: {
      int32_t a = 0, b = 0;
      // The right operand is not fetched once the left has failed, so one comparison gives at most
      // one operand report.
      done = fetch_int(n, a) && fetch_int(n + 1, b);
      if (done) result = relation(op, a, b);
      break;
    }
    case Common::Real: {
      float a = 0.0f, b = 0.0f;
      done = fetch_real(n, a) && fetch_real(n + 1, b);
      if (done) result = relation(op, a, b);
      break;
    }
    case Common::Logical: {
      bool a = false, b = false;
      done = fetch_logical(n, a) && fetch_logical(n + 1, b);
      // Logicals have no order, so only "=" and "~" are allowed. The test follows the fetch, so an
      // unreadable operand is reported first.
      if (done && op != '=' && op != '~') {
        IO_WRITE("WARNING: Relational comparison not allowed on LOGICAL variables", status);
        error_code = 2;
        done = false;
      }
      if (done) result = op == '=' ? a == b : a != b;
      break;
    }
    case Common::Text:
      // The operator is applied to the result of the comparison and 0: for "<" a result of -1
      // gives -1 < 0, true.
      result = relation(op, eval_compare_texts(ws.text(n), ws.text(n + 1)), 0);
      break;
  }
  if (done) {
    // On failure this is skipped and the left operand keeps its type and value.
    ws.type(n) = 'l';
    ws.cell(n) = result ? -1 : 0;
  }
  IO_EVAL_SHIFT(n + 1, 1, ws);
  ws.PATTERN.erase(q + 1, 2);
}
