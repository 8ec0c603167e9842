// Reduction of the scanned pattern, pass by pass, in the order of precedence;
// grouping, sub-strings, unary minus, concatenation and .NOT. are done here.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "macro/eval_workspace.h"

using namespace talvo;

namespace {

// Common end for a pattern that no rule can reduce. The code 2 makes the caller give up.
void cannot_process(int& error_code, int32_t& status) {
  IO_WRITE("WARNING: Could not fully process statement", status);
  error_code = 2;
}

// The leftmost "f(o,o,o" followed only by ",o" pairs up to its ")": its
// position and operand count, or npos.
std::size_t find_multifunction(const std::string& p, int& count) {
  // The search text is seven characters long and holds three operands, which gives the start
  // values of i and n below. In "f(o,o,o,o)" one more ",o" moves i from 7 to 9, where the ")"
  // confirms a count of 4.
  std::size_t q = p.find("f(o,o,o");
  while (q != std::string::npos) {
    std::size_t i = q + 7;
    int n = 3;
    while (i + 1 < p.size() && p[i] == ',' && p[i + 1] == 'o') {
      i += 2;
      ++n;
    }
    if (i < p.size() && p[i] == ')') {
      count = n;
      return q;
    }
    // A call with an argument still to be reduced, such as "f(o,o,o+o)", is passed over and found
    // again in a later pass.
    q = p.find("f(o,o,o", q + 1);
  }
  return std::string::npos;
}

// The leftmost "-o" whose "-" is a sign, not a subtraction.
std::size_t find_unary_minus(const std::string& p) {
  // An operand or ")" on the left makes the "-" a subtraction. In "o*-o" the character before it
  // is "*", so it is a sign, and the pattern becomes "o*o" for the next pass.
  std::size_t q = p.find("-o");
  while (q != std::string::npos) {
    if (q == 0 || (p[q - 1] != 'o' && p[q - 1] != ')')) return q;
    q = p.find("-o", q + 1);
  }
  return std::string::npos;
}

// Reduces "o(o:o)": operand n is the text, n + 1 and n + 2 are the first and last position,
// counted from 1. The part replaces the text in its own slot. After an error the pattern is left
// as it was.
void substring(IO_EVAL_WORKSPACE& ws, std::size_t q, int& error_code, int32_t& status) {
  int n = eval_count(ws.PATTERN, 'o', q + 1);
  if (!is_text_operand(ws.type(n))) {
    IO_EVAL_OPREPORT("Operand not a character string", ws.type(n), ws.cell(n), ws, error_code, status);
    return;
  }
  int32_t first = 0, last = 0;
  IO_EVAL_TOINTEGER(ws, n + 1, error_code, first, status);
  if (error_code == 0) IO_EVAL_TOINTEGER(ws, n + 2, error_code, last, status);
  if (error_code != 0) {
    IO_WRITE("         Character sub-string problem", status);
    return;
  }
  // Positions outside the text give blanks; the result holds at most one slot.
  std::string text(ws.text(n));
  // The length is computed in 64 bits, as last - first can exceed the 32-bit range. A last
  // position before the first gives zero or less, which the clamp turns into an empty text.
  int64_t length = static_cast<int64_t>(last) - first + 1;
  length = std::clamp<int64_t>(length, 0, IO_EVAL_WORKSPACE::STRING_LENGTH);
  std::string part(static_cast<std::size_t>(length), ' ');
  for (int64_t j = 0; j < length; ++j) {
    int64_t pos = first + j;
    // For "ABCD" with positions 3 to 6 the part starts as four blanks and only the first two are
    // filled, which gives "CD" and two blanks.
    if (pos >= 1 && pos <= static_cast<int64_t>(text.size())) part[static_cast<std::size_t>(j)] = text[static_cast<std::size_t>(pos - 1)];
  }
  int s = ws.cell(n);
  if (ws.valid_slot(s)) ws.set_slot(s, part);
  ws.type(n) = 's';
  // Both bounds leave the table. If they were texts, their slots are released too.
  IO_EVAL_SHIFT(n + 1, 2, ws);
  ws.PATTERN.erase(q + 1, 5);
}

// The "-" itself is at q, so the operands before it are counted and one is added for the operand
// it applies to.
void unary_minus(IO_EVAL_WORKSPACE& ws, std::size_t q, int& error_code, int32_t& status) {
  int k = eval_count(ws.PATTERN, 'o', q) + 1;
  char t = ' ';
  int32_t iv = 0;
  float rv = 0.0f;
  IO_EVAL_TONUMBER(ws, k, error_code, t, iv, rv, status);
  if (error_code != 0) return;
  // IO_EVAL_TONUMBER lets a string through without an error, so it has to be refused here.
  if (t == 's') {
    IO_EVAL_OPREPORT("Operand not convertible to INTEGER nor REAL", ws.type(k), ws.cell(k), ws, error_code, status);
    return;
  }
  if (t == 'i') {
    // Negating in unsigned arithmetic makes INT32_MIN come out as itself instead of overflowing.
    ws.cell(k) = static_cast<int32_t>(0u - static_cast<uint32_t>(iv));
    ws.type(k) = 'i';
  } else {
    ws.set_real(k, -rv);
    ws.type(k) = 'r';
  }
  // The sign becomes the "o" and the old "o" is erased. The operand count does not change, so no
  // shift is needed.
  ws.PATTERN[q] = 'o';
  ws.PATTERN.erase(q + 1, 1);
}

// Both operands must be "s" or "u"; numbers and logicals are reported, not converted. The result
// is an "s" in the left operand's slot, cut to the length of one slot.
void concatenation(IO_EVAL_WORKSPACE& ws, std::size_t q, int& error_code, int32_t& status) {
  int n = eval_count(ws.PATTERN, 'o', q + 1);
  for (int k : {n, n + 1}) {
    if (!is_text_operand(ws.type(k))) {
      IO_EVAL_OPREPORT("Operand not a CHARACTER string", ws.type(k), ws.cell(k), ws, error_code, status);
      IO_WRITE("         Problem with character string concatenation (//)", status);
      error_code = 2;
      return;
    }
  }
  // The text is built in a string of its own, because set_slot blanks the slot before it copies.
  std::string joined(ws.text(n));
  joined.append(ws.text(n + 1));
  int s = ws.cell(n);
  if (ws.valid_slot(s)) ws.set_slot(s, joined);
  ws.type(n) = 's';
  IO_EVAL_SHIFT(n + 1, 1, ws);
  ws.PATTERN.erase(q + 1, 2);
}

void logical_not(IO_EVAL_WORKSPACE& ws, std::size_t q, int& error_code, int32_t& status) {
  int k = eval_count(ws.PATTERN, 'o', q) + 1;
  bool value = false;
  IO_EVAL_NOT(ws, k, error_code, value, status);
  if (error_code != 0) return;
  // The value is inverted while it is stored, with -1 for true as in the other logical results.
  ws.cell(k) = value ? 0 : -1;
  ws.type(k) = 'l';
  ws.PATTERN[q] = 'o';
  ws.PATTERN.erase(q + 1, 1);
}

// One pass: the first sub-pattern of the list that is present is reduced at
// its leftmost occurrence.
void one_pass(IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  std::string& p = ws.PATTERN;
  std::size_t q;
  // A sub-string matches once its bounds are single operands; until then the rules below reduce
  // them. It comes before the bracket and operator rules, so a text is cut before it is joined or
  // compared.
  if ((q = p.find("o(o:o)")) != std::string::npos) return substring(ws, q, error_code, status);
  int count = 0;
  // The function forms must be tried before "(o)". Otherwise "f(o)" would lose its brackets and
  // become "fo", which no rule matches. The position is passed on counted from 1.
  if ((q = find_multifunction(p, count)) != std::string::npos)
    return IO_EVAL_MULTIFUNC(static_cast<int>(q) + 1, count, ws, error_code, status);
  if (p.find("f(o)") != std::string::npos) return IO_EVAL_FUNC1(ws, error_code, status);
  if (p.find("f(o,o)") != std::string::npos) return IO_EVAL_FUNC2(ws, error_code, status);
  // The brackets go once their content is a single operand. The operand table does not change.
  if ((q = p.find("(o)")) != std::string::npos) {
    p[q] = 'o';
    p.erase(q + 1, 2);
    return;
  }
  // The order of the lists decides, not the position in the pattern: in "o-o*o" the product is
  // taken first, and the subtraction only in a later pass.
  for (std::string_view sub : {"o^o", "o/o", "o*o"})
    if (p.find(sub) != std::string::npos) return IO_EVAL_ARITHMETIC(sub, ws, error_code, status);
  // The sign comes after powers, so -2^2 is -4. It comes before subtraction: for -5-3 the sign
  // gives -5 and then -8, whereas subtracting first would give -(5-3), -2.
  if ((q = find_unary_minus(p)) != std::string::npos) return unary_minus(ws, q, error_code, status);
  for (std::string_view sub : {"o-o", "o+o"})
    if (p.find(sub) != std::string::npos) return IO_EVAL_ARITHMETIC(sub, ws, error_code, status);
  if ((q = p.find("o%o")) != std::string::npos) return concatenation(ws, q, error_code, status);
  for (std::string_view sub : {"o}o", "o{o", "o>o", "o<o", "o=o", "o~o"})
    if (p.find(sub) != std::string::npos) return IO_EVAL_RELATIONAL(sub, ws, error_code, status);
  // Negation follows the comparisons, so "!o=o" negates the result of the comparison. It precedes
  // the logical operators, which therefore see the negated operand.
  if ((q = p.find("!o")) != std::string::npos) return logical_not(ws, q, error_code, status);
  for (std::string_view sub : {"o&o", "o|o", "o@o", "o;o"})
    if (p.find(sub) != std::string::npos) return IO_EVAL_LOGICAL(sub, ws, error_code, status);
  // Two neighbouring operands arise, for example, when a name that is no function stands before a
  // bracket: "o(o)" loses its brackets and becomes "oo".
  if (p.find("oo") != std::string::npos) {
    IO_WRITE("WARNING: Syntax error: Missing operator", status);
    error_code = 2;
    return;
  }
  cannot_process(error_code, status);
}

}  // namespace

