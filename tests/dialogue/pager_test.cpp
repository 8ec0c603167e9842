/*
 * Drives the pager with scripted keys and compares what it writes. page() queues the keys, runs
 * IO_TEXT under a console capture and returns the text, while numbered(), prompt() and
 * lines_text() build the texts to show and to expect. The page length sits in io_state() and
 * outlasts a call, so the order of calls within a test matters. The last two tests call the search
 * and the argument checks directly.
 */
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/pager.h"
#include "support/scripted_input.h"

namespace talvo::test::pager_test {
namespace {

using Lines = std::vector<std::string>;

Lines numbered(int n) {
  Lines lines;
  for (int i = 1; i <= n; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

// The percentage is the last line shown over the line count, rounded down: 16 of 18 gives 88, 20
// of 30 gives 66. Below 10 it is padded to two digits.
std::string prompt(int percent) {
  std::string p = std::to_string(percent);
  if (p.size() < 2) p = "0" + p;
  return "---" + p + "%---(This is NOT more)--- <RETURN> = Next \"page\" --- ? = help ------:";
}

class Pager : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    pager_reset_for_tests();
  }
  // Pages the text with these keys and returns what was written.
  std::string page(const Lines& text, const std::string& keys) {
    set_input(keys);
    ConsoleCapture out;
    // The keys must be in place before this call, which reads them at its prompts; when they run
    // out, it goes on with blank keys.
    IO_TEXT(static_cast<int>(text.size()), text, status);
    return out.text();
  }
  static std::string lines_text(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "line " + std::to_string(i) + "\n";
    return out;
  }
};

// A text one line longer than the page of 16 is still written whole; 18 lines are the first to
// bring a prompt.
TEST_F(Pager, ShortTextsAreWrittenAtOnce) {
  EXPECT_EQ(page(numbered(17), ""), lines_text(1, 17));
  EXPECT_EQ(page({}, ""), "");
}

TEST_F(Pager, PagesWithTheirPromptUntilTheEndOfInput) {
  // 18 lines with pages of 16: the first page, then the prompt; at the end of
  // the input the key is blank and the rest follows.
  EXPECT_EQ(page(numbered(18), ""), lines_text(1, 16) + prompt(88) + " \n" + lines_text(17, 18));
}

TEST_F(Pager, JumpsToALineNumber) {
  io_state().LINES_PER_PAGE = 20;
  // The read after the number does not begin with a digit: it ends the number
  // and is ignored, so "Q" is not taken as a command there.
  struct Case {
    std::string keys;
    std::string echo;
    int start;
  };
  const Case cases[] = {
      {"7\n\nQ\n", "7", 7},
      {"7\nQ\nQ\n", "7", 7},
      {"1\n2\nx\nQ\n", "12", 12},
      {"3 and more\n4\n\nQ\n", "34", 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::string out = page(numbered(100), c.keys);
    // Only the first character of each read counts, so "3 and more" and "4" build 34. With 100
    // lines the percentage equals the number of the last line shown.
    EXPECT_EQ(out, lines_text(1, 20) + prompt(20) + c.echo + " \n" + lines_text(c.start, c.start + 19) +
                       prompt(c.start + 19) + "Q \n");
  }
  // The end of the input also ends a number.
  EXPECT_EQ(page(numbered(30), "7\n"), lines_text(1, 20) + prompt(66) + "7 \n" + lines_text(7, 26) + prompt(86) +
                                           " \n" + lines_text(27, 30));
}

TEST_F(Pager, NumberBeyondTheEndAndEndCommandShowTheLastPage) {
  io_state().LINES_PER_PAGE = 20;
  // The last page runs from 80 to 100, the page length of 20 plus one line, and the pager ends
  // without another prompt.
  EXPECT_EQ(page(numbered(100), "500\n"), lines_text(1, 20) + prompt(20) + "500 \n" + lines_text(80, 100));
  EXPECT_EQ(page(numbered(100), "e\n"), lines_text(1, 20) + prompt(20) + "e \n" + lines_text(80, 100));
  EXPECT_EQ(page(numbered(100), "0\n\nQ\n"), lines_text(1, 20) + prompt(20) + "0 \n" + lines_text(1, 20) + prompt(20) + "Q \n");
}

TEST_F(Pager, BackOnTheFirstPageStaysAndQuitEnds) {
  std::string out = page(numbered(40), "B\nq\n");
  EXPECT_EQ(out, lines_text(1, 16) + prompt(40) + "B \n" + lines_text(1, 16) + prompt(40) + "q \n");
}

TEST_F(Pager, HelpIsShownWithoutRewritingThePage) {
  std::string out = page(numbered(40), "?\nQ\n");
  EXPECT_NE(out.find("? \nUpper of lower cases letters may be input:\n"), std::string::npos);
  EXPECT_NE(out.find("  be used to go immediately to that line number.\n" + prompt(40) + "Q \n"), std::string::npos);
}

TEST_F(Pager, PageLengthZeroWritesTheRestWithoutPrompting) {
  std::string out = page(numbered(40), "N\n0\n");
  EXPECT_NE(out.find("NUMBER OF LINES OF TEXT PER \"PAGE\" (Range: 0 to 300) [16]:"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - lines_text(1, 40).size()), lines_text(1, 40));
  EXPECT_EQ(io_state().LINES_PER_PAGE, 0);
  EXPECT_EQ(page(numbered(40), ""), lines_text(1, 40));
}

TEST_F(Pager, EscapeAtThePageLengthPromptEndsThePager) {
  page(numbered(40), "N\n\\\\\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
}

TEST_F(Pager, SearchShowsTheLineWithAMarker) {
  Lines text = numbered(40);
  text[29] = "the word xABCx is here";
  std::string out = page(text, ">\nabc\nNO\nQ\n");
  EXPECT_NE(out.find("line 29\nthe word xABCx is here\n          ^\nSEARCH NEXT OCCURENCE [NO]:"), std::string::npos)
      << out;
  // Case-sensitive search after "C" does not find it.
  out = page(text, "C\n>\nabc\nQ\n");
  EXPECT_NE(out.find("ENTER SEARCH TEXT:TOKEN NOT FOUND\n" + prompt(40) + "Q \n"), std::string::npos) << out;
}

// Lines and columns count from 1. A failed partial match is tried again one character on: "aab" in
// "aaab" is found at column 2. A backward match must end at or before the start column: in "abc
// abc" a start at 7 gives column 5, a start at 6 gives column 1. Circular searches wrap around the
// text, and an all-blank token is not found.
TEST_F(Pager, SearchTokenTable) {
  struct Case {
    Lines lines;
    std::string text;
    int start_line, start_char;
    bool forward, circular, case_sensitive;
    bool found;
    int line, column;
  };
  const Case cases[] = {
      {{"aaab"}, "aab", 1, 1, true, false, false, true, 1, 2},
      {{"aXbc"}, "abc", 1, 4, false, false, false, false, 0, 0},
      {{"xABCx"}, "abc", 1, 1, true, false, false, true, 1, 2},
      {{"xABCx"}, "abc", 1, 1, true, false, true, false, 0, 0},
      {{"abc", "xx", "abc"}, "abc", 1, 2, true, true, false, true, 3, 1},
      {{"abc", "xx", "yy"}, "abc", 1, 2, true, true, false, true, 1, 1},
      {{"abc", "xx", "yy"}, "abc", 1, 2, true, false, false, false, 0, 0},
      {{"abc abc", "xx"}, "abc", 1, 7, false, false, false, true, 1, 5},
      {{"abc abc", "xx"}, "abc", 1, 6, false, false, false, true, 1, 1},
      {{"q", "abc"}, "abc", 1, 1, false, true, false, true, 2, 1},
      {{"abc"}, "   ", 1, 1, true, true, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    // Set to the opposite of the expected answer, so the call has to write it.
    bool found = !c.found;
    int line = 0, column = 0;
    int32_t s = STATUS_GOOD;
    int n = static_cast<int>(c.lines.size());
    IO_SEARCH_TOKEN(n, n, c.lines, c.text, c.start_line, c.start_char, c.forward, c.circular, c.case_sensitive,
                    found, line, column, s);
    EXPECT_EQ(found, c.found) << c.lines[0] << " / " << c.text;
    EXPECT_EQ(line, c.line) << c.lines[0] << " / " << c.text;
    EXPECT_EQ(column, c.column) << c.lines[0] << " / " << c.text;
  }
}

TEST_F(Pager, ArgumentChecks) {
  Lines one = {"x"};
  bool found = false;
  int line = 0, column = 0;
  int32_t s = STATUS_GOOD;
  IO_SEARCH_TOKEN(1, 1, one, "x", 2, 1, true, false, false, found, line, column, s);
  EXPECT_EQ(s, IO_BASE + 5);
  s = STATUS_GOOD;
  IO_SEARCH_TOKEN(0, 1, one, "x", 1, 1, true, false, false, found, line, column, s);
  EXPECT_EQ(s, IO_BASE + 1);
  s = STATUS_GOOD;
  IO_TEXT(-1, one, s);
  EXPECT_EQ(s, IO_BASE + 17);
  s = STATUS_GOOD;
  // 0 is refused here with the code that IO_TEXT gives for a negative count, though the N prompt
  // takes 0 to turn paging off.
  IO_SET_NUMLINES(0, s);
  EXPECT_EQ(s, IO_BASE + 17);
  s = STATUS_GOOD;
  IO_SET_NUMLINES(20, s);
  EXPECT_EQ(io_state().LINES_PER_PAGE, 20);
}

}  // namespace
}  // namespace talvo::test::pager_test
