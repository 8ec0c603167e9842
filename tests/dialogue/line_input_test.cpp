/*
 * Checks how console questions are laid out and how typed lines become answers, down to empty
 * replies, the escape and the end of input. A test scripts standard input with set_input, asks
 * through IO_INPUT_TOKEN, IO_INPUT_LINE or IO_READ, and compares the answer, the status and the
 * captured console text. The line last read stays in io_state() between calls, so one line can
 * serve several requests and the order of the calls matters. Some tests also record the answers
 * and read the file back after closing its unit.
 */
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/line_input.h"
#include "macro/macro_files.h"
#include "support/file_text.h"
#include "support/scripted_input.h"

namespace talvo::test::line_input_test {
namespace {

using Lines = std::vector<std::string>;

class LineInput : public ScriptedInput {
 protected:
  // The next token without translation.
  std::string token(int& end_pos, int32_t& s) {
    // "unset" tells an empty answer apart from a string that the call never wrote.
    std::string t = "unset";
    // The status is cleared for each request, so an escape seen by a caller must come from this
    // call and not from an earlier one.
    s = STATUS_GOOD;
    IO_INPUT_TOKEN(false, 1, {"WORD:"}, end_pos, t, s);
    return t;
  }
};

TEST_F(LineInput, PromptComposition) {
  // The first five members are the arguments of IO_OUTPROMPT; lines is the exact layout expected,
  // including the closing colon.
  struct Case {
    std::string prompt;
    bool range;
    std::string range_text;
    bool with_default;
    std::string default_text;
    Lines lines;
  };
  const std::string p30(30, 'P'), p40(40, 'P'), p70(70, 'P');
  // The range text has 18 characters and " [50]" has 5. With a prompt of 30 everything fits on one
  // line of 54 with the colon; with 40 the sum is 63 and the default moves to the next line. A
  // piece is moved whole and never split in these cases, and even the colon may get a line of its
  // own.
  const std::string r18 = " (Range: 1 to 100)";
  const Case cases[] = {
      {"VALUE", false, "", false, "", {"VALUE:"}},
      {"VALUE   ", true, " (Range: 1 to 10)", true, " [5]", {"VALUE (Range: 1 to 10) [5]:"}},
      {p70, false, "", false, "", {p70, ":"}},
      {p30, true, r18, true, " [50]", {p30 + r18 + " [50]:"}},
      {p40, true, r18, true, " [50]", {p40 + r18, " [50]:"}},
      {p70, true, r18, true, " [50]", {p70, r18 + " [50]:"}},
      {p70, false, "", true, " [50]", {p70, " [50]:"}},
      {p70, true, r18, true, " [" + std::string(60, 'd') + "]", {p70, r18, " [" + std::string(60, 'd') + "]", ":"}},
  };
  for (const Case& c : cases) {
    int n = 0;
    Lines lines;
    IO_OUTPROMPT(c.prompt, c.range, c.range_text, c.with_default, c.default_text, n, lines, status);
    EXPECT_EQ(lines, c.lines) << c.prompt;
    EXPECT_EQ(n, static_cast<int>(c.lines.size()));
  }
}

TEST_F(LineInput, QuotedStrings) {
  struct Case {
    std::string in;
    std::string out;
    int length;
  };
  // The outer quotes go and a doubled quote inside becomes one, so the seven characters of 'it''s'
  // give the four of it's. Without a closing quote the text stays as typed, and a single quote in
  // the middle is dropped.
  const Case cases[] = {{"'A'", "A", 1},       {"''", "", 0},          {"'A", "'A", 2},
                        {"'it''s'", "it's", 4}, {"plain", "plain", 5}, {"'a'b'", "ab", 2}};
  for (const Case& c : cases) {
    std::string text = c.in;
    // The length goes in as that of the typed text and comes back as that of the result.
    int length = static_cast<int>(c.in.size());
    IO_QUOTEDSTRING(length, text, status);
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(length, c.length) << c.in;
  }
}

TEST_F(LineInput, TokensOfOneLineAnswerSeveralRequests) {
  // The first line answers three requests and counts as used up only after C. In the second line
  // the leading commas are skipped and A is found. The third gives X and then an empty answer.
  set_input("A,B  C\n,,A\nX,\n");
  int end = 0;
  int32_t s = 0;
  ConsoleCapture out;
  EXPECT_EQ(token(end, s), "A");
  EXPECT_EQ(token(end, s), "B");
  EXPECT_FALSE(io_state().LINE_USED_UP);
  EXPECT_EQ(token(end, s), "C");
  EXPECT_TRUE(io_state().LINE_USED_UP);
  EXPECT_EQ(token(end, s), "A");
  EXPECT_TRUE(io_state().LINE_USED_UP);
  EXPECT_EQ(token(end, s), "X");
  EXPECT_EQ(token(end, s), "");
  EXPECT_EQ(end, 0);
  // Three lines were read: the comma at the end gave an empty answer.
  EXPECT_EQ(out.text(), "WORD:WORD:WORD:");
}

TEST_F(LineInput, EmptyAnswerIsOneBlank) {
  std::string rec = "rec.mac", log = "answers.log";
  IO_OPEN_OUTMACRO(false, false, rec, status);
  IO_OPEN_LOGFILE(false, log, status);
  // Two empty lines: one is asked for as a token and one as a whole line. The token comes back
  // empty with end position 0, while the line is kept as a single blank of length 1.
  set_input("\n\n");
  ConsoleCapture out;
  int end = 0;
  int32_t s = 0;
  EXPECT_EQ(token(end, s), "");
  EXPECT_EQ(end, 0);
  s = STATUS_GOOD;
  int length = 0;
  std::string text = "unset";
  IO_INPUT_LINE(false, 1, {"LINE:"}, length, text, s);
  EXPECT_EQ(io_state().CURRENT_LINE, " ");
  EXPECT_EQ(length, 1);
  EXPECT_EQ(text, " ");
  out.text();
  IO_CLOSE_LOGFILE(status);
  unit_close(RECORD_MACRO_UNIT);
  // The log puts the answer right behind its prompt, so the blank after each colon is the empty
  // answer itself.
  EXPECT_EQ(read_file("answers.log"), "WORD: \nLINE: \n");
  // The recorded macro holds a line that replays as the empty answer.
  EXPECT_TRUE(read_file("rec.mac").ends_with("%!*\\\n%!*\\ DEFAULT ANSWER\n%!*\\ DEFAULT ANSWER\n"))
      << read_file("rec.mac");
}

// The escape is recorded as its own line, so that the recorded macro
// escapes at the same question.
TEST_F(LineInput, EscapeOnlyInTheFirstTwoColumns) {
  std::string rec = "escape.mac";
  IO_OPEN_OUTMACRO(false, false, rec, status);
  // In the first line a blank pushes the two backslashes to columns 2 and 3, which makes them an
  // ordinary token. In the second they fill columns 1 and 2 and escape; " rest" is thrown away
  // with the line and is not recorded either.
  set_input(" \\\\\n\\\\ rest\n");
  {
    ConsoleCapture out;
    int end = 0;
    int32_t s = 0;
    EXPECT_EQ(token(end, s), "\\\\");
    EXPECT_EQ(s, STATUS_GOOD);
    token(end, s);
    EXPECT_EQ(s, STATUS_USER_ESCAPE);
    EXPECT_TRUE(io_state().LINE_USED_UP);
  }
  unit_close(RECORD_MACRO_UNIT);
  io_state().RECORDING = false;
  const std::string recorded = read_file(rec);
  EXPECT_TRUE(recorded.ends_with(" \\\\\n\\\\\n")) << recorded;
}

TEST_F(LineInput, EndOfInputIsAStickyEscape) {
  // Text without a final newline still counts as a line. The token takes "last", and the line
  // request gets the remainder with its leading blank.
  set_input("last line without end");
  ConsoleCapture out;
  int end = 0;
  int32_t s = 0;
  EXPECT_EQ(token(end, s), "last");
  int length = 0;
  std::string text;
  s = STATUS_GOOD;
  IO_INPUT_LINE(false, 1, {"LINE:"}, length, text, s);
  EXPECT_EQ(text, " line without end");
  // Asking again at the end of input must neither block nor return an old answer, so each of the
  // three requests escapes.
  for (int i = 0; i < 3; ++i) {
    token(end, s);
    EXPECT_EQ(s, STATUS_USER_ESCAPE);
  }
  EXPECT_TRUE(stdin_at_end());
}

TEST_F(LineInput, StandardInputReaderTakesLfAndCrLf) {
  set_input("one\r\ntwo\nthree");
  std::string line;
  EXPECT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "one");
  EXPECT_TRUE(stdin_read_line(line));
  EXPECT_EQ(line, "two");
  EXPECT_TRUE(stdin_read_line(line));
  // The unterminated last line is delivered with true; only the next call reports the end, and
  // keeps doing so.
  EXPECT_EQ(line, "three");
  EXPECT_FALSE(stdin_read_line(line));
  EXPECT_FALSE(stdin_read_line(line));
}

TEST_F(LineInput, AnswerLinesHoldTheLongestFileNameAndOneMore) {
  // A 300-character name comes whole; a line longer than any name the
  // system takes keeps one character more than such a name, so that the
  // file-name translation sees it is too long instead of taking a cut one.
  const struct {
    std::size_t typed;
    std::size_t kept;
  } cases[] = {{300, 300}, {4095, 4095}, {4096, 4096}, {6000, 4096}};
  for (const auto& c : cases) {
    set_input(std::string(c.typed, 'x') + "\n");
    ConsoleCapture out;
    int length = 0;
    std::string text;
    int32_t s = STATUS_GOOD;
    IO_INPUT_LINE(false, 1, {"LINE:"}, length, text, s);
    EXPECT_EQ(length, static_cast<int>(c.kept)) << c.typed;
    EXPECT_EQ(text, std::string(c.kept, 'x')) << c.typed;
  }
}

TEST_F(LineInput, PlainReadsEchoTheAnswer) {
  // With both flags set the answer still comes from standard input and is printed behind its
  // prompt. At the end of input the open prompt line is closed with a newline.
  io_state().PLAIN_READ = true;
  io_state().INPUT_MACRO = true;
  set_input("42\n");
  ConsoleCapture out;
  int end = 0;
  int32_t s = 0;
  EXPECT_EQ(token(end, s), "42");
  token(end, s);
  EXPECT_EQ(s, STATUS_USER_ESCAPE);
  EXPECT_EQ(out.text(), "WORD:42\nWORD:\n");
}

TEST_F(LineInput, PromptLinesBeforeTheLastAreMessages) {
  set_input("yes\n");
  ConsoleCapture out;
  int32_t s = STATUS_GOOD;
  IO_READ(3, {"FIRST", "SECOND", "LAST:"}, s);
  EXPECT_EQ(out.text(), "FIRST\nSECOND\nLAST:");
  EXPECT_EQ(io_state().CURRENT_LINE, "yes");
  // LINE_END is the length of the line just read, 3 for "yes".
  EXPECT_EQ(io_state().LINE_END, 3);
}

TEST_F(LineInput, TranslatedTokenUsesUpTheLine) {
  // The first reply is an assignment: it gives no answer, only a status of its own. In the second,
  // a lookup of x would have returned 4 instead of the name. The 7 is not kept for another
  // request, as it would be without translation.
  set_input("x = 4\nx 7\n");
  ConsoleCapture out;
  int end = 0;
  std::string t;
  int32_t s = STATUS_GOOD;
  IO_INPUT_TOKEN(true, 1, {"N:"}, end, t, s);
  EXPECT_EQ(s, STATUS_NO_RESPONSE);
  s = STATUS_GOOD;
  // Only a whole reply is a variable's name: "x 7" stays as it is.
  IO_INPUT_TOKEN(true, 1, {"N:"}, end, t, s);
  EXPECT_EQ(t, "x");
  EXPECT_TRUE(io_state().LINE_USED_UP);
}

}  // namespace
}  // namespace talvo::test::line_input_test