// Repeats one_pass until a single character is left: "o+o*o" becomes "o+o", then "o". On success
// operand 1 holds the result. On an error the pattern and table stay partly reduced.
void IO_EVAL_REDUCE(IO_EVAL_WORKSPACE& ws, int& error_code, int32_t& status) {
  error_code = 0;
  // These patterns would not enter the loop below, so they are refused first.
  if (ws.PATTERN.empty() || (ws.PATTERN.size() == 1 && ws.PATTERN != "o")) {
    cannot_process(error_code, status);
    return;
  }
  while (ws.PATTERN.size() > 1) {
    std::size_t before = ws.PATTERN.size();
    one_pass(ws, error_code, status);
    if (error_code != 0) return;
    // Every successful pass shortens the pattern; a pass that does not is a
    // fault of the pattern, never a reason to loop.
    if (ws.PATTERN.size() >= before) {
      cannot_process(error_code, status);
      return;
    }
  }
  if (ws.PATTERN != "o") cannot_process(error_code, status);
}

// Removes operands k to k + m - 1 and the text slots they own, then closes both tables. A range
// outside the table is ignored. The caller has to shorten PATTERN itself.
void IO_EVAL_SHIFT(int k, int m, IO_EVAL_WORKSPACE& ws) {
  if (m < 1 || k < 1 || k + m - 1 > ws.NUM_OPERANDS) return;
  for (int j = k; j < k + m; ++j) {
    if (!is_text_operand(ws.type(j))) continue;
    int s = ws.cell(j);
    if (!ws.valid_slot(s)) continue;
    // The texts above slot s move down by one. s counts from 1 and the arrays from 0, hence t - 1
    // for the slot being filled.
    for (int t = s; t < ws.NUM_STRINGS; ++t) {
      ws.STRINGS[static_cast<std::size_t>(t - 1)] = ws.STRINGS[static_cast<std::size_t>(t)];
      ws.STRING_LENGTHS[static_cast<std::size_t>(t - 1)] = ws.STRING_LENGTHS[static_cast<std::size_t>(t)];
    }
    --ws.NUM_STRINGS;
    // Cells that point above the freed slot follow their texts: when slot 2 goes, a cell of 3
    // becomes 2. This includes operands still to be removed, so the next turn of the outer loop
    // frees the right slot.
    for (int o = 1; o <= ws.NUM_OPERANDS; ++o)
      if (is_text_operand(ws.type(o)) && ws.cell(o) > s) --ws.cell(o);
  }
  // Entries move in ascending order, so each is read before it is overwritten.
  for (int j = k + m; j <= ws.NUM_OPERANDS; ++j) {
    ws.type(j - m) = ws.type(j);
    ws.cell(j - m) = ws.cell(j);
  }
  ws.NUM_OPERANDS -= m;
}

