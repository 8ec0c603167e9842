/*
 * Writes a text to the console a page at a time and lets the user move about, search it and change
 * the page length with one-key commands. IO_TEXT runs the loop: it writes from a current start
 * line, prompts, takes a key from read_key and turns it into a new start line. Keys come as whole
 * lines from stdin_read_line, through IO_GETKEY and IO_INPUT_KEY, so a command takes effect only
 * after RETURN. The search keys pass through search to IO_SEARCH_TOKEN. Page length and pager
 * switch are kept in io_state(), the case setting and last search text in dialogue_state().
 */
#include "dialogue/console/pager.h"

#include <algorithm>

#include "dialogue/dialogue_state.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/console/prompts.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "dialogue/text/strings.h"
#include "dialogue/text/tokens.h"

namespace talvo {
namespace {

const std::vector<std::string> kHelp = {
    "Upper of lower cases letters may be input:",
    "B = Backwards (Up) one \"page\"",
    "C = Case Sensitive searching, toggles between case sensitive searching or not",
    "D = Down (Forwards) one \"page\"",
    "E = End of text, go to end",
    "F = Forwards one \"page\" (default option)",
    "H = Help (this text, equivalent to \"?\")",
    "N = Number of lines per \"page\"",
    "    User is prompted for a number",
    "Q = Quit, exit OUTPUT",
    "S = Start of text, return to beginning",
    "U = Up (Backwards) one \"page\"",
    "> = Forward search (circular)",
    "< = Backwards search (circular)",
    "1, 2, 3, etc. A number followed by <RETURN> may",
    "  be used to go immediately to that line number."};

const std::vector<std::string> kPageLengthHelp = {
    "Enter the number of lines of text to be output in a \"page\" i.e. the",
    "number of lines between prompts to continue. e.g. For a normal",
    "terminal window with 24 lines, the value 23 displays maximum size",
    "\"pages\" while allowing all lines to be read. The value \"0\" may be",
    "input to disable this facility."};

void write_lines(const std::vector<std::string>& lines, int from, int to, int32_t& status) {
  for (int i = std::max(from, 1); i <= to; ++i) IO_WRITE(lines[static_cast<std::size_t>(i - 1)], status);
}

// Reads one pager key: a number text, an upper-cased printable character or
// the first bytes of the read as they came; blank when nothing was read.
std::string read_key(int32_t& status) {
  int count = 0;
  std::string read = IO_INPUT_KEY(count, status);
  // The end of the input gives the same blank key as a bare RETURN, so IO_TEXT then pages on to
  // the end of the text.
  if (count <= 0) return "";
  unsigned char first = static_cast<unsigned char>(read[0]);
  if (first >= '0' && first <= '9') {
    // The number goes on while each read begins with a digit (a read of a
    // whole line gives all its leading digits); the first read that does not
    // begin with one ends it and is otherwise ignored.
    std::string number;
    while (count > 0 && read[0] >= '0' && read[0] <= '9') {
      std::string digits;
      for (char c : read) {
        if (c < '0' || c > '9') break;
        digits.push_back(c);
      }
      // At most ten digits are kept: with eight held, a read of "4567" adds only "45", though all
      // four are echoed.
      number += digits.substr(0, 10 - std::min<std::size_t>(10, number.size()));
      IO_WRITENA(digits, status);
      read = IO_INPUT_KEY(count, status);
    }
    return number;
  }
  if (first == '\n') return "";
  if (first >= 32 && first <= 126) {
    // Only the first character counts, so "quit" acts as "Q".
    IO_WRITENA(std::string(1, static_cast<char>(first)), status);
    return to_upper(std::string(1, static_cast<char>(first)));
  }
  std::string key = read.substr(0, 10);
  // IO_TEXT compares escape sequences exactly, so the line end must go: "\x1b[A\n" becomes
  // "\x1b[A".
  if (!key.empty() && key.back() == '\n') key.pop_back();
  return key;
}

// The pager's search: asks the text, shows each occurrence with a marker and
// asks whether to go on. False when a prompt left a bad status.
bool search(const std::vector<std::string>& lines, int n, bool forward, int& page_start, int& search_char,
            int32_t& status) {
  std::string text;
  // Mode 1 keeps the case as typed and gives "?" and "HELP" no special meaning, so both can be
  // searched for. An empty answer is accepted and leads to "TOKEN NOT FOUND".
  IO_INPSTRING(false, "ENTER SEARCH TEXT", 1, {"Enter key word or pattern to search for"}, 1, {"Enter valid text"},
               1, text, status);
  if (status != STATUS_GOOD) return false;
  dialogue_state().pager_last_search = text.substr(0, 80);
  const int L = io_state().LINES_PER_PAGE;
  while (true) {
    bool found = false;
    int line = 0, column = 0;
    IO_SEARCH_TOKEN(n, n, lines, text, page_start, search_char, forward, true, dialogue_state().pager_case_sensitive, found, line,
                    column, status);
    if (status != STATUS_GOOD) return false;
    if (!found) {
      IO_WRITE("TOKEN NOT FOUND", status);
      return true;
    }
    // Going forward, the next search starts one character after the start of this match, so
    // overlapping ones count: "AA" in "AAA" is found at 1, then at 2.
    search_char = column + 1;
    page_start = line;
    write_lines(lines, line - L + 2, line, status);
    IO_WRITE(std::string(static_cast<std::size_t>(column - 1), ' ') + "^", status);
    bool again = false;
    // The default is NO, so a bare RETURN goes back to the pager's prompt.
    IO_INPL(false, false, false, true, "SEARCH NEXT OCCURENCE", 1,
            {"YES to continue search for next example of defined characters"}, 1, {"Enter YES or NO"}, again, status);
    if (status != STATUS_GOOD) return false;
    if (!again) return true;
  }
}

}  // namespace

// The page length is in io_state() and is not reset here.
void pager_reset_for_tests() {
  dialogue_state().pager_case_sensitive = false;
  dialogue_state().pager_last_search.clear();
}

}  // namespace talvo

