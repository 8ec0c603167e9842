/*
 * Gets one answer line for a prompt and hands it out in pieces. IO_READ shows the prompt, takes a
 * line from plain standard input, the running macro or the keyboard, and stores it in the shared
 * dialogue state with a 1-based cursor and end. IO_INPUT_TOKEN and IO_INPUT_LINE call it only when
 * LINE_USED_UP is set; otherwise they go on from the cursor, so one typed line can answer several
 * prompts. IO_OUTPROMPT and the quote routines work on their arguments alone.
 */
#include "dialogue/console/line_input.h"

#include <algorithm>

#include "dialogue/console/dialogue_files.h"
#include "dialogue/console/input_source.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/files/paths.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "dialogue/files/text_units.h"

using namespace talvo;

namespace {

constexpr std::size_t kReplyLength = ANSWER_LINE_LENGTH;
constexpr std::size_t kWorkLength = 132;
constexpr std::size_t kPromptWidth = talvo::PROMPT_LINE_WIDTH;
constexpr std::size_t kPromptFit = 60;

// The keyboard read of the line reader; false at the end of the input.
bool keyboard_read(std::string_view last_prompt, std::string& reply, int32_t& status) {
  // IO_PROMPT_READLINE writes the prompt to the console alone, so the log gets its copy here; the
  // other sources log it through IO_WRITENA.
  if (io_state().LOG_OPEN) IO_WRITENA_FILE(LOG_UNIT, last_prompt, status);
  int count = 0;
  IO_PROMPT_READLINE(trim_blanks(last_prompt), count, reply);
  if (count < 0) {
    console_write("", true);
    return false;
  }
  return true;
}

// The next line of the input macro; without the macro language the macro
// has ended.
void read_macro_line(std::string& reply, int32_t& status) {
  if (io_input_source().read_macro)
    io_input_source().read_macro(INPUT_MACRO_UNIT, reply, status);
  else
    reply = MACRO_END_MARKER;
}

// Variables and expressions of the line replaced by their values.
void translate_line(int& length, std::string& line, int32_t& status) {
  int code = 0;
  if (io_input_source().translate) io_input_source().translate(length, line, code, status);
}

}  // namespace

void IO_PROMPT_READLINE(std::string_view prompt, int& count, std::string& buffer) {
  std::size_t nul = prompt.find('\0');
  console_write(prompt.substr(0, nul), false);
  std::string line;
  if (!stdin_read_line(line)) {
    count = -1;
    buffer.clear();
    return;
  }
  if (line.size() > kReplyLength) line.resize(kReplyLength);
  buffer = line;
  count = static_cast<int>(line.size());
}

void IO_READ(int num_lines, const std::vector<std::string>& lines, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_READ V0.12")) return;
  IO_STATE& s = io_state();
  // The count is held between 1 and the number of lines given: 5 asked with 3 lines gives n = 3,
  // so two lines are written whole and the third becomes the prompt.
  int n = std::clamp(num_lines, 1, std::max(1, static_cast<int>(lines.size())));
  for (int i = 0; i + 1 < n && i < static_cast<int>(lines.size()); ++i) IO_WRITE(lines[static_cast<std::size_t>(i)], status);
  const std::string last = lines.empty() ? std::string() : lines[static_cast<std::size_t>(n - 1)];
  const std::string first = lines.empty() ? std::string() : lines.front();

  std::string reply;
  // A failing macro line has its own status, so that the line can still be stored, recorded and
  // logged below before the failure reaches the caller.
  int32_t macro_status = STATUS_GOOD;
  if (s.PLAIN_READ) {
    IO_WRITENA(last, status);
    if (!stdin_read_line(reply)) {
      console_write("", true);
      status = STATUS_USER_ESCAPE;
      return;
    }
  } else if (s.INPUT_MACRO) {
    IO_WRITENA(last, status);
    bool ended = false;
    while (true) {
      read_macro_line(reply, macro_status);
      if (is_macro_end_marker(reply) ||
          (macro_status != STATUS_GOOD && IO_STATUS_ERRNUM(macro_status) == 1001)) {
        ended = true;
        break;
      }
      if (macro_status != STATUS_GOOD) break;
      // A recorded empty answer: the prompt takes it as the user's Enter.
      if (is_macro_default_answer(reply)) {
        reply.clear();
        break;
      }
      if (reply.compare(0, 4, "%!*\\") == 0) continue;
      break;
    }
    if (ended) {
      // The end of the file ends the macro as its marker does: the reader's
      // end-of-file status goes no further than here.
      macro_status = STATUS_GOOD;
      status = STATUS_GOOD;
      IO_WRITE("  *** END OF MACRO FILE ***", status);
      IO_STATUS_RESET(status);
      io_close_input_macro(status);
      // The keyboard is not asked for a graphical menu, known by its first prompt line, or in
      // sequence mode; the caller gets STATUS_NO_RESPONSE. Otherwise the same prompt is put again
      // at the keyboard.
      if (first.compare(0, 22, "MENU CHOICE (GRAPHICAL") == 0 || s.SEQUENCE_MODE) {
        status = STATUS_NO_RESPONSE;
        return;
      }
      if (!keyboard_read(last, reply, status)) {
        status = STATUS_USER_ESCAPE;
        return;
      }
    }
  } else if (!keyboard_read(last, reply, status)) {
    status = STATUS_USER_ESCAPE;
    return;
  }
  if (reply.size() > kReplyLength) reply.resize(kReplyLength);

  // The escape returns before the current line is touched, so a line that was used up stays so and
  // the next input call reads a new one.
  if (reply.size() >= 2 && reply[0] == '\\' && reply[1] == '\\' && macro_status == STATUS_GOOD) {
    // The escape is recorded as the line that gives it, as a cancel in the
    // window is, so that the recorded macro escapes at the same question.
    write_dialogue_file(RECORD_MACRO_UNIT, "\\\\", true);
    status = STATUS_USER_ESCAPE;
    return;
  }

  std::string_view answer = trim_blanks(reply);
  // An empty answer is stored as one blank with LINE_END 1, so that the cursor at 1 points into
  // the stored line.
  s.CURRENT_LINE = answer.empty() ? std::string(" ") : std::string(answer);
  // A statement that failed is kept as the current line but is no answer.
  s.LINE_USED_UP = macro_status != STATUS_GOOD;
  s.LINE_CURSOR = 1;
  s.LINE_END = std::max<int32_t>(1, static_cast<int32_t>(answer.size()));

  int32_t echo = STATUS_GOOD;
  // A macro's answer was not typed, so it is written after the prompt to complete the line. The
  // separate echo status keeps a failed write from the caller.
  if (s.INPUT_MACRO && macro_status == STATUS_GOOD) IO_WRITE(answer, echo);
  record_answer(answer);
  if (s.LOG_OPEN) IO_WRITE_FILE(LOG_UNIT, answer, echo);
  if (macro_status != STATUS_GOOD) status = macro_status;
}