// The meaning of cell depends on type: an integer, a logical in its low bit, the bits of a float,
// or a slot number. Nothing in the workspace changes; error_code is set to 2 for every type.
void IO_EVAL_OPREPORT(std::string_view message, char type, int32_t cell, const IO_EVAL_WORKSPACE& ws,
                      int& error_code, int32_t& status) {
  IO_WRITE("WARNING:", status);
  IO_WRITE(message, status);
  switch (type) {
    case 'i':
      IO_WRITE("         Operand type is INTEGER", status);
      IO_WRITE("         Operand value = " + format_i(cell, 14), status);
      break;
    case 'l':
      IO_WRITE("         Operand type is LOGICAL", status);
      IO_WRITE((cell & 1) ? "         Operand value = .TRUE." : "         Operand value = .FALSE.", status);
      break;
    case 'r':
      IO_WRITE("         Operand type is REAL", status);
      // The cell keeps the bit pattern of the real, so it is reinterpreted, not converted.
      IO_WRITE("         Operand value = " + format_e(std::bit_cast<float>(cell), 14, 7, 1), status);
      break;
    case 's':
    case 'u':
      IO_WRITE(type == 's' ? "         Operand type is CHARACTER" : "         Operand type is UNKNOWN", status);
      IO_WRITE("         Operand value = ", status);
      IO_WRITE(ws.slot_text(cell), status);
      break;
    default:
      IO_WRITE("         Operand type is incorrectly defined", status);
      break;
  }
  error_code = 2;
}
