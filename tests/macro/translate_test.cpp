/*
 * Tests how a typed reply is turned into its final text. A reply goes through IO_TRANSLATE, and
 * the tests compare the text, length, code and status that come back. Assignments also leave
 * variables behind, which later replies in the same test read, so the order of the calls matters.
 * Replies ending in a continuation mark take further lines from the prepared input, which must be
 * set before the call.
 */
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/value_text.h"
#include "macro/translate.h"
#include "macro_fixture.h"

namespace talvo::test::translate_test {
namespace {

// What one translation gave back, together with its console output. The code starts at -9, so a -9
// in an expected result means that the start value is still in place.
struct Translated {
  std::string text;
  int length = -1;
  int code = -9;
  int32_t status = 0;
  std::string output;
};

class Translate : public MacroRun {
 protected:
  Translated translate(const std::string& reply) {
    Translated t;
    t.text = reply;
    t.length = static_cast<int>(reply.size());
    t.status = STATUS_GOOD;
    ConsoleCapture out;
    // Length, text, code and status all go in with the reply and come back changed, so the
    // caller's reply itself stays as it was.
    IO_TRANSLATE(t.length, t.text, t.code, t.status);
    t.output = out.text();
    return t;
  }
  // Reads a variable back by name and fails the test if it cannot be found. The type is not
  // checked here.
  int32_t integer(const std::string& name) {
    int code = 0, length = 0;
    char type = ' ';
    int32_t i = 0;
    bool l = false;
    float r = 0.0f;
    std::string s;
    IO_INQ_VARIABLE(name, code, type, i, l, r, length, s, status);
    EXPECT_EQ(code, 0) << name;
    return i;
  }
};

struct Case {
  const char* reply;
  const char* text;
  int code;
  int32_t status;
};

TEST_F(Translate, RepliesAndTheirTranslation) {
  define_integer("n", 42);
  define_real("r", 2.5f);
  define_logical("flag", true);
  define_text("#IN", "image_001.tif");
  define_text("pad", "ab  ");
  // A completed assignment keeps its text and gives STATUS_NO_RESPONSE, since nothing is left to
  // answer with. A name alone is replaced by its value. A reply that cannot be evaluated stays as
  // typed with a nonzero code and a good status, though a comment after it is still cut off: "10 !
  // a comment" leaves "10". Quotes are removed, a doubled quote becomes one, and signs inside them
  // have no special meaning.
  const Case cases[] = {
      {"x = 3", "x = 3", 0, STATUS_NO_RESPONSE},
      {"name = 'abc'", "name = 'abc'", 0, STATUS_NO_RESPONSE},
      {"n", "42", 0, STATUS_GOOD},
      {"flag", ".TRUE.", 0, STATUS_GOOD},
      {"#IN", "image_001.tif", 0, STATUS_GOOD},
      {"pad", "ab  ", 0, STATUS_GOOD},
      {"  n", "42", 0, STATUS_GOOD},
      {"a == b", "a == b", 1, STATUS_GOOD},
      {"a /= b", "a /= b", 1, STATUS_GOOD},
      {"a <= b", "a <= b", 1, STATUS_GOOD},
      {"a >= b", "a >= b", 1, STATUS_GOOD},
      {"=5", "=5", 2, STATUS_GOOD},
      {"x=", "x=", 2, STATUS_GOOD},
      {" =5", " =5", 2, STATUS_GOOD},
      {"'it''s'", "it's", -9, STATUS_GOOD},
      {"'a=b'", "a=b", -9, STATUS_GOOD},
      {"10 ! a comment", "10", 1, STATUS_GOOD},
      {"'a!b' ! comment", "a!b", -9, STATUS_GOOD},
      {"! only a comment", "", -9, STATUS_GOOD},
      {"", "", -9, STATUS_GOOD},
      {"\t\t", "", -9, STATUS_GOOD},
      {"n r", "n r", 1, STATUS_GOOD},
      {"q = 1 +", "q = 1 +", 2, STATUS_GOOD},
  };
  for (const Case& c : cases) {
    Translated t = translate(c.reply);
    EXPECT_EQ(t.text, c.text) << c.reply;
    // The length has to match the text exactly, trailing blanks included: the value of pad counts
    // 4 characters.
    EXPECT_EQ(t.length, static_cast<int>(std::string(c.text).size())) << c.reply;
    EXPECT_EQ(t.code, c.code) << c.reply;
    EXPECT_EQ(t.status, c.status) << c.reply;
  }
  // The table is also a setup: its first two rows stored x and name, which are read back here and
  // below.
  EXPECT_EQ(translate("x").text, "3");
  // A real is written as the compact real text of the dialogue.
  std::string real_text;
  IO_RTOC(real_text, 2.5f);
  EXPECT_EQ(translate("r").text, std::string(trim_blanks(real_text)));
  EXPECT_EQ(translate("name").text, "abc");
}

TEST_F(Translate, AssignmentsStoreTheEvaluatedType) {
  // The type comes from the expression: 1 + 2 is the integer 3, while 7 / 2.0 is the real 3.5
  // because one operand is real.
  translate("a = 1 + 2");
  translate("b = 7 / 2.0");
  translate("c = .NOT. .TRUE.");
  translate("d = 'x' // 'y'");
  EXPECT_EQ(integer("a"), 3);
  std::string real_text;
  IO_RTOC(real_text, 3.5f);
  EXPECT_EQ(translate("b").text, std::string(trim_blanks(real_text)));
  EXPECT_EQ(translate("c").text, ".FALSE.");
  EXPECT_EQ(translate("d").text, "xy");
  // Type 'u' has to survive the assignment, so v must not turn into an ordinary string.
  define_text("U", "5", 'u');
  translate("v = U");
  char type = ' ';
  int code = 0, length = 0;
  int32_t i = 0;
  bool l = false;
  float r = 0.0f;
  std::string s;
  IO_INQ_VARIABLE("v", code, type, i, l, r, length, s, status);
  EXPECT_EQ(type, 'u');
  // A failed evaluation leaves the reply and the status as they were.
  Translated bad = translate("w = zz");
  EXPECT_EQ(bad.code, 4);
  EXPECT_EQ(bad.status, STATUS_GOOD);
  EXPECT_EQ(bad.text, "w = zz");
  // A refused assignment likewise.
  Translated refused = translate("a = 1.5");
  EXPECT_EQ(refused.code, 3);
  EXPECT_EQ(refused.status, STATUS_GOOD);
}

TEST_F(Translate, ContinuationLinesAreJoinedWithOneBlank) {
  set_input("2\n");
  Translated t = translate("a = 1 + &");
  EXPECT_EQ(t.status, STATUS_NO_RESPONSE);
  // Two blanks stand before the 2: the one typed before the mark, and the one put in at the joint.
  EXPECT_EQ(t.text, "a = 1 +  2");
  EXPECT_EQ(integer("a"), 3);
  EXPECT_EQ(t.output, "Continuation:");

  // An empty line and a line with only a comment do not end the continuation; reading goes on
  // until the 5.
  set_input("\n! skipped\n5\n");
  t = translate("b = &");
  EXPECT_EQ(integer("b"), 5);

  set_input("ignored\n");
  t = translate("&");
  EXPECT_EQ(t.text, "");
  EXPECT_EQ(t.length, 0);
}

TEST_F(Translate, ContinuationAtTheEndOfInputIsAnEscape) {
  set_input("");
  Translated t = translate("a = 1 + &");
  EXPECT_EQ(t.status, STATUS_USER_ESCAPE);
  // Typing the two backslashes has the same effect as running out of input.
  set_input("\\\\\n");
  t = translate("a = 1 + &");
  EXPECT_EQ(t.status, STATUS_USER_ESCAPE);
}

TEST_F(Translate, AtMostTwentyPhysicalLines) {
  std::string more;
  // 30 continued lines are more than the limit, so reading must stop with lines still waiting. The
  // statement then ends in a plus sign; the good status below, instead of STATUS_NO_RESPONSE,
  // shows that it was not carried out as an assignment.
  for (int i = 0; i < 30; ++i) more += "1 + &\n";
  set_input(more + "1\n");
  Translated t = translate("a = 1 + &");
  EXPECT_EQ(t.status, STATUS_GOOD);
  EXPECT_NE(t.output.find("WARNING: Statement continued on more than 20 lines; the rest is not read"),
            std::string::npos);
}

}  // namespace
}  // namespace talvo::test::translate_test