// Separators from start on are skipped, then the token runs to the next separator or the end. With
// blank and comma as separators, ",ab c" from 1 gives p = 2, e = 3, the token "ab" and end_pos 3.
// When nothing is found, token and end_pos keep the caller's values.
void IO_TOKEN(std::string_view text, int start, bool& found, std::string& token, int& end_pos, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_TOKEN V0.5 ")) return;
  const std::string& separators = io_state().SEPARATORS;
  auto is_separator = [&](char c) { return separators.find(c) != std::string::npos; };
  int L = static_cast<int>(trim_blanks(text).size());
  found = false;
  if (start < 1) start = 1;
  if (start > L) return;
  int p = start;
  while (p <= L && is_separator(text[static_cast<std::size_t>(p - 1)])) ++p;
  if (p > L) return;
  int e = p;
  while (e + 1 <= L && !is_separator(text[static_cast<std::size_t>(e)])) ++e;
  token.assign(text.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(e - p + 1)));
  end_pos = e;
  found = true;
}

void IO_INPUT_TOKEN(bool translate, int num_lines, const std::vector<std::string>& lines, int& end_pos,
                    std::string& token, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INPUT_TOKEN V0.5 ")) return;
  IO_STATE& s = io_state();
  if (s.LINE_USED_UP) {
    IO_READ(num_lines, lines, status);
    if (status != STATUS_GOOD) return;
  }
  std::string work;
  if (s.LINE_CURSOR <= s.LINE_END && static_cast<std::size_t>(s.LINE_CURSOR) <= s.CURRENT_LINE.size())
    work = s.CURRENT_LINE.substr(static_cast<std::size_t>(s.LINE_CURSOR - 1),
                                 static_cast<std::size_t>(s.LINE_END - s.LINE_CURSOR + 1));
  if (work.size() > kWorkLength) work.resize(kWorkLength);
  if (translate) {
    // A translated line gives only its first token and is then used up. Setting this before the
    // translation means that a line that fails in it is not offered again.
    s.LINE_USED_UP = true;
    int length = static_cast<int>(work.size());
    translate_line(length, work, status);
    if (status != STATUS_GOOD) return;
    if (work.size() > kWorkLength) work.resize(kWorkLength);
  }
  bool found = false;
  std::string found_token;
  int end = 0;
  IO_TOKEN(work, 1, found, found_token, end, status);
  if (found) {
    token = found_token.substr(0, kWorkLength);
    end_pos = end;
    if (!translate) {
      // end counts from the cursor. With "10 20" and blank as separator, the first token has end 2
      // and moves the cursor to 3; the second comes from " 20" with end 3, and 3 + 3 - 1 reaches
      // LINE_END 5, so the line is used up.
      if (s.LINE_CURSOR + end - 1 >= s.LINE_END) s.LINE_USED_UP = true;
      s.LINE_CURSOR += end;
    }
  } else {
    token.clear();
    end_pos = 0;
    s.LINE_USED_UP = true;
    s.LINE_CURSOR = 1;
    s.LINE_END = 1;
  }
}

