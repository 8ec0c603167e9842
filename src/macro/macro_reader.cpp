/*
 * Feeds the lines of a macro file to the caller and carries out the control statements among them
 * on the way. IO_READ_MACRO fetches a line, splits it into tokens and either runs it as a
 * statement and goes on to the next, or hands it back unchanged. Loops work by setting the shared
 * line counter back, after which the lines come from the stored copies in the macro state and not
 * from the file. Branches work by a skip flag and a level in the dialogue state. Opening a macro
 * must reset those counters and forget the stored lines first.
 */
#include "macro/macro_reader.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/files/bounded_line.h"
#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"
#include "dialogue/text/value_text.h"
#include "macro/evaluate.h"
#include "macro/typed_value.h"
#include "macro/variables.h"

using namespace talvo;

namespace {

constexpr int kMaxTokens = 10;
constexpr std::size_t kTokenLength = 20;
constexpr std::size_t kLineLength = 256;

// Splits a macro line at the separators; the count is of all tokens, the
// list holds the first 11 of them, each cut to 20 characters.
int split_tokens(std::string_view line, std::vector<std::string>& tokens) {
  // Control characters, tabs among them, separate tokens whatever the separator set holds. The
  // cast to unsigned keeps bytes above 127 from counting as negative and so as control characters.
  const std::string& separators = io_state().SEPARATORS;
  auto is_separator = [&](char c) {
    return separators.find(c) != std::string::npos || static_cast<unsigned char>(c) < 32;
  };
  tokens.clear();
  int count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_separator(line[i])) ++i;
    if (i >= line.size()) break;
    std::size_t start = i;
    while (i < line.size() && !is_separator(line[i])) ++i;
    ++count;
    // Counting goes on after the list is full, so the caller can tell a line with too many tokens
    // from one that just fits.
    if (tokens.size() <= static_cast<std::size_t>(kMaxTokens))
      tokens.emplace_back(line.substr(start, std::min(i - start, kTokenLength)));
  }
  return count;
}

std::string line_prefix() { return "Line " + format_i(io_state().MACRO_LINE_COUNT, 4) + ": "; }

void line_number_line(int32_t& status) {
  IO_WRITE("       Line number = " + format_i(io_state().MACRO_LINE_COUNT, 8), status);
}

// Evaluates a DO value; an integer, or a "u" text that reads as one.
bool integer_value(std::string_view text, int32_t& value, int32_t& status) {
  TypedValue v;
  if (evaluate_value(text, v, status) != 0) return false;
  if (v.type == 'i') {
    value = v.i;
    return true;
  }
  // A "u" text such as a typed answer may still read as an integer. A value of type "r" is refused
  // here, not rounded.
  if (v.type == 'u') {
    bool ok = false;
    IO_TOKTI(v.text, ok, value, status);
    return ok;
  }
  return false;
}

void set_loop_variable(const std::string& name, int32_t value, int32_t& status) {
  int code = 0;
  IO_SET_VARIABLE(name, 'i', value, false, 0.0f, 0, "", code, status);
}

// Reads macro line number n (1-based), from the lines already read or from
// the file; false at the end of the file.
bool macro_line(int unit, int32_t n, std::string& line, int32_t& status) {
  MacroState& m = macro_state();
  // Lines are stored in file order, so the file always stands just behind the last stored one. The
  // counter moves up by one or back to an earlier DO line, hence a number not yet stored is the
  // next line of the file.
  if (n >= 1 && static_cast<std::size_t>(n) <= m.lines.size()) {
    line = m.lines[static_cast<std::size_t>(n - 1)];
    return true;
  }
  std::string read;
  const int code = unit_read_line(unit, read);
  if (code == UNIT_LINE_REFUSED) {
    // The file stands inside the refused line and cannot be read on: the
    // macro ends there, and the user is told which line stopped it.
    IO_WRITE(refused_line_warning(m.lines.size() + 1, "macro file", unit_path(unit), "the macro stops there"),
             status);
  }
  // Any line that cannot be read ends the macro as its end does.
  if (code != UNIT_OK) {
    status_fail(status, IO_BASE + 1001, "Subroutine IO_READ_MACRO V0.5 ");
    return false;
  }
  // The cut comes before storing, so a loop's later passes see the same text as its first.
  if (read.size() > kLineLength) read.resize(kLineLength);
  m.lines.push_back(read);
  line = std::move(read);
  return true;
}

}  // namespace

