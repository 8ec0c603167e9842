/*
 * Trims, changes case, compares and searches texts, swaps pairs of values, and ends the run on a
 * request for shared memory. The lower-case functions in the namespace do the trimming and case
 * work, and several of the IO_ functions are thin wrappers that pass their arguments on to them.
 * The swaps test the status word first and leave both values as they were when it is bad.
 */
#include "dialogue/text/strings.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"

namespace talvo {

namespace {

bool is_trailing_filler(char c) {
  return c == ' ' || c == '\0' || c == '\t' || c == '\n' || c == '\r';
}

// Only the 26 ASCII letters change, whatever the locale; other bytes pass through, so the length
// stays the same.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

// The result is a view into the caller's text and must not outlive it; a text of filler alone
// gives an empty view.
std::string_view trim_end(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && is_trailing_filler(text[n - 1])) --n;
  return text.substr(0, n);
}

std::string_view trim_blank_ends(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Past this test a non-blank exists, so the search from the end cannot fail.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace talvo

int IO_LENTRIM(std::string_view text) { return static_cast<int>(talvo::trim_end(text).size()); }

void IO_UPPERCASE(std::string& out, std::string_view in) { out = talvo::to_upper(in); }

void IO_LOWERCASE(std::string& out, std::string_view in) { out = talvo::to_lower(in); }

bool IO_SAMENAME(std::string_view a, std::string_view b) {
  std::string_view ta = talvo::trim_blanks(a);
  std::string_view tb = talvo::trim_blanks(b);
  // Full lengths are compared before the cut to 256, so two 300-character names differing only at
  // character 280 count as the same.
  if (ta.size() != tb.size()) return false;
  // Names are compared in their first 256 characters.
  std::size_t n = ta.size() < 256 ? ta.size() : 256;
  return talvo::to_upper(ta.substr(0, n)) == talvo::to_upper(tb.substr(0, n));
}

bool IO_DIGIT(std::string_view text) { return !text.empty() && text[0] >= '0' && text[0] <= '9'; }

int IO_FIRSTCHAR(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != ' ' && text[i] != '\t') return static_cast<int>(i) + 1;
  return -1;
}

int IO_LASTINDEX(char c, std::string_view text) {
  std::size_t p = text.rfind(c);
  // The 0-based index is shifted by one: '.' in "a.b.c" is found at 3 and gives 4.
  return p == std::string_view::npos ? -1 : static_cast<int>(p) + 1;
}

void IO_LSWAP(bool& a, bool& b, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_LSWAP V0.1 ")) return;
  std::swap(a, b);
}

void IO_ISWAP(int32_t& a, int32_t& b, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_ISWAP V0.1 ")) return;
  std::swap(a, b);
}

void IO_RSWAP(float& a, float& b, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine IO_RSWAP V0.1 ")) return;
  std::swap(a, b);
}

void IO_SHARED_MEMORY() {
  talvo::console_write("ERROR: Shared memory is not presently available under Windows", true);
  std::fflush(stdout);
  talvo::unit_close_all();
  // The program could not do what it was asked: the exit code says so.
  std::exit(EXIT_FAILURE);
}
