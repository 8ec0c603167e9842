// Inputs that must never make the macro language read or write outside its
// buffers: random expressions and replies, and damaged macro files. The
// tests run under the address and undefined-behaviour sanitizers.
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/line_input.h"
#include "dialogue/files/paths.h"
#include "macro/evaluate.h"
#include "macro/macro_files.h"
#include "macro/translate.h"
#include "macro/variables.h"
#include "macro_fixture.h"

namespace talvo::test::robustness_test {
namespace {

class Robustness : public MacroRun {};

// Pieces that random expressions are made of.
const std::vector<std::string> kPieces = {
    "1",    "2.5",   "-",     "+",    "*",     "/",      "**",    "^",     "(",      ")",     ",",
    ":",    "'a'",   "'",     "''",   "//",    ".AND.",  ".NOT.", ".EQ.",  "==",     "<=",    ">",
    "MAX(", "MIN(",  "CHAR(", "LEN(", "ABS(",  "ATAN2(", "MOD(",  "INDEX(", "S",     "U",     "N",
    "R",    "L",     "1e-3",  "E",    "!",     "~",      "&",     "|",     "@",      ";",     "%",
    "{",    "}",     " ",     "=",    "(1:2)", "0",      "-2147483647-1", "2147483647", "1.0E+38"};

TEST_F(Robustness, RandomExpressionsNeverFail) {
  // The names S, U, N, R and L also stand in kPieces, so random expressions meet variables of
  // different types. A name changed in one place must be changed in the other.
  define_text("S", "some text");
  define_text("U", "12", 'u');
  define_integer("N", 3);
  define_real("R", 1.5f);
  define_logical("L", true);
  // The fixed seed gives the same expressions on each run with the same standard library, so a
  // failure can be repeated.
  std::mt19937 random(12345);
  // Both bounds of the distribution are inclusive, hence the size less one.
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::uniform_int_distribution<int> count(1, 40);
  ConsoleCapture out;
  for (int round = 0; round < 4000; ++round) {
    std::string expression;
    int n = count(random);
    for (int i = 0; i < n; ++i) expression += kPieces[piece(random)];
    // -1 is not among the codes accepted below, so an evaluation that leaves the code unset fails
    // the test.
    int code = -1, length = 0;
    char type = ' ';
    int32_t iv = 0;
    bool lv = false;
    float rv = 0.0f;
    std::string sv;
    int32_t s = STATUS_GOOD;
    IO_EVALUATE(static_cast<int>(expression.size()), expression, code, type, iv, lv, rv, length, sv, s);
    // A bad expression is reported through the code while the status stays good. The value 3 is
    // not accepted here.
    ASSERT_TRUE(code == 0 || code == 1 || code == 2 || code == 4) << expression;
    ASSERT_EQ(s, STATUS_GOOD) << expression;
    ASSERT_LE(sv.size(), 256u);
  }
}

TEST_F(Robustness, RandomRepliesAreTranslated) {
  define_text("S", "some text");
  std::mt19937 random(777);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::uniform_int_distribution<int> count(1, 30);
  set_input("");
  ConsoleCapture out;
  for (int round = 0; round < 2000; ++round) {
    // Rounds 0, 3, 6 and so on start with an assignment, 667 of the 2000, so both kinds of reply
    // are tried.
    std::string reply = round % 3 == 0 ? "V = " : "";
    int n = count(random);
    for (int i = 0; i < n; ++i) reply += kPieces[piece(random)];
    int length = static_cast<int>(reply.size()), code = 0;
    int32_t s = STATUS_GOOD;
    IO_TRANSLATE(length, reply, code, s);
    // Translation may shorten or lengthen the reply, and the length must follow it. The code and
    // the status are left unchecked because they depend on the random text.
    ASSERT_EQ(length, static_cast<int>(reply.size()));
  }
}

TEST_F(Robustness, LongExpressionsAndOperands) {
  ConsoleCapture out;
  for (const std::string& expression :
       {std::string(5000, '('), std::string(3000, '1'), "'" + std::string(3000, 'x') + "'",
        std::string(40, 'y') + "+1", "'" + std::string(40, 'x') + "'//'a'", std::string(2500, '-') + "1",
        "MAX(" + std::string(300, ',') + ")", std::string("'ab'(-5:1000)"),
        std::string("'ab'(2147483647:-2147483647-1)")}) {
    int code = -1, length = 0;
    char type = ' ';
    int32_t iv = 0;
    bool lv = false;
    float rv = 0.0f;
    std::string sv;
    int32_t s = STATUS_GOOD;
    // Only the size of the text result is checked for these inputs; the codes may differ.
    IO_EVALUATE(static_cast<int>(expression.size()), expression, code, type, iv, lv, rv, length, sv, s);
    EXPECT_LE(sv.size(), 256u);
  }
  // A long name or text assigned at a prompt is cut to the store's limits.
  set_input("");
  // A name of 100 characters is given a text of 120, both meant to go past the store's limits.
  std::string reply = std::string(100, 'n') + " = '" + std::string(120, 't') + "'";
  int length = static_cast<int>(reply.size()), code = 0;
  int32_t s = STATUS_GOOD;
  IO_TRANSLATE(length, reply, code, s);
  // The whole line is taken: the assignment is made (the prompt is asked
  // again) and the name reads back its text, within the store's limits.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(s, STATUS_NO_RESPONSE);
  s = STATUS_GOOD;
  int text_length = 0;
  char type = ' ';
  int32_t iv = 0;
  bool lv = false;
  float rv = 0.0f;
  std::string text;
  // The lookup gets the full name of 100 characters and must still find the variable, although the
  // store keeps a shorter one.
  IO_INQ_VARIABLE(std::string(100, 'n'), code, type, iv, lv, rv, text_length, text, s);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(text.empty());
  // Compares with a string of the length that came back, so the test checks that the text is all
  // "t" without fixing the limit itself.
  EXPECT_EQ(text, std::string(text.size(), 't'));
}

TEST_F(Robustness, DamagedMacroFiles) {
  std::string wide(5000, 'w');
  std::string many;
  for (int i = 0; i < 50; ++i) many += "t" + std::to_string(i) + " ";
  const std::vector<std::string> macros = {
      wide + "\n",
      "DO " + wide + "\nEND DO\n",
      "DO I = 2147483640, 2147483647, 5\nI\nEND DO\n",
      "DO I = -2147483647-1, -2147483647-1, -1\nI\nEND DO\n",
      "IF (" + wide + ") THEN\nEND IF\n",
      "IF ()) ((\nELSE\nELSE\nEND IF\nEND IF\nEND IF\n",
      "WRITE " + many + "\n",
      "PRINTF " + std::string(300, 'p') + "\n",
      std::string("\0\0\0\n", 4) + "\x01\x02\n\r\n",
      "DO I=\nDO =1,2\nDO I==1,2\n%SLEEP -1\n%SLEEP 1e40\n",
      "ENDDO\nENDDO\nEND IF\nELSE\n",
  };
  for (const std::string& text : macros) {
    // Binary mode keeps the zero bytes and the carriage return just as they are given.
    std::ofstream("damaged.mac", std::ios::binary) << text;
    std::string name = "damaged.mac";
    status = STATUS_GOOD;
    ConsoleCapture out;
    // Closes a macro that the previous case may have left open before the same file name is opened
    // again.
    IO_CLOSE_INMACRO(status);
    IO_OPEN_INMACRO(false, name, status);
    ASSERT_EQ(status, STATUS_GOOD);
    int reads = 0;
    // The flag drops when the macro ends. The limit of 100 reads turns an endless loop in a
    // damaged file into a failure below.
    while (io_state().INPUT_MACRO && reads < 100) {
      int32_t s = STATUS_GOOD;
      int length = 0;
      std::string answer;
      IO_INPUT_LINE(true, 1, {"ANSWER:"}, length, answer, s);
      ++reads;
      EXPECT_LE(answer.size(), talvo::ANSWER_LINE_LENGTH);
    }
    // The label is cut to 40 characters because some of these macros run to thousands.
    EXPECT_LT(reads, 100) << text.substr(0, 40);
  }
}

TEST_F(Robustness, LongLoopOverflowStopsAtTheEnd) {
  // The loop gives 2147483640 and 2147483645. The next step would be 2147483650, past the 32-bit
  // maximum of 2147483647, so the count must stop before it wraps round.
  std::ofstream("edge.mac") << "DO I = 2147483640, 2147483647, 5\nWRITE I\nEND DO\n";
  std::string name = "edge.mac";
  ConsoleCapture out;
  IO_OPEN_INMACRO(false, name, status);
  int32_t s = STATUS_GOOD;
  int length = 0;
  std::string answer;
  IO_INPUT_LINE(true, 1, {"A:"}, length, answer, s);
  // A single read runs the whole macro, as WRITE lines give no answer to the prompt. After the end
  // of the file the prompt is written again, for the console.
  EXPECT_EQ(out.text(),
            " \nRunning macro file: edge.mac\nA:2147483640\n2147483645\n  *** END OF MACRO FILE ***\nA:\n");
}

}  // namespace
}  // namespace talvo::test::robustness_test