using namespace talvo;

void IO_SET_NUMLINES(int lines, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_SET_NUMLINES V0.1 ";
  if (status_bad_on_entry(status, kPosition)) return;
  // Zero is refused here, while the pager's N key accepts it and stores it directly.
  if (lines < 1) {
    status_fail(status, IO_BASE + 17, kPosition);
    return;
  }
  io_state().LINES_PER_PAGE = lines;
}

void IO_GETKEY(int& count, std::string& buffer, int maximum, int32_t& status) {
  std::string line;
  if (!stdin_read_line(line)) {
    // A count of 0 is the only sign of the end of the input: status and buffer stay as they were.
    count = 0;
    return;
  }
  // With its line end an empty line has count 1, which tells it from the end of the input.
  line.push_back('\n');
  // A negative maximum means no limit. Otherwise the excess is dropped, line end included, and no
  // later read returns it.
  if (maximum >= 0 && line.size() > static_cast<std::size_t>(maximum)) line.resize(static_cast<std::size_t>(maximum));
  buffer = line;
  count = static_cast<int>(line.size());
}

std::string IO_INPUT_KEY(int& count, int32_t& status) {
  std::string buffer;
  count = 0;
  IO_GETKEY(count, buffer, 256, status);
  return count > 0 ? buffer : std::string();
}

