/*
 * Asks the user for one typed value on the console and hands it back through a reference. The
 * numeric and yes/no functions each describe their type in a NumericKind and share numeric_prompt;
 * the text functions share text_prompt. Both loops build the question with IO_OUTPROMPT, pass its
 * lines to an input call, and then store the answer and return, or go round again. A bad status
 * from the input call returns at once, before the value is touched. Help lines go out through
 * IO_TEXT, whose pager commands in turn call prompts from here.
 */
#include "dialogue/console/prompts.h"

#include <algorithm>
#include <cstdlib>

#include "dialogue/console/line_input.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/tokens.h"
#include "dialogue/text/value_text.h"

using namespace talvo;

namespace {

std::string trimmed(std::string_view text) { return std::string(talvo::trim_blank_ends(text)); }

void show(int count, const PromptLines& lines, int32_t& status) {
  // The count is the caller's claim and may not fit the list: 5 with 3 lines shows 3, and zero or
  // less shows nothing.
  int n = std::clamp(count, 0, static_cast<int>(lines.size()));
  if (n == 0) return;
  IO_TEXT(n, PromptLines(lines.begin(), lines.begin() + n), status);
}

// units is the last digit of a text prompt's mode.
std::string in_case(std::string_view text, int units) {
  if (units == 0) return to_lower(text);
  if (units == 2) return to_upper(text);
  return std::string(text);
}

// How a numeric prompt reads and shows its values.
template <typename T>
struct NumericKind {
  std::string_view position;
  // Used for both the range limits and the default, so they are shown in one style.
  std::string (*to_text)(T);
  // Returns false when the token is not a value of the type, which makes the loop ask again.
  bool (*convert)(std::string_view, T&, int32_t&);
  std::string_view failure;  // message after a failed conversion, empty for none
  bool failure_paged;        // the message is shown through the pager
  bool exact_help;           // "?" and "HELP" only as typed
};

// The loop shared by the numeric and yes/no prompts.
template <typename T>
void numeric_prompt(const NumericKind<T>& kind, bool range, T lower_limit, T upper_limit, bool with_default,
                    std::string_view prompt, int num_info, const PromptLines& info, int num_error,
                    const PromptLines& error, T& value, int32_t& status) {
  // A status that is already bad on entry returns before anything is asked, with value unchanged.
  if (status_bad_on_entry(status, kind.position)) return;
  bool show_help = false;
  bool help_asked = false;
  std::string range_text;
  // Limits 0 and 300 give " (Range: 0 to 300)". They do not change between rounds, so the text is
  // built once.
  if (range) range_text = " (Range: " + kind.to_text(lower_limit) + " to " + kind.to_text(upper_limit) + ")";
  while (true) {
    // Once set, show_help stays set, so the help lines come before each further question and not
    // just the next one.
    if (show_help) show(num_info, info, status);
    std::string default_text = with_default ? " [" + kind.to_text(value) + "]" : std::string();
    int num_lines = 0;
    PromptLines lines;
    IO_OUTPROMPT(prompt, range, range_text, with_default, default_text, num_lines, lines, status);
    int end_pos = 0;
    std::string token;
    IO_INPUT_TOKEN(true, num_lines, lines, end_pos, token, status);
    if (status != STATUS_GOOD) return;

    bool have = false;
    // Conversion works on a copy, so a refused answer cannot disturb value, which is still the
    // default in the next round.
    T candidate = value;
    if (end_pos == 0) {
      // An empty answer takes the default; without one it is refused and the question comes again.
      have = with_default;
    } else if ((kind.exact_help ? token : to_upper(token)) == "?" || (kind.exact_help ? token : to_upper(token)) == "HELP") {
      // A request for help is no mistake: the error lines are left out and only the help lines
      // follow. The yes/no prompt wants "HELP" in capitals, as its lower-case form goes on to the
      // conversion.
      help_asked = true;
    } else {
      help_asked = false;
      have = kind.convert(token, candidate, status);
      // The yes/no prompt has no message of its own, so there a failed conversion shows just the
      // caller's error lines.
      if (!have && !kind.failure.empty()) {
        if (kind.failure_paged)
          IO_TEXT(1, {std::string(kind.failure)}, status);
        else
          IO_WRITE(kind.failure, status);
      }
    }
    // The default is checked like a typed answer: 500 offered with a range of 0 to 300 is refused
    // on RETURN. Both limits themselves are accepted.
    if (have && (!range || (lower_limit <= candidate && candidate <= upper_limit))) {
      value = candidate;
      return;
    }
    // After a wrong answer the order is conversion message, error lines, help lines, question; a
    // value out of range brings no conversion message.
    if (!help_asked) show(num_error, error, status);
    show_help = true;
  }
}

std::string real_text(float v) {
  // The conversion result is trimmed so that the brackets and range text hold no padding.
  std::string t;
  IO_RTOC(t, v);
  return trimmed(t);
}
std::string integer_text(int32_t v) {
  std::string t;
  IO_ITOC(t, v);
  return trimmed(t);
}
std::string double_text(double v) {
  std::string t;
  IO_DTOC(t, v);
  return trimmed(t);
}
// These words appear as the default, such as " [NO]".
std::string logical_text(bool v) { return v ? "YES" : "NO"; }

bool convert_real(std::string_view token, float& v, int32_t& status) {
  // Starts as false, so the token counts as refused unless the conversion says otherwise.
  bool ok = false;
  IO_TOKTR(token, ok, v, status);
  return ok;
}
bool convert_integer(std::string_view token, int32_t& v, int32_t& status) {
  bool ok = false;
  IO_TOKTI(token, ok, v, status);
  return ok;
}
bool convert_double(std::string_view token, double& v, int32_t& status) {
  bool ok = false;
  IO_TOKTD(token, ok, v, status);
  return ok;
}
bool convert_logical(std::string_view token, bool& v, int32_t& status) {
  bool ok = false;
  IO_TOKTL(token, ok, v, status);
  return ok;
}

// The text prompts: a line (IO_INPS) or a token (IO_INPTOKEN).
void text_prompt(bool whole_line, std::string_view position, bool with_default, std::string_view prompt,
                 int num_info, const PromptLines& info, int num_error, int mode, int* length,
                 std::string& value, int32_t& status) {
  if (status_bad_on_entry(status, position)) return;
  // Both counts must be at least 1, even when the mode never leads to help being shown.
  if (num_info < 1 || num_error < 1) {
    status_fail(status, IO_BASE + 1, position);
    return;
  }
  // The mode is read digit by digit without its sign: 112 means upper case, help words on and no
  // translation, while 1 means case unchanged, help words off and translation on.
  int digits = std::abs(mode);
  int units = digits % 10;
  bool help_words = (digits / 10) % 10 == 1;
  bool translate = (digits / 100) % 10 == 0;
  bool show_help = false;
  while (true) {
    if (show_help) show(num_info, info, status);
    std::string shown = trimmed(value);
    // A blank value is shown as " [ ]", so the user can still see that there is a default.
    std::string default_text = shown.empty() ? std::string(" [ ]") : " [" + std::string(trim_blanks(value)) + "]";
    int num_lines = 0;
    PromptLines lines;
    IO_OUTPROMPT(prompt, false, "", with_default, default_text, num_lines, lines, status);
    std::string answer;
    int answer_length = 0;
    bool empty = false;
    if (whole_line) {
      IO_INPUT_LINE(translate, num_lines, lines, answer_length, answer, status);
      if (status != STATUS_GOOD) return;
      // A line holding nothing but blanks counts as empty; for a token, end_pos 0 is the sign.
      empty = trimmed(answer).empty();
    } else {
      int end_pos = 0;
      IO_INPUT_TOKEN(translate, num_lines, lines, end_pos, answer, status);
      if (status != STATUS_GOOD) return;
      empty = end_pos == 0;
    }
    if (empty) {
      // RETURN is never refused here. The default is kept but put into the case the mode asks for;
      // with no default, whatever value held is cleared.
      value = with_default ? in_case(value, units) : std::string();
      return;
    }
    // With help words off, "?" and "HELP" are ordinary answers and are stored.
    if (help_words) {
      std::string word = whole_line ? trimmed(answer) : answer;
      if (word == "?" || to_upper(word) == "HELP") {
        show_help = true;
        continue;
      }
    }
    value = in_case(answer, units);
    // Written for a typed answer only; after a bare RETURN or a bad status, length keeps what the
    // caller put there.
    if (length) *length = answer_length;
    return;
  }
}

}  // namespace

