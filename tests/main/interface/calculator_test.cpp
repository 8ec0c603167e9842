// The reverse-Polish calculator: key sequences and the lines they write,
// the stack, memory and registers, transfer into internal variables, and
// the refusals that keep the stack as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dialogue/io_state.h"
#include "interface_fixture.h"
#include "macro/variables.h"
#include "main/interface/calculator.h"

namespace talvo::test::calculator_test {
namespace {

// The stack, memory and registers outlive a call of TVO_CALCULATOR, so a test can call run several
// times and build on what the last call left. A test that needs an empty stack between runs must
// reset the state itself.
class Calculator : public InterfaceRun {
 protected:
  // The state is reset because it would otherwise carry over from the test before. The pager is
  // off so that a long list does not stop to read replies meant for the calculator.
  void SetUp() override {
    InterfaceRun::SetUp();
    calculator_state_reset_for_tests();
    io_state().PAGER_ON = false;
  }

  // Runs the calculator on the replies (one a line, "EXIT" added) and
  // returns what it wrote, prompts taken out, empty lines dropped.
  std::vector<std::string> run(const std::string& replies, bool add_exit = true) {
    input(replies + (add_exit ? "EXIT\n" : ""));
    stdin_substitute(&input_);  // the end of an earlier input is forgotten
    std::string text;
    {
      // The capture lives only in this block, so its text must be taken before the block ends.
      ConsoleCapture console;
      TVO_CALCULATOR(status);
      text = console.text();
    }
    const std::string prompt = "ENTER VALUE OR OPERATOR:";
    // Only the prompt's own characters are removed, so output that follows a prompt on the same
    // line is kept.
    for (std::size_t p; (p = text.find(prompt)) != std::string::npos;) text.erase(p, prompt.size());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t nl = text.find('\n', start);
      // A last line without a newline still counts: its end is taken as the end of the text.
      if (nl == std::string::npos) nl = text.size();
      if (nl > start) lines.push_back(text.substr(start, nl - start));
      start = nl + 1;
    }
    return lines;
  }

  // Builds the expected line for parts in fixed form: "7.000000" gets two blanks before it and
  // four after it, and the imaginary part only the two before. A part may have at most 10
  // characters, as the padding is an unsigned difference. Parts in exponent form or NaN fill the
  // field differently and have to be written out.
  static std::string result(const std::string& re, const std::string& im) {
    return "RESULT: " + field(re) + trimmed_field(im);
  }
  // A part in fixed form: right-aligned in 10 columns and four blanks.
  static std::string field(const std::string& v) { return std::string(10 - v.size(), ' ') + v + "    "; }
  // The last field of a line loses its trailing blanks.
  static std::string trimmed_field(const std::string& v) { return std::string(10 - v.size(), ' ') + v; }