void IO_DO_STATEMENT(int max_tokens, int num_tokens, const std::vector<std::string>& tokens, int max_depth,
                     std::array<DoLevel, MacroState::MAX_DO_DEPTH>& do_table, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_DO_STATEMENT V0.3 ")) return;
  // The smallest of the three limits guards the indexing; token() gives an empty text beyond it.
  int n = std::min({num_tokens, max_tokens, static_cast<int>(tokens.size())});
  auto token = [&](int i) -> std::string_view { return i < n ? std::string_view(tokens[static_cast<std::size_t>(i)]) : std::string_view(); };

  std::string name;
  std::string start;
  // The equals sign may stand alone or touch either neighbour. "DO I=1 10" has its end value at
  // index 2, "DO I= 1 10" and "DO I =1 10" at index 3, and "DO I = 1 10" at index 4.
  int next = 0;  // index of the token that holds the end value
  std::string_view second = token(1);
  std::size_t eq = second.find('=');
  bool start_missing = false;
  if (eq != std::string_view::npos) {
    name = second.substr(0, eq);
    if (eq + 1 < second.size()) {
      start = second.substr(eq + 1);
      next = 2;
    } else if (n > 2) {
      start = token(2);
      next = 3;
    } else {
      start_missing = true;
    }
  } else {
    std::string_view third = token(2);
    if (n < 3 || third.empty() || third.front() != '=') return;
    name = second;
    if (third.size() == 1) {
      if (n < 4)
        start_missing = true;
      else
        start = token(3);
      next = 4;
    } else {
      start = third.substr(1);
      next = 3;
    }
  }
  // A missing value is reported without opening a level or changing the status, so the macro reads
  // on. A start value that is present but fails to evaluate sets the status, which stops the read.
  if (start_missing) {
    IO_WRITE("ERROR: Syntax error; Start value of \"DO\" loop not specified", status);
    line_number_line(status);
    return;
  }
  if (next >= n) {
    IO_WRITE("ERROR: Syntax error; End value of \"DO\" loop not specified", status);
    line_number_line(status);
    return;
  }
  std::string end_text(token(next));
  std::string step_text = next + 1 < n ? std::string(token(next + 1)) : std::string("1");

  int32_t first = 0, last = 0, step = 1;
  if (!integer_value(start, first, status)) {
    IO_WRITE("ERROR: Syntax error; Start value of \"DO\" loop incorrect", status);
    line_number_line(status);
    status_fail(status, IO_BASE + 1013, "Subroutine IO_DO_STATEMENT V0.3 ");
    return;
  }
  // A failed end value gives one pass; a failed step counts as 1.
  if (!integer_value(end_text, last, status)) {
    IO_WRITE("ERROR: Syntax error; End value of \"DO\" loop incorrect", status);
    line_number_line(status);
    last = first;
  }
  if (!integer_value(step_text, step, status)) {
    IO_WRITE("ERROR: Syntax error; Step value of \"DO\" loop incorrect", status);
    line_number_line(status);
    step = 1;
  }

  IO_STATE& s = io_state();
  if (s.DO_DEPTH >= max_depth || s.DO_DEPTH >= MacroState::MAX_DO_DEPTH) {
    status_fail(status, IO_BASE + 1007, "Subroutine IO_DO_STATEMENT V0.3 ");
    return;
  }
  ++s.DO_DEPTH;
  DoLevel& level = do_table[static_cast<std::size_t>(s.DO_DEPTH - 1)];
  level.name = name.substr(0, 32);
  // The DO line's own number is kept, since the reader raises the counter before it fetches. The
  // end value is not tested here, so the body runs at least once: from 5 to 1 with step 1 gives a
  // single pass with 5.
  level.line = s.MACRO_LINE_COUNT;
  level.current = first;
  level.end = last;
  level.step = step;
  set_loop_variable(level.name, first, status);
}

