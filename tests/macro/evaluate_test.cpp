/*
 * Checks what IO_EVALUATE gives for integer, real, logical and text expressions, and how it
 * refuses those it cannot work out. The table tests define their variables first and then pass one
 * expression after another to eval, which gathers the code, type, values and captured messages
 * into a Result for the loop to compare. Variables must exist before eval is called, because names
 * are looked up during the evaluation. Later tests cover the limits on text length and workspace,
 * the removal of blanks, and the order of lookup.
 */
#include <cmath>
#include <string>
#include <vector>

#include "macro/eval_workspace.h"
#include "macro/evaluate.h"
#include "macro_fixture.h"

namespace talvo::test::evaluate_test {
namespace {

// The starting values are ones a successful evaluation does not give, so a field that was never
// written can be told apart. The error test relies on this when it expects the type to be '?'
// still.
struct Result {
  int code = -9;
  char type = '?';
  int32_t i = 0;
  bool l = false;
  float r = 0.0f;
  int length = -1;
  std::string s;
  std::string output;
};

class Evaluate : public MacroRun {
 protected:
  Result eval(const std::string& expression) {
    Result v;
    ConsoleCapture out;
    IO_EVALUATE(static_cast<int>(expression.size()), expression, v.code, v.type, v.i, v.l, v.r, v.length, v.s,
                status);
    v.output = out.text();
    // The status must stay good even for a bad expression: an evaluation reports its failure
    // through the code and the messages, not through the status.
    EXPECT_EQ(status, STATUS_GOOD) << expression;
    return v;
  }
};

struct IntegerCase {
  const char* expression;
  int32_t value;
};

TEST_F(Evaluate, IntegerResults) {
  define_integer("rate", 10);
  // The name holds "1e" on purpose: x1e-5 must be read as the variable less 5, giving 95, and not
  // as a number with an exponent.
  define_integer("x1e", 100);
  define_integer("n_d", 7);
  define_text("U5", "5", 'u');
  define_text("S3", "xyz");
  // The table fixes the rules of the arithmetic. Division goes before multiplication, so 2*3/4 is
  // 2*(3/4) = 0. Powers run from the left, so 2^3^2 is 8^2 = 64, and a leading minus comes after
  // the power, so -2^2 is -4. Blanks between digits vanish, which makes "1 2" the number 12.
  // Integer results wrap: 2147483647+1 gives the lowest integer. An empty text counts as a blank
  // for ICHAR, hence 32.
  const IntegerCase cases[] = {
      {" 1 + 2 ", 3},   {"5", 5},         {"(((1)))", 1},   {"1 2", 12},      {"2*3/4", 0},
      {"2/4*3", 0},     {"2^3^2", 64},    {"2**3", 8},      {"2 ** 3", 8},    {"-2^2", -4},
      {"-1-2", -3},     {"-1+2", 1},      {"2*-3", -6},     {"1--2", 3},      {"-(1-2)", 1},
      {"8-2-1", 5},     {"7/2", 3},       {"-7/2", -3},     {"2147483647+1", -2147483648},
      {"2^10", 1024},   {"2**-1", 0},     {"(-1)^5", -1},   {"0^0", 1},       {"rate-1", 9},
      {"x1e-5", 95},    {"n_d-2", 5},     {"ABS(-3)", 3},   {"abs(-2)", 2},   {"ABS (-2)", 2},
      {"NINT(2.5)", 3}, {"NINT(-2.5)", -3}, {"NINT(2.4999)", 2}, {"INT(-3.9)", -3},
      {"ICHAR('A')", 65}, {"ICHAR('')", 32}, {"LEN('ab  ')", 4}, {"LEN_TRIM('ab  ')", 2},
      {"INDEX('abcabc','ca')", 3}, {"INDEX('ab','')", 1}, {"INDEX('ab','abc')", 0},
      {"MAX(1,2)", 2},  {"MIN(4,2,7)", 2}, {"MAX(1,2,3,4)", 4}, {"MAX(1,2+3,4)", 5},
      {"MOD(-7,3)", -1}, {"DIM(5,3)", 2}, {"DIM(3,5)", 0},  {"SIGN(3,-1)", -3}, {"ABS(-2147483647-1)", -2147483647 - 1},
      // Freeing the slot of U5 inside MAX renumbers the slot of S3.
      {"MAX(1,U5,3)+LEN(S3)", 8}, {"MOD(-2147483647-1,-1)", 0},
  };
  // The checks are EXPECT and name the expression, so one wrong case does not hide the ones after
  // it.
  for (const IntegerCase& c : cases) {
    Result v = eval(c.expression);
    EXPECT_EQ(v.code, 0) << c.expression << "\n" << v.output;
    EXPECT_EQ(v.type, 'i') << c.expression;
    EXPECT_EQ(v.i, c.value) << c.expression;
  }
}

struct RealCase {
  const char* expression;
  float value;
};

TEST_F(Evaluate, RealResults) {
  // One real operand makes the result real: 7/2.0 is 3.5, where 7/2 is 3 among the integers.
  // REAL(3) and ATAN2(0,1) give reals from integers alone. SIGN takes a negative zero as positive,
  // so SIGN(-3.0,-0.0) is 3.
  const RealCase cases[] = {
      {"7/2.0", 3.5f},        {"7.0/2", 3.5f},        {"2.0^-2", 0.25f},       {"2^0.5", 1.4142135f},
      {"2.5E-3", 2.5e-3f},    {"(1e-3)", 1e-3f},      {"1+1d-2", 1.01f},       {"ABS(-3.5)", 3.5f},
      {"AINT(-3.9)", -3.0f},  {"REAL(3)", 3.0f},      {"REAL(2.5)", 2.5f},     {"MAX(1,2,3.5)", 3.5f},
      {"MOD(7.5,2.0)", 1.5f}, {"MOD(-7.5,2.0)", -1.5f}, {"SIGN(-3.0,0.0)", 3.0f}, {"SIGN(-3.0,-0.0)", 3.0f},
      {"ATAN2(1.0,-1.0)", 2.3561945f}, {"ATAN2(-1.0,-1.0)", -2.3561945f}, {"ATAN2(0,1)", 0.0f},
      {"SQRT(4.0)", 2.0f},    {"-2.5", -2.5f},
  };
  for (const RealCase& c : cases) {
    Result v = eval(c.expression);
    EXPECT_EQ(v.code, 0) << c.expression << "\n" << v.output;
    EXPECT_EQ(v.type, 'r') << c.expression;
    EXPECT_FLOAT_EQ(v.r, c.value) << c.expression;
  }
  // A negative base with a fractional power has no real result; NaN is handed back in r rather
  // than a refusal, and likewise for the root of -1.
  EXPECT_TRUE(std::isnan(eval("(-8.0)^(1.0/3)").r));
  EXPECT_TRUE(std::isnan(eval("SQRT(-1.0)").r));
  EXPECT_EQ(eval("LOG(0.0)").r, -INFINITY);
  Result anint = eval("ANINT(-0.4)");
  EXPECT_EQ(anint.r, 0.0f);
  // The comparison above cannot tell -0 from 0, so the sign bit is checked separately: rounding
  // -0.4 has to keep the minus.
  EXPECT_TRUE(std::signbit(anint.r));
  // 1.0E+5 is the operand 1.0E plus 5.
  EXPECT_EQ(eval("1.0E+5").type, 'r');
}

struct LogicalCase {
  const char* expression;
  bool value;
};

TEST_F(Evaluate, LogicalResults) {
  define_text("U5", "5", 'u');
  define_text("UT", "true", 'u');
  define_text("UABC", "abc", 'u');
  // Mixed comparisons go through single precision, which cannot hold 16777217, so it equals
  // 16777216.0. The shorter text is padded with blanks: 'abc' equals 'abc   ', and 'ab' is less
  // than 'abc' because a blank sorts before c. Letters compare by character code, so 'a' (97) is
  // not less than 'B' (66). .NOT. works on the finished comparison in .NOT. 1 == 2. NaN equals
  // nothing, not even itself, so only .NE. is true for it.
  const LogicalCase cases[] = {
      {".TRUE. .AND. .FALSE.", false}, {".TRUE. .NEQV. .FALSE.", true}, {".FALSE. .EQV. .FALSE.", true},
      {".true.", true},                {".NOT. .TRUE.", false},         {".NOT. 1 == 2", true},
      {"2 .EQ. 2.0", true},            {"16777217 .EQ. 16777216.0", true}, {"3 .GE. 3", true},
      {"3 .LE. 3", true},              {"3 .GT. 3", false},             {"-1 .LT. 0", true},
      {"'abc' .EQ. 'abc   '", true},   {"'ABC' .EQ. 'abc'", false},     {"'a' .LT. 'B'", false},
      {"'ab' .LT. 'abc'", true},       {".TRUE. .EQ. .TRUE.", true},     {".FALSE. .EQ. .FALSE.", true},
      {".TRUE. .NE. .FALSE.", true},   {"U5 .EQ. 5", true},             {"U5 == 5.0", true},
      {"U5 .EQ. '5.0'", false},        {"UT .EQ. .TRUE.", true},        {"UT .AND. .TRUE.", true},
      {"UABC == UABC", true},          {"A.eq.A", true},                {"1==2", false},
      {"1=2", false},                  {"1/=2", true},                  {"1!=2", true},
      {"LLT('ab','abc')", true},       {"LGE('b','abc')", true},        {"0.0/0.0 .NE. 0.0/0.0", true},
      {"0.0/0.0 .EQ. 0.0/0.0", false}, {"0.0/0.0 .GE. 0.0/0.0", false},
  };
  // Defining A after the table is early enough, since the table holds only strings and the loop
  // below evaluates them.
  define_integer("A", 3);
  for (const LogicalCase& c : cases) {
    Result v = eval(c.expression);
    EXPECT_EQ(v.code, 0) << c.expression << "\n" << v.output;
    EXPECT_EQ(v.type, 'l') << c.expression;
    EXPECT_EQ(v.l, c.value) << c.expression;
  }
}

struct TextCase {
  const char* expression;
  std::string value;
};

TEST_F(Evaluate, TextResults) {
  define_text("X", "hello");
  define_text("Y", "world");
  define_text("A", "aa");
  define_text("B", "bbb");
  define_text("U", "uu", 'u');
  // Substring positions count from 1 and may run past the text, with blanks filling the gap:
  // 'abc'(2:5) is "bc  " and 'abc'(0:2) is " ab". An end before the start gives an empty text.
  // CHAR wraps at 256, so CHAR(321) is character 65, "A". A doubled quote inside a text stays
  // doubled.
  const TextCase cases[] = {
      {"'a b' // 'c'", "a bc"}, {"'it''s'", "it''s"},       {"'abc'(2:3)", "bc"},      {"'abc'(3:2)", ""},
      {"'abc'(2:5)", "bc  "},   {"'ab'+'cd'", "abcd"},      {"CHAR(65)", "A"},         {"CHAR(321)", "A"},
      {"X(1:2)//Y", "heworld"}, {"A//B//CHAR(65)//U", "aabbbAuu"}, {"REAL('ab')", "ab"},
      {"X", "hello"},           {"'abc'(0:2)", " ab"},
  };
  for (const TextCase& c : cases) {
    Result v = eval(c.expression);
    EXPECT_EQ(v.code, 0) << c.expression << "\n" << v.output;
    EXPECT_EQ(v.s, c.value) << c.expression;
    // The length is checked as well as the text, because trailing blanks belong to the result.
    EXPECT_EQ(v.length, static_cast<int>(c.value.size())) << c.expression;
  }
  // An undeclared text keeps its type 'u' alone or in brackets; joining it, even to an empty text,
  // makes an ordinary text of type 's'.
  EXPECT_EQ(eval("U").type, 'u');
  EXPECT_EQ(eval("(U)").type, 'u');
  EXPECT_EQ(eval("U//''").type, 's');
}

TEST_F(Evaluate, UndeclaredTextsConvertWhereNumbersAreNeeded) {
  define_text("U5", "5", 'u');
  define_text("U55", "5.5", 'u');
  // The contents decide the number type: "5" counts as an integer, so the sum is the integer 6,
  // while "5.5" below makes the product the real 11.
  Result v = eval("U5 + 1");
  EXPECT_EQ(v.type, 'i');
  EXPECT_EQ(v.i, 6);
  v = eval("U55 * 2");
  EXPECT_EQ(v.type, 'r');
  EXPECT_FLOAT_EQ(v.r, 11.0f);
  // Next to a declared text, + does not turn U5 into a number, and the sum fails with the code
  // that 'ab'+1 gets.
  EXPECT_EQ(eval("'ab' + U5").code, 1);
}

TEST_F(Evaluate, LongTextsAreCutTo256Characters) {
  define_text("L200", std::string(200, 'x'));
  define_text("L100", std::string(100, 'y'));
  define_text("L300", std::string(300, 'z'));
  // Joining would give 400 characters; the result stops at 256 without an error.
  Result v = eval("L200 // L200");
  EXPECT_EQ(v.length, 256);
  v = eval("L200 + L100");
  // The first 200 characters stay whole and the second text gives only the 56 that still fit.
  EXPECT_EQ(v.s, std::string(200, 'x') + std::string(56, 'y'));
  v = eval("L300");
  EXPECT_EQ(v.length, 256);
  // L300 is cut before the substring is taken: of the 51 positions asked for, 250 to 256 still
  // hold z, which is 7, and the other 44 are blanks.
  EXPECT_EQ(eval("L300(250:300)").s, std::string(7, 'z') + std::string(44, ' '));
}

// The output is compared as a whole, so spacing and line ends of a message are part of the
// expectation.
struct ErrorCase {
  const char* expression;
  int code;
  const char* output;
};

TEST_F(Evaluate, ErrorsAndTheirMessages) {
  define_integer("foo", 2);
  define_text("UABC", "abc", 'u');
  // Code 4 means a token could not be read as a value, code 1 is arithmetic on a text and writes
  // nothing, and code 2 covers the remaining refusals, each with its message. Among the undefined
  // names, speed and TRUE hold an E and are reported as failed reals, while x, T and ab'c' are
  // reported as failed integers. An operand error may be followed by a second part naming the
  // operation it came from, as for // and LEN.
  const ErrorCase cases[] = {
      {"", 2, "WARNING: Could not fully process statement\n"},
      {"+", 2, "WARNING: Could not fully process statement\n"},
      {"-", 2, "WARNING: Could not fully process statement\n"},
      {"(1", 2, "WARNING: Could not fully process statement\n"},
      {"(1)(2)", 2, "WARNING: Syntax error: Missing operator\n"},
      {"foo(2)", 2, "WARNING: Syntax error: Missing operator\n"},
      {"'abc", 4, "WARNING: Problem converting token to a string value:\n'abc\n"},
      {"x", 4, "WARNING: Problem converting token to an integer value:\nx\n"},
      {"speed", 4, "WARNING: Problem converting token to a real value:\nspeed\n"},
      {"TRUE", 4, "WARNING: Problem converting token to a real value:\nTRUE\n"},
      {"T", 4, "WARNING: Problem converting token to an integer value:\nT\n"},
      {"ab'c'", 4, "WARNING: Problem converting token to an integer value:\nab'c'\n"},
      {"'ab'*'cd'", 1, ""},
      {"'ab'+1", 1, ""},
      {"1+'ab'", 1, ""},
      {"-'ab'",
       2,
       "WARNING:\nOperand not convertible to INTEGER nor REAL\n         Operand type is CHARACTER\n"
       "         Operand value =\nab\n"},
      {"1.5(1:2)", 2,
       "WARNING:\nOperand not a character string\n         Operand type is REAL\n"
       "         Operand value =  1.5000000E+00\n"},
      {"'ab'(1.5:2)", 2,
       "WARNING:\nOperand not an INTEGER\n         Operand type is REAL\n"
       "         Operand value =  1.5000000E+00\n         Character sub-string problem\n"},
      {"'a'//1", 2,
       "WARNING:\nOperand not a CHARACTER string\n         Operand type is INTEGER\n"
       "         Operand value =              1\n         Problem with character string concatenation (//)\n"},
      {"1 .AND. .TRUE.", 2,
       "WARNING:\nOperand not a LOGICAL\n         Operand type is INTEGER\n         Operand value =              1\n"},
      {"UABC + 1", 2,
       "WARNING:\nOperand not convertible to INTEGER nor REAL\n         Operand type is UNKNOWN\n"
       "         Operand value =\nabc\n"},
      {"'abc' .EQ. 1", 2, "WARNING: Incompatible operand types for relational comparison\n"},
      {"1 .EQ. .TRUE.", 2, "WARNING: Incompatible operand types for relational comparison\n"},
      {".TRUE. .GT. .FALSE.", 2, "WARNING: Relational comparison not allowed on LOGICAL variables\n"},
      {"UABC .EQ. 5", 2,
       "WARNING:\nOperand not an INTEGER\n         Operand type is UNKNOWN\n         Operand value =\nabc\n"},
      {"ABS('x')", 2,
       "WARNING:\nOperand not convertible to INTEGER nor REAL\n         Operand type is CHARACTER\n"
       "         Operand value =\nx\n"},
      {"CHAR(65.0)", 2,
       "WARNING:\nOperand not an INTEGER\n         Operand type is REAL\n         Operand value =  6.5000000E+01\n"},
      {"LEN(5)", 2,
       "WARNING:\nOperand not convertible to CHARACTER string\n         Operand type is INTEGER\n"
       "         Operand value =              5\n         Problem with LEN function operand\n"},
      {"MAX(1,2.5)", 2, "WARNING: Differing data type for MAX function\n"},
      {"SIGN(1,2.0)", 2, "WARNING: Differing data type for SIGN function\n"},
      {"MAX(1,'a',3)", 2,
       "WARNING:\nOperand not an INTEGER\n         Operand type is CHARACTER\n         Operand value =\na\n"
       "         Problem with multi-operand function operand: MAX\n"},
      {"SIN(1,2)", 2, "ERROR: Unknown function\n"},
      {"ATAN2(1,2,3)", 2, "WARNING: Unknown multi-operand function:\nATAN2\n"},
      {"1/0", 2, "WARNING: Integer division by zero\n"},
      {"MOD(1,0)", 2, "WARNING: Integer division by zero\n"},
      {"INT(1.0E20)", 2, "WARNING: Value outside the INTEGER range\n"},
      {"MAX(1,2,3", 2, "WARNING: Could not fully process statement\n"},
  };
  for (const ErrorCase& c : cases) {
    Result v = eval(c.expression);
    EXPECT_EQ(v.code, c.code) << c.expression;
    EXPECT_EQ(v.output, c.output) << c.expression;
    // A failed evaluation leaves the caller's type alone, so the starting '?' must still be there.
    EXPECT_EQ(v.type, '?') << c.expression;
  }
}

TEST_F(Evaluate, ExpressionsBeyondTheWorkspaceAreRefused) {
  std::string many = "1";
  // This makes 121 operands joined by 120 plus signs, a plain sum that is refused for its size
  // alone.
  for (int i = 0; i < 120; ++i) many += "+1";
  Result v = eval(many);
  EXPECT_EQ(v.code, 2);
  EXPECT_EQ(v.output, "WARNING: Expression too long or too complicated\n");
  std::string texts = "'a'";
  // Twenty-six short texts are already too many, though the joined result would be just 26
  // characters; so the number of texts counts here and not their length.
  for (int i = 0; i < 25; ++i) texts += "//'a'";
  EXPECT_EQ(eval(texts).code, 2);
  std::string chars = "CHAR(65)";
  for (int i = 0; i < 25; ++i) chars += "//CHAR(65)";
  EXPECT_EQ(eval(chars).code, 2);
  // Brackets are not held to the same limit: 150 of them around a single operand still evaluate to
  // 1.
  std::string deep(150, '(');
  deep += "1" + std::string(150, ')');
  Result d = eval(deep);
  EXPECT_EQ(d.code, 0);
  EXPECT_EQ(d.i, 1);
}

TEST_F(Evaluate, CompactionKeepsQuotedBlanks) {
  std::string out;
  int length = 0;
  IO_COMPACT_EXPRESSION(13, " 'a b' // c\t", length, out, status);
  // Blanks and the tab outside the quotes are dropped, while the one between a and b is part of
  // the text and must stay.
  EXPECT_EQ(out, "'a b'//c");
}

TEST_F(Evaluate, VariableLookupComesFirst) {
  // A variable may carry a name that reads as a number; as the lookup goes first, 12 gives 99
  // here.
  define_integer("12", 99);
  define_text("#INPUT_FORMAT", "TIFF");
  EXPECT_EQ(eval("12").i, 99);
  EXPECT_EQ(eval("#INPUT_FORMAT").s, "TIFF");
  // Names are matched with their case, so the lower-case spelling is undefined and fails as a
  // token that is no value.
  EXPECT_EQ(eval("#input_format").code, 4);
}

TEST_F(Evaluate, StarVariableAloneGivesItsType) {
  int code = 0;
  IO_SET_VARIABLE("A", 's', 0, false, 0.0f, 100, std::string(100, 'a'), code, status);
  IO_SET_VARIABLE("B", 's', 0, false, 0.0f, 100, std::string(100, 'b'), code, status);
  // The longer text for A is refused with code 2, yet A does not go back to its old text: it stays
  // defined with type '*', which the rest of the test looks at.
  IO_SET_VARIABLE("A", 's', 0, false, 0.0f, 4950, std::string(4950, 'a'), code, status);
  ASSERT_EQ(code, 2);
  Result v = eval("A");
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.type, '*');
  // Alone, the variable evaluates with code 0 and hands out its type; as an operand it is refused,
  // because there is no value to work with.
  EXPECT_EQ(eval("A+1").output,
            "WARNING:\nOperand not convertible to INTEGER nor REAL\n         Operand type is incorrectly defined\n");
}

}  // namespace
}  // namespace talvo::test::evaluate_test