void IO_INPR(bool range, float lower_limit, float upper_limit, bool with_default, std::string_view prompt,
             int num_info, const PromptLines& info, int num_error, const PromptLines& error, float& value,
             int32_t& status) {
  static const NumericKind<float> kind{"Subroutine IO_INPR V0.10", real_text, convert_real,
                                       "Error in input value: cannot convert to a real number", false, false};
  numeric_prompt(kind, range, lower_limit, upper_limit, with_default, prompt, num_info, info, num_error, error,
                 value, status);
}

void IO_INPI(bool range, int32_t lower_limit, int32_t upper_limit, bool with_default, std::string_view prompt,
             int num_info, const PromptLines& info, int num_error, const PromptLines& error, int32_t& value,
             int32_t& status) {
  // The two flags send the conversion message through the pager and accept "help" in either case.
  static const NumericKind<int32_t> kind{"Subroutine IO_INPI V0.8 ", integer_text, convert_integer,
                                         "Entered response cannot be converted to an integer", true, false};
  numeric_prompt(kind, range, lower_limit, upper_limit, with_default, prompt, num_info, info, num_error, error,
                 value, status);
}

void IO_INPD(bool range, double lower_limit, double upper_limit, bool with_default, std::string_view prompt,
             int num_info, const PromptLines& info, int num_error, const PromptLines& error, double& value,
             int32_t& status) {
  static const NumericKind<double> kind{"Subroutine IO_INPD V0.9 ", double_text, convert_double,
                                        "Error in input value: cannot convert to a double precision", false,
                                        false};
  numeric_prompt(kind, range, lower_limit, upper_limit, with_default, prompt, num_info, info, num_error, error,
                 value, status);
}