void IO_INPUT_LINE(bool translate, int num_lines, const std::vector<std::string>& lines, int& length,
                   std::string& text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_INPUT_LINE V0.4 ")) return;
  IO_STATE& s = io_state();
  if (s.LINE_USED_UP) {
    IO_READ(num_lines, lines, status);
    if (status != STATUS_GOOD) return;
  }
  // An empty answer gives 1 - 1 + 1, its one stored blank. After the token "10" of "10 20" the
  // rest is " 20", length 3, with the separator still in front.
  length = s.LINE_END - s.LINE_CURSOR + 1;
  if (length < 0) length = 0;
  text = static_cast<std::size_t>(s.LINE_CURSOR) <= s.CURRENT_LINE.size()
             ? s.CURRENT_LINE.substr(static_cast<std::size_t>(s.LINE_CURSOR - 1), static_cast<std::size_t>(length))
             : std::string();
  s.LINE_USED_UP = true;
  s.LINE_CURSOR = 1;
  s.LINE_END = 1;
  if (translate) translate_line(length, text, status);
}

// The parts are packed by length: all on one line up to 60 characters, else prompt and range
// together, else the prompt by itself. For lengths 40, 15 and 10 the sum 65 is too long but 55
// fits, so the default goes on a second line.
void IO_OUTPROMPT(std::string_view prompt, bool show_range, std::string_view range_text, bool show_default,
                  std::string_view default_text, int& num_lines, std::vector<std::string>& lines,
                  int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_OUTPROMPT V0.2 ")) return;
  std::string p(trim_blanks(prompt));
  std::string range = show_range ? std::string(range_text) : std::string();
  std::string dflt = show_default ? std::string(default_text) : std::string();
  auto join = [](std::string text, const std::string& part) {
    text = std::string(trim_blanks(text));
    return text + part;
  };
  const std::size_t P = p.size(), R = range.size(), D = dflt.size();
  lines.clear();
  std::string last;
  if (P + R + D <= kPromptFit) {
    last = join(join(p, range), dflt);
  } else if (P + R <= kPromptFit) {
    lines.push_back(join(p, range));
    last = dflt;
  } else {
    lines.push_back(p);
    if (R + D > kPromptFit) {
      lines.push_back(range);
      last = dflt;
    } else if (R > 0) {
      last = D > 0 ? join(range, dflt) : range;
    } else if (D > 0) {
      last = dflt;
    } else {
      // With no range and no default the long prompt is itself the last line, so it is taken back
      // off the list to get its colon below.
      last = lines.back();
      lines.pop_back();
    }
  }
  std::string piece(trim_blanks(last));
  // A longer last part leaves the colon a line of its own. A line carrying the colon has at most
  // 61 characters, so the cut to 80 below cannot remove it.
  if (piece.size() <= kPromptFit) {
    lines.push_back(piece + ":");
  } else {
    lines.push_back(piece);
    lines.push_back(":");
  }
  for (std::string& line : lines)
    if (line.size() > kPromptWidth) line.resize(kPromptWidth);
  num_lines = static_cast<int>(lines.size());
}

// The two flags carry the state from quote to quote, so the quotes must be passed in order from
// the left. The first of a pair sets doubled, the second clears it and stays inside; a quote with
// no quote after it closes the part.
void IO_QUOTESCAN(int length, std::string_view text, int position, bool& doubled, bool& in_quote) {
  if (!in_quote) {
    in_quote = true;
  } else if (doubled) {
    doubled = false;
  } else if (position >= length) {
    in_quote = false;
  } else if (static_cast<std::size_t>(position) < text.size() && text[static_cast<std::size_t>(position)] == '\'') {
    doubled = true;
  } else {
    in_quote = false;
  }
}

// Text not enclosed in quotes stays unchanged. For 'it''s', L is 7: the quote at 4 sees the one at
// 5 and adds a quote, the one at 5 only clears doubled, and the result is it's with length 4.
void IO_QUOTEDSTRING(int& length, std::string& text, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_QUOTEDSTRING V0.1 ")) return;
  int L = std::min<int>(length, static_cast<int>(text.size()));
  if (L < 2 || text[0] != '\'' || text[static_cast<std::size_t>(L - 1)] != '\'') return;
  std::string inside;
  bool doubled = false, in_quote = true;
  for (int p = 2; p < L; ++p) {
    char c = text[static_cast<std::size_t>(p - 1)];
    if (c == '\'') {
      bool keep_before = doubled;
      // Passing L - 1 keeps the closing quote out of the pairing, so a quote just before it does
      // not count as the first of a pair.
      IO_QUOTESCAN(L - 1, text, p, doubled, in_quote);
      // The first quote of a doubled pair stands for one quote; the second
      // and any lone quote are dropped.
      if (doubled && !keep_before) inside.push_back('\'');
      continue;
    }
    inside.push_back(c);
  }
  text = inside;
  length = static_cast<int>(inside.size());
}
