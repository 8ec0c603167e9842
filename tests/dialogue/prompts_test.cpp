/*
 * Feeds scripted replies to the typed prompts for real, integer, double, yes/no and text values,
 * and compares the value, the status and the console text that result. set_input supplies the
 * lines, a prompt routine reads them, and ConsoleCapture collects the prompts and messages. A
 * refused reply shows the error line and then the help line, and the prompt is asked again; when
 * the input runs out, the prompt ends with the user escape and its value unchanged. The status is
 * carried from call to call, so tests that go on after an escape or a missing response set it back
 * to good first. The last tests let several prompts share one input, typed or read from a macro
 * file.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/prompts.h"
#include "dialogue/text/value_text.h"
#include "macro/macro_files.h"
#include "support/scripted_input.h"

namespace talvo::test::prompts_test {
namespace {

using Lines = std::vector<std::string>;

// The calls pass a line count beside each list, so the 1 in them has to match the single line held
// here and in kError.
const Lines kInfo = {"HELP LINE"};
const Lines kError = {"ERROR LINE"};

class Prompts : public ScriptedInput {
 protected:
  // Formats a number with the program's own IO_RTOC and strips the blanks around it, so the
  // expected prompt follows that format instead of repeating its digits here.
  static std::string compact(float v) {
    std::string t;
    IO_RTOC(t, v);
    std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    return t.substr(a, b - a + 1);
  }
};

// One real prompt of the range 1 to 10 with the default 5: the replies, the
// value returned, the final status and the lines shown after the first
// prompt (prompt texts left out).
struct RealCase {
  const char* replies;
  float value;
  int32_t status;
  Lines shown;
};

// Cuts out each occurrence of the prompt and joins what lies between. A prompt ends without a
// newline, so messages follow it on the same line: "X:ERROR LINE\nHELP LINE\nX:" with the prompt
// "X:" leaves "ERROR LINE\nHELP LINE\n". The prompt must not be empty, because an empty text is
// found at p itself and the loop would never move on.
std::string without_prompts(const std::string& output, const std::string& prompt) {
  std::string out;
  std::size_t p = 0;
  while (p < output.size()) {
    std::size_t found = output.find(prompt, p);
    if (found == std::string::npos) {
      out += output.substr(p);
      break;
    }
    out += output.substr(p, found - p);
    p = found + prompt.size();
  }
  return out;
}

// Empty lines are dropped, so a comparison made through this function does not notice extra blank
// lines in the output.
Lines split(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// Both ends of the range are accepted, and of "2 3" only the first number is used. A lone "11" is
// refused, and the repeated prompt then finds no more input, which gives the escape with the
// default 5 kept. Two backslashes escape at once, without a message. "v = 3" is an assignment, not
// an answer, so it ends with STATUS_NO_RESPONSE.
TEST_F(Prompts, RealReplies) {
  const RealCase cases[] = {
      {"\n", 5.0f, STATUS_GOOD, {}},
      {"10\n", 10.0f, STATUS_GOOD, {}},
      {"1\n", 1.0f, STATUS_GOOD, {}},
      {"2 3\n", 2.0f, STATUS_GOOD, {}},
      {"11\n7\n", 7.0f, STATUS_GOOD, {"ERROR LINE", "HELP LINE"}},
      {"x\n7\n", 7.0f, STATUS_GOOD, {"Error in input value: cannot convert to a real number", "ERROR LINE", "HELP LINE"}},
      {"help\n7\n", 7.0f, STATUS_GOOD, {"HELP LINE"}},
      {"?\n?\n7\n", 7.0f, STATUS_GOOD, {"HELP LINE", "HELP LINE"}},
      {"\\\\\n", 5.0f, STATUS_USER_ESCAPE, {}},
      {"11\n", 5.0f, STATUS_USER_ESCAPE, {"ERROR LINE", "HELP LINE"}},
      {"", 5.0f, STATUS_USER_ESCAPE, {}},
      {"v = 3\n", 5.0f, STATUS_NO_RESPONSE, {}},
  };
  const std::string prompt = "VALUE (Range: " + compact(1.0f) + " to " + compact(10.0f) + ") [" + compact(5.0f) + "]:";
  for (const RealCase& c : cases) {
    set_input(c.replies);
    // Several cases end in an escape or without a response, and that status must not reach the
    // next case.
    status = STATUS_GOOD;
    float value = 5.0f;
    ConsoleCapture out;
    IO_INPR(true, 1.0f, 10.0f, true, "VALUE", 1, kInfo, 1, kError, value, status);
    std::string text = out.text();
    // A match at position 0 means the output starts with the prompt; without_prompts would hide a
    // missing or misplaced one.
    EXPECT_EQ(text.rfind(prompt, 0), 0u) << c.replies << text;
    EXPECT_EQ(value, c.value) << c.replies;
    EXPECT_EQ(status, c.status) << c.replies;
    EXPECT_EQ(split(without_prompts(text, prompt)), c.shown) << c.replies;
  }
}

// With the range switched off its limits are ignored: 4 is accepted although both are 0, and the
// prompt shows neither a range nor a default.
TEST_F(Prompts, RealWithoutDefaultRefusesAnEmptyAnswer) {
  set_input("\n4\n");
  float value = 0.0f;
  ConsoleCapture out;
  IO_INPR(false, 0.0f, 0.0f, false, "X", 1, kInfo, 1, kError, value, status);
  EXPECT_EQ(out.text(), "X:ERROR LINE\nHELP LINE\nX:");
  EXPECT_EQ(value, 4.0f);
}

// 3.5 is refused rather than cut to 3, and the conversion message comes before the error line. 200
// is a valid integer outside the range, so it gets the error and help lines alone.
TEST_F(Prompts, IntegerReplies) {
  set_input("3.5\n200\n12\n");
  int32_t value = 7;
  ConsoleCapture out;
  IO_INPI(true, 1, 100, true, "COUNT", 1, kInfo, 1, kError, value, status);
  EXPECT_EQ(out.text(),
            "COUNT (Range: 1 to 100) [7]:Entered response cannot be converted to an integer\nERROR LINE\nHELP LINE\n"
            "COUNT (Range: 1 to 100) [7]:ERROR LINE\nHELP LINE\nCOUNT (Range: 1 to 100) [7]:");
  EXPECT_EQ(value, 12);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Prompts, DoubleReplies) {
  set_input("abc\n0.25\n");
  double value = 1.0;
  ConsoleCapture out;
  IO_INPD(true, 0.0, 1.0, false, "FRACTION", 1, kInfo, 1, kError, value, status);
  std::string text = out.text();
  EXPECT_NE(text.find("Error in input value: cannot convert to a double precision\nERROR LINE\nHELP LINE\n"),
            std::string::npos);
  EXPECT_EQ(value, 0.25);
}

struct LogicalCase {
  const char* reply;
  bool value;
  const char* shown;
};

// The default is NO, so a true value after an unknown word comes from the YES that follows. Only
// capital HELP asks for help here; "help" is refused as an error, unlike at the real and text
// prompts.
TEST_F(Prompts, YesNoReplies) {
  const LogicalCase cases[] = {
      {"YES", true, ""},  {"yes", true, ""},   {"OUI", true, ""},   {"1", true, ""},    {"no", false, ""},
      {"NEIN", false, ""}, {"0", false, ""},   {"", false, ""},
      {"help", true, "ERROR LINE\nHELP LINE\n"}, {"HELP", true, "HELP LINE\n"}, {"maybe", true, "ERROR LINE\nHELP LINE\n"},
  };
  for (const LogicalCase& c : cases) {
    // A reply that is no yes/no word is followed by YES.
    set_input(std::string(c.reply) + "\nYES\n");
    status = STATUS_GOOD;
    bool value = false;
    ConsoleCapture out;
    IO_INPL(false, false, false, true, "CONTINUE", 1, kInfo, 1, kError, value, status);
    std::string text = out.text();
    EXPECT_EQ(value, c.value) << c.reply;
    EXPECT_EQ(without_prompts(text, "CONTINUE [NO]:"), c.shown) << c.reply;
  }
}

struct TextCase {
  int mode;
  bool with_default;
  const char* start;
  const char* reply;
  const char* value;
  const char* output;
};

// Mode 0 turns the answer into lower case, 2 into upper case, and 1 keeps it. Mode 11 also takes
// "?" and "help" as requests for help, where mode 1 returns "?" as text. Mode 101 keeps the quotes
// that mode 1 removes. The conversion reaches an accepted default too: "old" becomes "OLD" in mode
// 2. Without a default an empty answer empties the value, whatever it held before.
TEST_F(Prompts, TextReplies) {
  const TextCase cases[] = {
      {2, true, "", "abc", "ABC", "NAME [ ]:"},
      {0, true, "", "ABC", "abc", "NAME [ ]:"},
      {1, true, "old", "?", "?", "NAME [old]:"},
      {11, true, "old", "?\nnew", "new", "NAME [old]:HELP LINE\nNAME [old]:"},
      {11, true, "old", "help\nnew", "new", "NAME [old]:HELP LINE\nNAME [old]:"},
      {1, true, "old", "", "old", "NAME [old]:"},
      {2, true, "old", "", "OLD", "NAME [old]:"},
      {1, true, "", "", "", "NAME [ ]:"},
      {1, false, "old", "", "", "NAME:"},
      {1, false, "", "two words", "two words", "NAME:"},
      {1, false, "", "'quoted text'", "quoted text", "NAME:"},
      {101, false, "", "'quoted text'", "'quoted text'", "NAME:"},
  };
  for (const TextCase& c : cases) {
    set_input(std::string(c.reply) + "\n");
    status = STATUS_GOOD;
    std::string value = c.start;
    int length = -1;
    ConsoleCapture out;
    IO_INPS(c.with_default, "NAME", 1, kInfo, 1, kError, c.mode, length, value, status);
    EXPECT_EQ(value, c.value) << c.reply;
    EXPECT_EQ(out.text(), c.output) << c.reply;
  }
}

// A count of 0 help lines is an error of the call itself, found before a prompt is shown.
TEST_F(Prompts, TextPromptNeedsHelpAndErrorLines) {
  std::string value = "keep";
  int length = 0;
  ConsoleCapture out;
  IO_INPS(true, "NAME", 0, {}, 1, kError, 1, length, value, status);
  EXPECT_EQ(status, IO_BASE + 1);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(value, "keep");
}

// The second word stays waiting after the first call and answers the second prompt, which is
// therefore never shown.
TEST_F(Prompts, UntranslatedTokensAnswerTwoWordPrompts) {
  set_input("first second\n");
  std::string a, b;
  ConsoleCapture out;
  IO_INPTOKEN(false, "ONE", 1, kInfo, 1, kError, 101, a, status);
  IO_INPTOKEN(false, "TWO", 1, kInfo, 1, kError, 101, b, status);
  EXPECT_EQ(a, "first");
  EXPECT_EQ(b, "second");
  EXPECT_EQ(out.text(), "ONE:");
}

TEST_F(Prompts, PipedInputThatStopsInTheMiddleOfADialogue) {
  set_input("3\nname\n");
  ConsoleCapture out;
  int32_t count = 1;
  std::string name;
  float factor = 1.0f;
  bool go = true;
  IO_INPI(true, 1, 10, true, "COUNT", 1, kInfo, 1, kError, count, status);
  EXPECT_EQ(status, STATUS_GOOD);
  IO_INPSTRING(false, "NAME", 1, kInfo, 1, kError, 1, name, status);
  EXPECT_EQ(status, STATUS_GOOD);
  // The input stops here: every later prompt returns the user escape at
  // once, with its value unchanged, however often it is asked.
  IO_INPR(true, 0.0f, 2.0f, false, "FACTOR", 1, kInfo, 1, kError, factor, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  for (int i = 0; i < 3; ++i) {
    // Set back to good each time, so the escape checked below is set anew by this call and is not
    // left from the one before.
    status = STATUS_GOOD;
    IO_INPL(false, false, false, true, "GO ON", 1, kInfo, 1, kError, go, status);
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(name, "name");
  EXPECT_EQ(factor, 1.0f);
  EXPECT_TRUE(go);
}

TEST_F(Prompts, MacroAnswersTypedPrompts) {
  // The stream is a temporary, destroyed at the end of this statement. That writes out and closes
  // the file before IO_OPEN_INMACRO opens it.
  std::ofstream("answers.mac") << "%!*\\ BEGINNING OF IO MACRO FILE\n"
                                  "n = 4\n"
                                  "DO I = 1, 2\n"
                                  "I\n"
                                  "END DO\n"
                                  "n\n"
                                  "'a file.dat'\n"
                                  "%!*\\ END OF IO MACRO FILE\n";
  std::string name = "answers.mac";
  // This typed reply waits unread while the macro supplies the answers; only the FOURTH prompt
  // gets it.
  set_input("9\n");
  ConsoleCapture out;
  IO_OPEN_INMACRO(false, name, status);
  int32_t first = 0, second = 0, third = 0, fourth = 0;
  std::string file;
  // The assignment gives no answer: the prompt ends with "input used up".
  IO_INPI(false, 0, 0, true, "FIRST", 1, kInfo, 1, kError, first, status);
  EXPECT_EQ(status, STATUS_NO_RESPONSE);
  status = STATUS_GOOD;
  // The loop runs with I = 1 and 2, and its line "I" answers FIRST and SECOND. The line "n" then
  // gives THIRD the 4 assigned earlier, and the quoted name answers FILE.
  IO_INPI(false, 0, 0, true, "FIRST", 1, kInfo, 1, kError, first, status);
  IO_INPI(false, 0, 0, true, "SECOND", 1, kInfo, 1, kError, second, status);
  IO_INPI(false, 0, 0, true, "THIRD", 1, kInfo, 1, kError, third, status);
  IO_INPSTRING(true, "FILE", 1, kInfo, 1, kError, 1, file, status);
  // The macro has ended: the next answer is typed.
  IO_INPI(false, 0, 0, true, "FOURTH", 1, kInfo, 1, kError, fourth, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(third, 4);
  EXPECT_EQ(file, "a file.dat");
  EXPECT_EQ(fourth, 9);
  std::string text = out.text();
  // The macro's answer is echoed after its prompt. FOURTH appears twice because the first asking
  // meets the end of the macro and the second waits for the typed reply.
  EXPECT_NE(text.find("FILE [ ]:'a file.dat'\nFOURTH [0]:  *** END OF MACRO FILE ***\nFOURTH [0]:"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace talvo::test::prompts_test