  calculator_state_block& state() { return calculator_state(); }
};

// Each part takes 14 columns. Zero and sizes from 0.1 up to below 1E7 are in fixed form with seven
// digits, others in exponent form with eight: 9999999 is still fixed, 10000000 is not. The last
// case shows -9.9999998E-03 because the float nearest to 0.01 lies just below it.
TEST(CalculatorValue, FixedAndExponentFields) {
  EXPECT_EQ(calculator_value_text({1.0f, 0.0f}), "  1.000000      0.000000    ");
  EXPECT_EQ(calculator_value_text({1.333333f, -2.5f}), "  1.333333     -2.500000    ");
  EXPECT_EQ(calculator_value_text({123456780.0f, 0.015625f}), " 1.2345678E+08 1.5625000E-02");
  EXPECT_EQ(calculator_value_text({9999999.0f, 0.1f}), "  9999999.     0.1000000    ");
  EXPECT_EQ(calculator_value_text({10000000.0f, -0.01f}), " 1.0000000E+07-9.9999998E-03");
}

// The value entered last is the top of the stack. Minus, divide and MODULUS take the top as their
// left operand, so 3, 4, / gives 4/3, while POWER raises the lower element to the top one: 10, 2
// gives 100. MODULUS drops fractions first (7.9 counts as 7) and its result has the sign of the
// top element, so -7 by 3 gives -1. Angles are in degrees.
TEST_F(Calculator, KeySequencesGiveTheirResults) {
  struct Case {
    std::string replies;
    std::string re;
    std::string im;
  };
  const Case cases[] = {
      {"3\n4\n-\n", "1.000000", "0.000000"},          // top minus lower
      {"3\n4\n/\n", "1.333333", "0.000000"},          // top divided by lower
      {"3\n4\n+\n", "7.000000", "0.000000"},
      {"3\n4\n*\n", "12.00000", "0.000000"},
      {"1 2\n3 4\nMULT\n", "-5.000000", "10.00000"},  // (1+2i)(3+4i)
      {"1 1\n0 2\n/\n", "1.000000", "1.000000"},      // (2i)/(1+i)
      {"10\n2\nPOWER\n", "100.0000", "0.000000"},
      {"2\n10\nPOWER\n", "1024.000", "0.000000"},
      {"-4\nSQRT\n", "0.000000", "2.000000"},
      {"-1\nLN\n", "0.000000", "3.141593"},
      {"1,1\nABSOLUTE\n", "1.414214", "0.000000"},
      {"30\nSINE\n", "0.5000000", "0.000000"},
      {"60\nCOSINE\n", "0.5000000", "-0.000000"},  // cos(x + 0i) = cos x - 0i
      {"45\nTANGENT\n", "1.000000", "0.000000"},
      {"1.5\nENERGY\n", "8.265680", "0.000000"},
      {"8.26568\nWAVELENGTH\n", "1.500000", "0.000000"},
      {"3\n7\nMODULUS\n", "1.000000", "0.000000"},
      {"3\n-7\nMODULUS\n", "-1.000000", "0.000000"},
      {"3\n7.9\nMODULUS\n", "1.000000", "0.000000"},
      {"-7.9\nINTEGER\n", "-7.000000", "0.000000"},
      {"2\n5\nMAXIMUM\n", "5.000000", "0.000000"},
      {"2\n5\nMINIMUM\n", "2.000000", "0.000000"},
      {"4\n1/X\n", "0.2500000", "0.000000"},
      {"1 -2\nNEGATION\n", "-1.000000", "2.000000"},
      {"0\nEXPONENTIAL\n", "1.000000", "0.000000"},
      {"100\nLOGARITHM\n", "2.000000", "0.000000"},
      {"1\nATANGENT\n", "45.00000", "0.000000"},
      {"1\n2\nEXCHANGE\n", "1.000000", "0.000000"},
      {"PI\n", "", ""},  // a number entry writes nothing
      {"1\n2\nPOP\n", "1.000000", "0.000000"},
      {"   +\n", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies);
    // Without this the results of earlier cases would stay on the stack, and the lone "+" would
    // find operands.
    calculator_state_reset_for_tests();
    std::vector<std::string> lines = run(c.replies);
    // An empty expected result marks a case with no result line: PI writes nothing, and "+" on an
    // empty stack writes the operand warning. Either is accepted for both.
    if (c.re.empty()) {
      EXPECT_TRUE(lines.empty() || lines == std::vector<std::string>{"Not enough operands for operator"});
      continue;
    }
    ASSERT_FALSE(lines.empty());
    // Only the last line is compared, so lines written before the result do not matter.
    EXPECT_EQ(lines.back(), result(c.re, c.im));
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

TEST_F(Calculator, PlusPrecededByBlanksAdds) {
  std::vector<std::string> lines = run("2\n5\n   +\n");
  EXPECT_EQ(lines, std::vector<std::string>{result("7.000000", "0.000000")});
}

// A refused operator must not consume its operands, so the number of entries and the top value are
// checked after the warning.
TEST_F(Calculator, WarningsLeaveTheStackAsItWas) {
  struct Case {
    std::string replies;
    std::vector<std::string> lines;
    int32_t count;  // entries left
    float top;
  };
  // The MODULUS cases test each operand by itself. A divisor of 0.5 is refused because its integer
  // part is 0, and 2147483648 is one more than the largest 32-bit integer. In the DUPLICATE case
  // the first one succeeds silently, and only the one after CLEAR finds no operand.
  const Case cases[] = {
      {"0\nENERGY\n", {"WARNING: Wavelength cannot be 0.0"}, 1, 0.0f},
      {"0\nWAVELENGTH\n", {"WARNING: Energy cannot be 0.0"}, 1, 0.0f},
      {"0\n7\nMODULUS\n", {"WARNING: Divisor cannot be 0"}, 2, 7.0f},
      {"0.5\n7\nMODULUS\n", {"WARNING: Divisor cannot be 0"}, 2, 7.0f},
      {"3\n3E9\nMODULUS\n", {"WARNING: Value is outside the range of integers"}, 2, 3.0e9f},
      {"3E9\n3\nMODULUS\n", {"WARNING: Value is outside the range of integers"}, 2, 3.0f},
      {"-1\n2147483648\nMODULUS\n", {"WARNING: Value is outside the range of integers"}, 2, 2147483648.0f},
      {"-1E12\nINTEGER\n", {"WARNING: Value is outside the range of integers"}, 1, -1.0e12f},
      {"4\nDUPLICATE\nCLEAR\nDUPLICATE\n", {"Not enough operands for operator"}, 0, 0.0f},
      {"4\n+\n", {"Not enough operands for operator"}, 1, 4.0f},
      {"POP\n", {"The stack is empty !"}, 0, 0.0f},
      {"STACK\n", {"The stack is empty"}, 0, 0.0f},
      {"VARIABLE\n", {"WARNING: No value is defined"}, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replies);
    calculator_state_reset_for_tests();
    EXPECT_EQ(run(c.replies), c.lines);
    EXPECT_EQ(state().count, c.count);
    // An empty stack has no top element, and its index would be -1.
    if (c.count > 0) {
      EXPECT_EQ(state().stack[static_cast<std::size_t>(c.count - 1)].real(), c.top);
    }
    EXPECT_EQ(status, STATUS_GOOD);
  }
}

// Both operands are within the integer range, so the range check does not stop them. Yet the
// remainder of -2147483648 by -1 is undefined in C++ integer arithmetic, since the quotient
// 2147483648 does not fit, so this pair needs its own way to 0. The top element, stack[1], is the
// dividend.
TEST_F(Calculator, ModulusOfTheMostNegativeIntegerByMinusOneIsZero) {
  state().count = 2;
  state().stack[0] = {-1.0f, 0.0f};
  state().stack[1] = {-2147483648.0f, 0.0f};
  EXPECT_EQ(run("MODULUS\n"), std::vector<std::string>{result("0.000000", "0.000000")});
  EXPECT_EQ(state().count, 1);
}

TEST_F(Calculator, ZeroDivisorAndBadLogarithmsGiveIeeeValues) {
  // The top element 1 is divided by the lower 0. NaN is set right against the end of its 14
  // columns, without the four blanks of a number in fixed form, so result() cannot build these
  // lines.
  EXPECT_EQ(run("0\n1\n/\n").back(), "RESULT:            NaN           NaN");
  calculator_state_reset_for_tests();
  EXPECT_EQ(run("-1\nLOGARITHM\n").back(), "RESULT:            NaN  0.000000");
  // Not-a-number has no integer part: refused like a value beyond the range.
  EXPECT_EQ(run("INTEGER\n"), std::vector<std::string>{"WARNING: Value is outside the range of integers"});
  // The NaN left by LOGARITHM is the operand INTEGER refused, so there must be no reset between
  // those two runs.
  EXPECT_TRUE(std::isnan(state().stack[0].real()));
  calculator_state_reset_for_tests();
  EXPECT_EQ(run("2\nACOSINE\n").back(), "RESULT:            NaN  0.000000");
}

// The warning does not stop the operation: the arc cosine of the real part 0.5 is still taken,
// giving 60 degrees.
TEST_F(Calculator, RealOnlyRowsWarnOfAnImaginaryPart) {
  EXPECT_EQ(run("0.5 1\nACOSINE\n"),
            (std::vector<std::string>{"WARNING: Imaginary part of number will be ignored for this operation",
                                      result("60.00000", "0.000000")}));
}

// The 51st entry pushes out the 1, so the elements run from 2 to 51. Element 1 is the bottom of
// the stack, and the number entries add no lines to the 50 of the list.
TEST_F(Calculator, StackKeepsFiftyEntriesAndDropsTheBottom) {
  std::string replies;
  for (int i = 1; i <= 51; ++i) replies += std::to_string(i) + "\n";
  std::vector<std::string> lines = run(replies + "STACK\n");
  ASSERT_EQ(lines.size(), 50u);
  EXPECT_EQ(lines.front(), "Element  1 =   2.000000      0.000000");
  EXPECT_EQ(lines.back(), "Element 50 =   51.00000      0.000000");
  EXPECT_EQ(state().count, 50);
}

// PUSH on an empty stack enters a zero; otherwise it copies the top element, as DUPLICATE does.
// The last run starts with that zero and ends with 0, 3, 3, 3, so the count of 4 depends on the
// runs before it.
TEST_F(Calculator, PopPushAndDuplicate) {
  EXPECT_EQ(run("5\nPOP\n"), std::vector<std::string>{});
  EXPECT_EQ(state().count, 0);
  EXPECT_EQ(run("PUSH\n"), std::vector<std::string>{});
  ASSERT_EQ(state().count, 1);
  EXPECT_EQ(state().stack[0], calc_value(0.0f, 0.0f));
  EXPECT_EQ(run("3\nPUSH\nDUPLICATE\n"), std::vector<std::string>{});
  EXPECT_EQ(state().count, 4);
  EXPECT_EQ(state().stack[3], calc_value(3.0f, 0.0f));
}

// S3 and STORE copy the top element without removing it and write nothing. RECALL, R3 and R1 each
// push a value and show it. With the two numbers typed, that makes five entries; R1, never stored
// to, gives zero.
TEST_F(Calculator, MemoryAndRegisters) {
  std::vector<std::string> lines = run("1 2\nS3\nSTORE\n7\nRECALL\nREGISTERS\nMEMORY\nR3\nR1\n");
  EXPECT_EQ(lines, (std::vector<std::string>{
                       result("1.000000", "2.000000"),
                       "REGISTER 1:   0.000000      0.000000",
                       "REGISTER 2:   0.000000      0.000000",
                       "REGISTER 3:   1.000000      2.000000",
                       "REGISTER 4:   0.000000      0.000000",
                       "MEMORY:   1.000000      2.000000",
                       result("1.000000", "2.000000"),
                       result("0.000000", "0.000000"),
                   }));
  EXPECT_EQ(state().count, 5);
}

// "S" begins several commands, such as SINE, SQRT and STORE, while "FROG" begins none. Neither
// ends the calculator or touches the stack.
TEST_F(Calculator, UnknownAndAmbiguousWords) {
  EXPECT_EQ(run("S\nFROG\n"),
            (std::vector<std::string>{"WARNING: Entered command is ambiguous. Please enter more letters.",
                                      "WARNING: Entered text does not correspond to any of the available choices.",
                                      "Please enter a command from the menu."}));
  EXPECT_EQ(state().count, 0);
  EXPECT_EQ(status, STATUS_GOOD);
}

// The list has one line for each entry of calculator_commands(), so a new command changes both
// counts of 57.
TEST_F(Calculator, QuestionMarkListsTheOperators) {
  std::vector<std::string> lines = run("?\n");
  ASSERT_EQ(lines.size(), 57u);
  EXPECT_EQ(lines.front(), "?: List of available operators and commands");
  EXPECT_EQ(lines[2], "-: Subtract lower element of stack from top element");
  EXPECT_EQ(lines.back(), "WAVELENGTH: Photon energy (keV) to wavelength (Angstroms)");
  EXPECT_EQ(calculator_commands().size(), 57u);
  // Through the pager, the end of the input in the middle of the list
  // still leaves the calculator.
  io_state().PAGER_ON = true;
  // No EXIT is added, so the input ends right after the question mark.
  lines = run("?\n", false);
  EXPECT_EQ(lines.front(), "?: List of available operators and commands");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Calculator, VariableTakesIntegerOrRealType) {
  // No variable yet: "#VALUE" is proposed; 2.000001 is close enough to 2.
  run("2.000001\nVARIABLE\n\n");
  // These receive the outputs of each inquiry below. A value close to a whole number is stored as
  // an integer, any other as a real.
  int code = 0;
  char type = ' ';
  int32_t i = 0;
  bool l = false;
  float r = 0.0f;
  int len = 0;
  std::string text;
  IO_INQ_VARIABLE("#VALUE", code, type, i, l, r, len, text, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(type, 'i');
  EXPECT_EQ(i, 2);
  // The cursor holds the number of the variable last set, counted from 1.
  EXPECT_EQ(state().variable_cursor, 1);

  // SYMBOL stores the top element as VARIABLE does, here under a typed name. The 2.000001 of the
  // first run is still on the stack below the 2.5.
  run("2.5\nSYMBOL\n#Half\n");
  IO_INQ_VARIABLE("#Half", code, type, i, l, r, len, text, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(type, 'r');
  EXPECT_EQ(r, 2.5f);
  EXPECT_EQ(state().variable_cursor, 2);

  // The next proposal follows the cursor round the list: "#VALUE" again.
  std::vector<std::string> lines = run("0\nVARIABLE\n\n");
  // The value 0 shows that the empty reply went to "#VALUE", which held 2 before.
  IO_INQ_VARIABLE("#VALUE", code, type, i, l, r, len, text, status);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Calculator, VariableProposesTheNextNameAndTypedNamesArePushed) {
  int code = 0;
  IO_SET_VARIABLE("#A", 'r', 0, false, 1.5f, 0, "", code, status);
  IO_SET_VARIABLE("#B", 'r', 0, false, 2.5f, 0, "", code, status);
  // The empty reply accepts the proposed "#A". The 9 is a whole number, while "#A" is real, and a
  // variable does not change its type. So "#A" keeps 1.5, and the sum below is 2.5 + 1.5 = 4.
  input("9\nVARIABLE\n\nEXIT\n");
  std::string text;
  {
    ConsoleCapture console;
    TVO_CALCULATOR(status);
    text = console.text();
  }
  EXPECT_NE(text.find("ENTER VARIABLE NAME [#A]:"), std::string::npos) << text;
  // The name of a variable typed at the prompt arrives as its value.
  EXPECT_EQ(run("#B\n#A\n+\n"), std::vector<std::string>{result("4.000000", "0.000000")});
}

// The 6 from the first run is the lower element in the second, so the division is 2/6.
TEST_F(Calculator, StackSurvivesLeavingAndReentering) {
  run("6\n");
  EXPECT_EQ(run("2\n/\n"), std::vector<std::string>{result("0.3333333", "0.000000")});
}

// The escape reply is two backslashes. The 5 entered before it must still be there for the sum of
// 7.
TEST_F(Calculator, EscapeAtThePromptChangesNothing) {
  EXPECT_EQ(run("5\n\\\\\n2\n+\n"), std::vector<std::string>{result("7.000000", "0.000000")});
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Calculator, EndOfInputLeavesTheCalculator) {
  // At the calculator prompt, and at the name prompt of "VARIABLE".
  EXPECT_EQ(run("5\n", false), std::vector<std::string>{});
  // The end of the input counts as a normal way out: the status comes back good and the 5 stays on
  // the stack, where the next run uses it.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(state().count, 1);
  std::vector<std::string> lines = run("VARIABLE\n", false);
  EXPECT_EQ(status, STATUS_GOOD);
  int code = 0;
  char type = ' ';
  int32_t i = 0;
  bool l = false;
  float r = 0.0f;
  int len = 0;
  std::string text;
  IO_INQ_VARIABLE("#VALUE", code, type, i, l, r, len, text, status);
  // Code 1 means that the name is unknown: without a reply to the name prompt, the proposed
  // variable is not created.
  EXPECT_EQ(code, 1);
}

// The empty reply after the assignment accepts the default of the reset question, and the
// calculator goes on. The "#X" that follows then pushes the 3 just assigned, which proves that the
// assignment itself took effect.
TEST_F(Calculator, ABadStatusIsReportedAndResetOnRequest) {
  // An assignment at the prompt ends the answer with the status that says
  // the input was used up: reported, then the reset question.
  std::vector<std::string> lines = run("#X = 3\n\n#X\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(state().count, 1);
  EXPECT_EQ(state().stack[0].real(), 3.0f);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "STATUS: The \"status\" value is set to the no response value: the input was"),
            lines.end());

  // NO leaves the calculator with the status as it is.
  run("#Y = 4\nNO\n5\n");
  // After NO the calculator returns at once. The 5 is never read, so the stack still has the
  // single entry from the run before.
  EXPECT_EQ(status, STATUS_NO_RESPONSE);
  EXPECT_EQ(state().count, 1);
}

// The replies must stay unread, as the empty stack shows. Only the first 32 characters of the
// position are compared, exactly the length of the expected text.
TEST_F(Calculator, EnteredWithABadStatusOnlyRecordsItsPosition) {
  status = 110001;
  input("5\nEXIT\n");
  TVO_CALCULATOR(status);
  EXPECT_EQ(status, 110001);
  EXPECT_EQ(io_error_position().substr(0, 32), "Subroutine  TVO_CALCULATOR V0.16");
  EXPECT_EQ(state().count, 0);
}

// With room for 3, the fourth push moves everything down one place and gives 2, 3, 4. A status
// that is not good neither stops the push nor is changed by it.
TEST(CalculatorPush, FullStackDropsTheBottom) {
  calc_value stack[3];
  int32_t count = 0;
  int32_t status = 12345;
  for (int i = 1; i <= 4; ++i) TVO_CALC_PUSH(calc_value(static_cast<float>(i), 0.0f), 3, count, stack, status);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(stack[0].real(), 2.0f);
  EXPECT_EQ(stack[2].real(), 4.0f);
  EXPECT_EQ(status, 12345);
}

}  // namespace
}  // namespace talvo::test::calculator_test