void IO_ENDDO_STATEMENT(int unit, int max_depth, std::array<DoLevel, MacroState::MAX_DO_DEPTH>& do_table,
                        int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_ENDDO_STATEMENT V0.2 ")) return;
  IO_STATE& s = io_state();
  if (s.DO_DEPTH < 1 || s.DO_DEPTH > max_depth) {
    status_fail(status, IO_BASE + 1007, "Subroutine IO_ENDDO_STATEMENT V0.2 ");
    return;
  }
  DoLevel& level = do_table[static_cast<std::size_t>(s.DO_DEPTH - 1)];
  // The sum is formed in 64 bits because a loop ending at 2147483647 would overflow 32 bits on its
  // last step. The narrowing below is exact, as a value that goes on lies between the current and
  // the end value.
  int64_t next = static_cast<int64_t>(level.current) + level.step;
  // From 1 to 10 with step 4 the passes have 1, 5 and 9, and 13 ends the loop with the variable
  // still at 9. A step of 0 satisfies neither side and gives one pass.
  bool goes_on = (level.step > 0 && next <= level.end) || (level.step < 0 && next >= level.end);
  if (!goes_on) {
    --s.DO_DEPTH;
    return;
  }
  // The count is kept in the table and not read back from the variable, so a body that assigns to
  // the loop variable does not change the number of passes.
  level.current = static_cast<int32_t>(next);
  set_loop_variable(level.name, level.current, status);
  // The next read returns the line after the DO line.
  s.MACRO_LINE_COUNT = level.line;
}

void IO_IF_STATEMENT(int line_count, const std::string& line, int32_t& if_level, bool& skipping,
                     int32_t& skip_level, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_IF_STATEMENT V0.2 ")) return;
  std::string prefix = "Line " + format_i(line_count, 4) + ": ";
  // The first opening and the last closing bracket are taken, so brackets inside the condition
  // survive: "IF (F(X)) THEN" yields "F(X)".
  std::size_t open = line.find('(');
  std::size_t close = line.rfind(')');
  std::string condition;
  if (open == std::string::npos) {
    IO_WRITE(prefix + "opening bracket not found of IF statement", status);
    if (close != std::string::npos) condition = line.substr(0, close);
  } else if (close == std::string::npos || close < open) {
    IO_WRITE(prefix + "closing bracket not found of IF statement", status);
  } else {
    condition = line.substr(open + 1, close - open - 1);
  }
  std::string compacted;
  int clen = 0;
  IO_COMPACT_EXPRESSION(static_cast<int>(condition.size()), condition, clen, compacted, status);
  TypedValue v;
  const int code = evaluate_value(compacted, v, status);
  if (code != 0) {
    const char* what = code == 1   ? "IF expression too long or too complicated"
                       : code == 4 ? "IF expression problem with value conversion"
                                   : "IF expression syntax error";
    IO_WRITE(prefix + what, status);
    return;
  }
  if (v.type != 'l') return;
  // The level rises even inside a skipped branch, so that the nested ENDIF has something to take
  // back. The skip level is set only when skipping starts and thus names the outermost IF being
  // skipped.
  ++if_level;
  if (!skipping) {
    skipping = !v.l;
    if (skipping) skip_level = if_level;
  }
}