void IO_INPL(bool range, bool lower_limit, bool upper_limit, bool with_default, std::string_view prompt,
             int num_info, const PromptLines& info, int num_error, const PromptLines& error, bool& value,
             int32_t& status) {
  static const NumericKind<bool> kind{"Subroutine IO_INPL V0.8 ", logical_text, convert_logical, "", false, true};
  // Passing false for the range drops both limits from the question and from the check.
  numeric_prompt(kind, false, lower_limit, upper_limit, with_default, prompt, num_info, info, num_error, error,
                 value, status);
}

void IO_INPS(bool with_default, std::string_view prompt, int num_info, const PromptLines& info, int num_error,
             const PromptLines& error, int mode, int& length, std::string& value, int32_t& status) {
  // The error lines themselves are not passed on, as any answer that is not a help word is
  // accepted; only their count is checked.
  text_prompt(true, "Subroutine IO_INPS V0.2 ", with_default, prompt, num_info, info, num_error, mode, &length,
              value, status);
}

void IO_INPSTRING(bool with_default, std::string_view prompt, int num_info, const PromptLines& info,
                  int num_error, const PromptLines& error, int mode, std::string& value, int32_t& status) {
  // Gives IO_INPS somewhere to put the length, which this form does not return.
  int length = 0;
  IO_INPS(with_default, prompt, num_info, info, num_error, error, mode, length, value, status);
}

void IO_INPTOKEN(bool with_default, std::string_view prompt, int num_info, const PromptLines& info,
                 int num_error, const PromptLines& error, int mode, std::string& value, int32_t& status) {
  // A token prompt reports no length, hence the null pointer, which text_prompt tests before
  // writing.
  text_prompt(false, "Subroutine IO_INPTOKEN V0.6 ", with_default, prompt, num_info, info, num_error, mode,
              nullptr, value, status);
}
