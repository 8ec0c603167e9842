/*
 * Turns a typed line into the answer that a prompt gets to see. The line is first joined with its
 * continuation lines, each freed of its comment, into one statement. A search for a lone "="
 * outside quotes then decides the rest: an assignment goes through the evaluator into the variable
 * store, and anything else is unquoted or looked up as a variable name. The result replaces the
 * line once and is not translated again.
 */
#include "macro/translate.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dialogue/console/line_input.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/value_text.h"
#include "macro/evaluate.h"
#include "macro/typed_value.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

// A statement holds the longest answer line (a whole file name) and more.
constexpr std::size_t kStatementLength = std::max<std::size_t>(2000, ANSWER_LINE_LENGTH);
// Counts the lines kept, not those read: blank and comment-only continuation lines are dropped
// before the test. The warning text below names the same number.
constexpr int kMaxLines = 20;

// Cuts the line at a "!" that stands outside quotes, and trailing blanks.
void remove_comment(std::string& line) {
  // The quote state starts anew for each physical line. For 'a!b' ! note the first "!" lies inside
  // quotes and is kept, the second cuts the line, and 'a!b' remains.
  bool doubled = false, in_quote = false;
  int L = static_cast<int>(line.size());
  for (int p = 1; p <= L; ++p) {
    char c = line[static_cast<std::size_t>(p - 1)];
    if (c == '\'') {
      IO_QUOTESCAN(L, line, p, doubled, in_quote);
    } else if (c == '!' && !in_quote) {
      line.resize(static_cast<std::size_t>(p - 1));
      break;
    }
  }
  line.resize(trim_blanks(line).size());
}

// The text of a variable's value as an answer; false when it has none.
bool value_text(const TypedValue& v, std::string& out) {
  // Numbers and logicals are written out and trimmed, while a text is passed on whole, with its
  // blanks.
  switch (v.type) {
    case 'i': IO_ITOC(out, v.i); out = std::string(trim_blanks(out)); return true;
    case 'l': IO_LTOC(out, v.l); out = std::string(trim_blanks(out)); return true;
    case 'r': IO_RTOC(out, v.r); out = std::string(trim_blanks(out)); return true;
    case 's':
    case 'u': out = v.text; return true;
    default: return false;
  }
}

}  // namespace

void IO_TRANSLATE(int& length, std::string& line, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_TRANSLATE V0.6 ")) return;
  // A blank line is an empty answer: neither return code nor status is touched.
  if (trim_blanks(line).empty()) {
    line.clear();
    length = 0;
    return;
  }

  // Join the statement from its physical lines.
  std::vector<std::string> lines;
  // Each line is taken whole: an answer (a long file name) is never cut.
  lines.emplace_back(line);
  while (true) {
    // Taken anew in each round, because adding a line may move the stored lines and make an older
    // reference invalid.
    std::string& newest = lines.back();
    remove_comment(newest);
    bool read_more = false;
    // An empty first line ends the reading. An empty continuation line is thrown away and another
    // is read in its place, so comments may stand between the parts of a statement.
    if (newest.empty()) {
      if (lines.size() == 1) break;
      lines.pop_back();
      read_more = true;
    } else if (newest.back() == '&') {
      newest.pop_back();
      read_more = true;
    }
    if (!read_more) break;
    if (static_cast<int>(lines.size()) >= kMaxLines) {
      IO_WRITE("WARNING: Statement continued on more than 20 lines; the rest is not read", status);
      break;
    }
    int n = 0;
    std::string next;
    IO_INPUT_LINE(false, 1, {"Continuation: "}, n, next, status);
    // The caller's line and length are still as they came in when the reading fails here.
    if (status != STATUS_GOOD) return;
    lines.emplace_back(next);
  }
  std::string statement;
  if (!lines.front().empty()) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The joining blank keeps words of two lines apart: "A = 1 +&" followed by "2" becomes "A =
      // 1 + 2".
      if (i > 0) statement.push_back(' ');
      statement += lines[i];
    }
    if (statement.size() > kStatementLength) statement.resize(kStatementLength);
  }

  int first = statement.empty() ? -1 : IO_FIRSTCHAR(statement);
  if (first >= 1) {
    const int L = static_cast<int>(statement.size());
    // Position of the assignment sign counted from 1; 0 when there is none and -1 when it is
    // misplaced.
    int sign = 0;
    bool doubled = false, in_quote = false;
    for (int p = first; p <= L; ++p) {
      char c = statement[static_cast<std::size_t>(p - 1)];
      if (c == '\'') {
        IO_QUOTESCAN(L, statement, p, doubled, in_quote);
        continue;
      }
      if (c != '=' || in_quote) continue;
      // This test also guards the two neighbour reads below, which would reach outside the
      // statement at either end.
      if (p == 1 || p == L) {
        return_code = 2;
        sign = -1;
        break;
      }
      char after = statement[static_cast<std::size_t>(p)];
      char before = statement[static_cast<std::size_t>(p - 2)];
      // The signs ==, >=, <= and /= are comparisons and do not assign. In "A == B" the first "="
      // fails on what follows it and the second on what precedes it, so the sign stays 0.
      if (after != '=' && before != '>' && before != '<' && before != '/' && before != '=') {
        sign = p;
        break;
      }
    }

    if (sign > 0) {
      TypedValue v;
      // As sign counts from 1, it is also the index of the character after the "=". For "X = 5"
      // sign is 3, the expression is " 5" and the name is cut from "X ".
      const int code = evaluate_value(std::string_view(statement).substr(static_cast<std::size_t>(sign)), v, status);
      if (code != 0) {
        return_code = code;
      } else {
        std::string_view name = trim_blanks(std::string_view(statement).substr(
            static_cast<std::size_t>(first - 1), static_cast<std::size_t>(sign - first)));
        if (name.empty() || std::string_view("ilrsu").find(v.type) == std::string_view::npos) {
          return_code = 2;
        } else {
          int store_code = 0;
          IO_SET_VARIABLE(name, v.type, v.i, v.l, v.r, v.length, v.text, store_code, status);
          return_code = store_code;
          // Tells the prompt that the line was used up by the assignment. After a failed store it
          // is not set, and the return code carries the reason.
          if (store_code == 0 && status == STATUS_GOOD) status = STATUS_NO_RESPONSE;
        }
      }
    } else if (sign == 0) {
      std::string_view reply = std::string_view(statement).substr(static_cast<std::size_t>(first - 1));
      // Two characters are required so that a single quote mark is not taken as both ends. A
      // quoted reply is not looked up, which lets the user enter a text that is also a variable's
      // name.
      if (reply.size() >= 2 && reply.front() == '\'' && reply.back() == '\'') {
        std::string quoted(reply);
        int qlength = static_cast<int>(quoted.size());
        IO_QUOTEDSTRING(qlength, quoted, status);
        statement = quoted.substr(0, static_cast<std::size_t>(std::max(0, qlength)));
      } else {
        TypedValue v;
        return_code = variable_value(reply, v, status);
        std::string value;
        // A reply that names no variable is an ordinary answer and stays as typed.
        if (return_code == 0 && value_text(v, value)) statement = value;
      }
    }
  } else {
    statement.clear();
  }
  line = statement;
  length = static_cast<int>(statement.size());
}