void IO_WRITE_STATEMENT(int max_tokens, int num_tokens, const std::vector<std::string>& tokens, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_WRITE_STATEMENT V0.3 ")) return;
  int n = std::min({num_tokens, max_tokens, static_cast<int>(tokens.size())});
  std::string out;
  bool any = false;
  for (int i = 1; i < n; ++i) {
    const std::string& name = tokens[static_cast<std::size_t>(i)];
    TypedValue v;
    if (variable_value(name, v, status) != 0) {
      // The name is padded or cut to 20 characters, which keeps the message columns fixed.
      std::string field = name;
      field.resize(kTokenLength, ' ');
      IO_WRITE(line_prefix() + "Variable " + field + " is not defined", status);
      continue;
    }
    std::string text;
    switch (v.type) {
      case 'i': IO_ITOC(text, v.i); break;
      case 'r': IO_RTOC(text, v.r); break;
      case 'l': text = v.l ? "True" : "False"; break;
      case 's':
      case 'u': text = v.text; break;
      default: continue;  // a text that could not be stored has no value
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // Leading blanks are dropped from numbers and logicals only; in a text they belong to the
    // value.
    std::size_t lead = text.find_first_not_of(' ');
    if (v.type != 's' && v.type != 'u') text = lead == std::string::npos ? std::string() : text.substr(lead);
    // The flag, not the length of the output, decides on the blank, so an empty first value still
    // gets its separator.
    if (any) out.push_back(' ');
    out += text;
    any = true;
  }
  if (out.size() > kLineLength) out.resize(kLineLength);
  if (any) IO_WRITE(out, status);
}

void IO_READ_MACRO(int unit, std::string& line, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_READ_MACRO V0.5 ")) return;
  IO_STATE& s = io_state();
  MacroState& m = macro_state();
  std::vector<std::string> tokens;
  while (true) {
    // Raising the counter before the fetch makes it the number of the line in hand, which the
    // messages and the DO table rely on.
    ++s.MACRO_LINE_COUNT;
    if (!macro_line(unit, s.MACRO_LINE_COUNT, line, status)) {
      line.clear();
      return;
    }
    int n = split_tokens(line, tokens);
    if (n == 0 || n > kMaxTokens) continue;
    std::string first = to_upper(tokens[0]);
    std::string second = n >= 2 ? to_upper(tokens[1]) : std::string();

    if (first == "DO" && n >= 2) {
      // DO and ENDDO are both ignored in a skipped branch, which keeps the loop depth balanced.
      if (s.IF_SKIPPING) continue;
      IO_DO_STATEMENT(kMaxTokens, n, tokens, MacroState::MAX_DO_DEPTH, m.DO_TABLE, status);
    } else if (first == "IF" && n >= 3) {
      // IF is handled even while skipping, because its level must be counted.
      IO_IF_STATEMENT(s.MACRO_LINE_COUNT, line, s.IF_LEVEL, s.IF_SKIPPING, s.IF_SKIP_LEVEL, status);
    } else if (first == "ELSE" && n == 1) {
      if (s.IF_LEVEL < 1) {
        IO_WRITE(line_prefix() + "ELSE statement without previous open IF", status);
      } else if (!s.IF_SKIPPING) {
        s.IF_SKIPPING = true;
        s.IF_SKIP_LEVEL = s.IF_LEVEL;
      } else if (s.IF_LEVEL == s.IF_SKIP_LEVEL) {
        // Only the ELSE of the IF that began the skipping ends it. With a false IF at level 1 and
        // another IF inside it, the inner ELSE has level 2 and changes nothing.
        s.IF_SKIPPING = false;
      }
    } else if ((first == "END" && second == "DO" && n == 2) || first == "ENDDO") {
      if (s.IF_SKIPPING) continue;
      IO_ENDDO_STATEMENT(unit, MacroState::MAX_DO_DEPTH, m.DO_TABLE, status);
    } else if ((first == "END" && second == "IF" && n == 2) || first == "ENDIF") {
      // The comparison must come before the level is lowered, or an inner ENDIF would end the
      // skipping of the outer IF.
      if (s.IF_LEVEL == s.IF_SKIP_LEVEL) {
        s.IF_SKIPPING = false;
        s.IF_SKIP_LEVEL = -1;
      }
      --s.IF_LEVEL;
    } else if (((first == "WRITE" && !s.IF_SKIPPING) || first == "PRINTF") && n >= 2) {
      IO_WRITE_STATEMENT(kMaxTokens, n, tokens, status);
    } else if (s.IF_SKIPPING) {
      continue;
    } else if (first == "%SLEEP") {
      bool ok = false;
      float seconds = 0.0f;
      if (n >= 2) IO_TOKTR(tokens[1], ok, seconds, status);
      // A missing, unreadable or non-positive time means no pause, and the line is used up either
      // way.
      if (ok && seconds > 0.0f) IO_SLEEP(seconds, status);
    } else {
      return;
    }
    // A statement that left a bad status ends the read, so the caller sees it before another line
    // runs.
    if (status != STATUS_GOOD) return;
  }
}
