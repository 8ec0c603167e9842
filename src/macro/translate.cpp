#include "macro/translate.h"

#include <string_view>
#include <vector>

#include "dialogue/line_input.h"
#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "dialogue/strings.h"
#include "dialogue/value_text.h"
#include "macro/evaluate.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

constexpr std::size_t kPhysicalLine = 132;
constexpr std::size_t kStatementLength = 2000;
constexpr int kMaxLines = 20;

std::string_view trim_right(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

// Cuts the line at a "!" that stands outside quotes, and trailing blanks.
void remove_comment(std::string& line) {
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
  line.resize(trim_right(line).size());
}

// The text of a variable's value as an answer; false when it has none.
bool value_text(char type, int32_t iv, bool lv, float rv, const std::string& tv, std::string& out) {
  switch (type) {
    case 'i': IO_ITOC(out, iv); out = std::string(trim_right(out)); return true;
    case 'l': IO_LTOC(out, lv); out = std::string(trim_right(out)); return true;
    case 'r': IO_RTOC(out, rv); out = std::string(trim_right(out)); return true;
    case 's':
    case 'u': out = tv; return true;
    default: return false;
  }
}

}  // namespace

void IO_TRANSLATE(int& length, std::string& line, int& return_code, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_TRANSLATE V0.6 ")) return;
  if (trim_right(line).empty()) {
    line.clear();
    length = 0;
    return;
  }

  // Join the statement from its physical lines.
  std::vector<std::string> lines;
  lines.emplace_back(std::string_view(line).substr(0, kPhysicalLine));
  while (true) {
    std::string& newest = lines.back();
    remove_comment(newest);
    bool read_more = false;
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
    if (status != STATUS_GOOD) return;
    lines.emplace_back(std::string_view(next).substr(0, kPhysicalLine));
  }
  std::string statement;
  if (!lines.front().empty()) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) statement.push_back(' ');
      statement += lines[i];
    }
    if (statement.size() > kStatementLength) statement.resize(kStatementLength);
  }

  int first = statement.empty() ? -1 : IO_FIRSTCHAR(statement);
  if (first >= 1) {
    const int L = static_cast<int>(statement.size());
    int sign = 0;
    bool doubled = false, in_quote = false;
    for (int p = first; p <= L; ++p) {
      char c = statement[static_cast<std::size_t>(p - 1)];
      if (c == '\'') {
        IO_QUOTESCAN(L, statement, p, doubled, in_quote);
        continue;
      }
      if (c != '=' || in_quote) continue;
      if (p == 1 || p == L) {
        return_code = 2;
        sign = -1;
        break;
      }
      char after = statement[static_cast<std::size_t>(p)];
      char before = statement[static_cast<std::size_t>(p - 2)];
      if (after != '=' && before != '>' && before != '<' && before != '/' && before != '=') {
        sign = p;
        break;
      }
    }

    if (sign > 0) {
      int code = 0;
      char type = ' ';
      int32_t iv = 0;
      bool lv = false;
      float rv = 0.0f;
      int sl = 0;
      std::string sv;
      std::string_view expression = std::string_view(statement).substr(static_cast<std::size_t>(sign));
      IO_EVALUATE(static_cast<int>(expression.size()), expression, code, type, iv, lv, rv, sl, sv, status);
      if (code != 0) {
        return_code = code;
      } else {
        std::string_view name = trim_right(std::string_view(statement).substr(
            static_cast<std::size_t>(first - 1), static_cast<std::size_t>(sign - first)));
        if (name.empty() || std::string_view("ilrsu").find(type) == std::string_view::npos) {
          return_code = 2;
        } else {
          int store_code = 0;
          IO_SET_VARIABLE(name, type, iv, lv, rv, sl, sv, store_code, status);
          return_code = store_code;
          if (store_code == 0 && status == STATUS_GOOD) status = STATUS_NO_RESPONSE;
        }
      }
    } else if (sign == 0) {
      std::string_view reply = std::string_view(statement).substr(static_cast<std::size_t>(first - 1));
      if (reply.size() >= 2 && reply.front() == '\'' && reply.back() == '\'') {
        std::string quoted(reply);
        int qlength = static_cast<int>(quoted.size());
        IO_QUOTEDSTRING(qlength, quoted, status);
        statement = quoted.substr(0, static_cast<std::size_t>(std::max(0, qlength)));
      } else {
        int code = 1;
        char type = ' ';
        int32_t iv = 0;
        bool lv = false;
        float rv = 0.0f;
        int sl = 0;
        std::string sv;
        IO_INQ_VARIABLE(reply, code, type, iv, lv, rv, sl, sv, status);
        return_code = code;
        std::string value;
        if (code == 0 && value_text(type, iv, lv, rv, sv, value)) statement = value;
      }
    }
  } else {
    statement.clear();
  }
  line = statement;
  length = static_cast<int>(statement.size());
}