void IO_TEXT(int num_lines, const std::vector<std::string>& lines, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_TEXT V0.5 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (num_lines < 0) {
    status_fail(status, IO_BASE + 17, kPosition);
    return;
  }
  const int n = std::min(num_lines, static_cast<int>(lines.size()));
  IO_STATE& s = io_state();
  if (!s.PAGER_ON) {
    write_lines(lines, 1, n, status);
    return;
  }
  int start = 1;
  int search_char = 1;
  bool write_page = true;
  while (start <= n) {
    // Read afresh in each round, since N may have changed it; a new length of 0 writes the rest
    // and ends.
    const int L = s.LINES_PER_PAGE;
    // One line more than a page is still written without a prompt: with L 23, 24 remaining lines
    // come out at once, 25 bring a page and a prompt.
    if (L <= 0 || n - start + 1 <= L + 1) {
      write_lines(lines, start, n, status);
      return;
    }
    if (write_page) write_lines(lines, start, start + L - 1, status);
    // The share of the text down to the last line of this page: start 24, L 23 and n 100 give 46.
    float percent = static_cast<float>(start + L - 1) * 100.0f / static_cast<float>(n);
    IO_WRITENA("---" + format_i(static_cast<int>(percent), 2, 2) +
                   "%---(This is NOT more)--- <RETURN> = Next \"page\" --- ? = help ------:",
               status);
    std::string key = read_key(status);
    IO_WRITE(" ", status);

    write_page = true;
    bool is_number = false;
    int32_t number = 0;
    if (!key.empty() && key[0] >= '0' && key[0] <= '9') IO_TOKTI(key, is_number, number, status);
    if (trim_blanks(key).empty()) {
      start += L;
    } else if (is_number) {
      // Past the end, n - L leaves L + 1 lines, which the test at the top of the loop writes
      // before ending. Key E works the same way.
      start = number < 1 ? 1 : number > n ? std::max(1, n - L) : number;
    } else if (key == "B" || key == "U") {
      start = std::max(1, start - L);
    } else if (key == "C") {
      // The start line does not move, so the same page is written again.
      dialogue_state().pager_case_sensitive = !dialogue_state().pager_case_sensitive;
    } else if (key == "E") {
      start = std::max(1, n - L);
    } else if (key == "H" || key == "?") {
      write_lines(kHelp, 1, static_cast<int>(kHelp.size()), status);
      write_page = false;
    } else if (key == "N") {
      int32_t length = L;
      IO_INPI(true, 0, 300, true, "NUMBER OF LINES OF TEXT PER \"PAGE\"", 5, kPageLengthHelp, 1,
              {"Enter valid integer within given range"}, length, status);
      if (status != STATUS_GOOD) return;
      s.LINES_PER_PAGE = length;
      write_page = false;
    } else if (key == "Q") {
      return;
    } else if (key == "S") {
      start = 1;
    } else if (key == "\x1b[A") {
      start = std::max(1, start - 1);
    } else if (key == "\x1b[B") {
      start += 1;
    } else if (key == ">" || key == "<") {
      // start and search_char are updated in place, so a later search in this text carries on from
      // the last match. A false result ends the pager with the bad status left for the caller.
      if (!search(lines, n, key == ">", start, search_char, status)) return;
      write_page = false;
    } else {
      // F and D are handled here, as is any unknown key or a number that IO_TOKTI could not
      // convert.
      start += L;
    }
  }
}

void IO_SEARCH_TOKEN(int max_lines, int num_lines, const std::vector<std::string>& lines,
                     std::string_view search_text, int start_line, int start_char, bool forward, bool circular,
                     bool case_sensitive, bool& found, int& found_line, int& found_char, int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine IO_SEARCH_TOKEN V0.2 ";
  if (status_bad_on_entry(status, kPosition)) return;
  if (start_line < 1 || start_line > num_lines) {
    status_fail(status, IO_BASE + 5, kPosition);
    return;
  }
  if (max_lines < 1) {
    status_fail(status, IO_BASE + 1, kPosition);
    return;
  }
  if (num_lines > max_lines || num_lines > static_cast<int>(lines.size())) {
    status_fail(status, IO_BASE + 5, kPosition);
    return;
  }
  // Set only after the argument checks, so a call that fails them leaves found as it was.
  found = false;
  std::string pattern(trim_blanks(search_text).substr(0, 256));
  if (pattern.empty()) return;
  auto fold = [&](std::string_view text) { return case_sensitive ? std::string(text) : to_upper(text); };
  pattern = fold(pattern);
  const int P = static_cast<int>(pattern.size());
  const int examined = circular ? num_lines + 1 : (forward ? num_lines - start_line + 1 : start_line);
  int line = start_line;
  for (int i = 0; i < examined; ++i) {
    std::string text = fold(trim_blanks(lines[static_cast<std::size_t>(line - 1)]));
    const int last = static_cast<int>(text.size());
    // Since P is at least 1, this also makes last at least 1, which the backward clamp needs for a
    // valid range.
    if (last >= P) {
      if (forward) {
        // The start column applies to the first visit only, and is pulled into the line: 40 on a
        // line of 12 characters becomes 12.
        int from = i == 0 ? std::clamp(start_char, 1, std::max(1, last)) : 1;
        std::size_t at = text.find(pattern, static_cast<std::size_t>(from - 1));
        if (at != std::string::npos) {
          found = true;
          found_line = line;
          found_char = static_cast<int>(at) + 1;
          return;
        }
      } else {
        int upto = i == 0 ? std::clamp(start_char, 1, last) : last;
        // The occurrence that ends last at or before column upto.
        if (upto >= P) {
          // rfind takes the latest allowed start, counted from 0: upto 10 and P 3 give 7, a match
          // in columns 8 to 10. The test above keeps this from going negative.
          std::size_t at = text.rfind(pattern, static_cast<std::size_t>(upto - P));
          if (at != std::string::npos) {
            found = true;
            found_line = line;
            found_char = static_cast<int>(at) + 1;
            return;
          }
        }
      }
    }
    if (forward)
      line = line == num_lines ? 1 : line + 1;
    else
      line = line == 1 ? num_lines : line - 1;
  }
}
