/*
 * Asks for a command word until the answer settles on a choice. IO_MENU reads the answer and
 * IO_COMMAND compares it with the choices; the result number then ends the loop, sends the text to
 * the operating system or brings a warning and a new question. Answer and choices both pass
 * through command_words, so case and the kind of separator do not matter. While a macro is
 * recorded, the accepted word replaces the answer as typed.
 */
#include "dialogue/console/menus.h"

#include <cstdio>
#include <cstdlib>

#include "dialogue/console/dialogue_files.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/pager.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/text/strings.h"
#include "dialogue/files/text_units.h"
#include "dialogue/text/tokens.h"

using namespace talvo;

namespace {

constexpr std::size_t kChoiceWidth = 80;

// The limit is tested before the count, and each failure has its own status number; true means the
// status is already set and the caller only has to return.
bool counts_bad(int max_choices, int num_choices, int32_t& status, std::string_view position) {
  if (max_choices < 1) {
    status_fail(status, IO_BASE + 1, position);
    return true;
  }
  if (num_choices < 1 || num_choices > max_choices) {
    status_fail(status, IO_BASE + 5, position);
    return true;
  }
  return false;
}

// The words of a command, each cut to 32 characters, in upper case and
// joined by one blank.
std::string command_words(std::string_view text, int32_t& status) {
  bool all_fitted = false;
  int num_tokens = 0;
  std::vector<std::string> tokens;
  IO_TOKENS(text, 10, all_fitted, num_tokens, tokens, status);
  std::string normal;
  for (int i = 0; i < num_tokens && i < static_cast<int>(tokens.size()); ++i) {
    if (i > 0) normal.push_back(' ');
    // Answer and choices are cut alike, so words longer than 32 characters match on their first
    // 32.
    normal += to_upper(std::string_view(tokens[static_cast<std::size_t>(i)]).substr(0, 32));
  }
  return normal;
}

}  // namespace

void IO_COMMAND(std::string_view answer, int max_choices, int num_choices, const std::vector<std::string>& choices,
                int& result, std::string& full, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_COMMAND V0.5 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (counts_bad(max_choices, num_choices, status, kPosition)) return;
  const std::string normal = command_words(answer, status);
  result = 0;
  if (normal.empty()) {
    IO_WRITE("ERROR: Null command entered", status);
    result = -1;
    return;
  }
  const int n = std::min(num_choices, static_cast<int>(choices.size()));
  // Each choice is compared in the form the answer takes: its words split
  // at the separators and joined by one blank, so that a choice holding a
  // comma can be typed as it reads.
  std::vector<std::string> words;
  std::vector<std::string> keys;
  words.reserve(static_cast<std::size_t>(n));
  keys.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string word = to_upper(std::string_view(choices[static_cast<std::size_t>(i)]).substr(0, kChoiceWidth));
    word.resize(static_cast<std::size_t>(IO_LENTRIM(word)));
    std::string key = command_words(word, status);
    if (key.empty()) key = word;
    words.push_back(std::move(word));
    keys.push_back(std::move(key));
  }
  bool exact = false;
  // Exact matches are looked for first, so that with the choices SET and SETUP the answer SET is
  // not ambiguous. Among equal keys the last one gives full.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (keys[i] == normal) {
      full = words[i];
      exact = true;
    }
  if (exact) return;
  bool matched = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& key = keys[i];
    // The joined words are compared as one text from the left: "SET C" matches "SET COLOR", "S C"
    // does not. "PL" with PLOT and PLANE, in that order, sets full to PLOT and then result to -2.
    if (key.size() < normal.size() || key.compare(0, normal.size(), normal) != 0) continue;
    if (!matched) {
      full = words[i];
      matched = true;
    } else {
      result = -2;
    }
  }
  if (!matched) result = -1;
}

void IO_MENU(bool with_default, std::string_view prompt, int num_info, const std::vector<std::string>& info,
             int num_error, const std::vector<std::string>& error, int max_choices, int num_choices,
             const std::vector<std::string>& choices, std::string& value, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_MENU V0.5 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (counts_bad(max_choices, num_choices, status, kPosition)) return;

  // "?" and "HELP" ask for help unless the menu has them as choices.
  int help_result = -1;
  std::string scratch;
  IO_COMMAND("?", max_choices, num_choices, choices, help_result, scratch, status);
  // A unique leading match counts too, so a single choice HELPFILE makes HELP a choice.
  bool words_are_choices = help_result == 0;
  IO_COMMAND("HELP", max_choices, num_choices, choices, help_result, scratch, status);
  words_are_choices = words_are_choices || help_result == 0;
  const int mode = words_are_choices ? 1 : 11;
  const std::vector<std::string> error_lines = error.empty() ? std::vector<std::string>{" "} : error;

  std::string chosen = value;
  while (true) {
    // The typed text goes into work, so an answer that matches nothing does not replace chosen,
    // the starting value of the next round.
    std::string work = chosen;
    int length = 0;
    IO_INPS(with_default, prompt, std::max(1, num_info), info.empty() ? std::vector<std::string>{" "} : info, 1,
            error_lines, mode, length, work, status);
    if (status != STATUS_GOOD) return;
    int result = 0;
    IO_COMMAND(to_upper(work), max_choices, num_choices, choices, result, chosen, status);
    if (status != STATUS_GOOD) return;
    if (result == 0) break;
    std::string_view typed = trim_blanks(work);
    std::size_t first = typed.find_first_not_of(' ');
    typed = first == std::string_view::npos ? std::string_view() : typed.substr(first);
    // The operating system is tried only after no choice matched, so a choice that begins with $
    // goes first; a lone $ holds no command and gets the warning.
    if (result == -1 && typed.size() >= 2 && typed.front() == '$') {
      IO_WRITE("INFO: Sending the command to the operating system", status);
      int system_result = 0;
      IO_SYSTEM(typed.substr(1), system_result, status);
      // Choices come back in upper case, so this lower-case word cannot be mistaken for one.
      chosen = "null";
      break;
    }
    if (result == -1) {
      IO_TEXT(2,
              {"WARNING: Entered text does not correspond to any of the available choices.",
               "Please enter a command from the menu."},
              status);
    } else {
      IO_WRITE("WARNING: Entered command is ambiguous. Please enter more letters.", status);
    }
  }
  value = chosen;
  if (io_state().RECORDING) {
    // Reading the answer has already recorded it as typed. Stepping back lets the full word take
    // its place, so PL becomes PLOT and stays unambiguous if the menu gains other words in PL.
    unit_backspace(RECORD_MACRO_UNIT);
    write_dialogue_file(RECORD_MACRO_UNIT, trim_blanks(value), true);
  }
}

void IO_SYSTEM(std::string_view command, int& result, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine IO_SYSTEM V0.2 ")) return;
  std::string text(trim_blanks(command));
  if (text.size() > 255) text.resize(255);
  IO_SYSTEM_C(text, result);
}

void IO_SYSTEM_C(const std::string& command, int& result) {
  // Pending console text goes out first; otherwise it could appear after the command's own output.
  std::fflush(stdout);
  result = std::system(command.c_str());
}
