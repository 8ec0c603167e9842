/*
 * Tests the commands that define, remove, list and build variables from the keyboard. Each test
 * gives a command its answers line by line, then checks the prompts, the messages and the stored
 * variables. Some commands remember things between calls, such as the variable to propose next or
 * the name typed last, so several tests run a command repeatedly and rely on that order. Cases
 * that need a fresh start reset this state explicitly.
 */
#include "macro/variable_commands.h"

#include <functional>
#include <string>
#include <vector>

#include "commands_fixture.h"

namespace talvo::test::variable_commands_test {
namespace {

using VariableCommands = CommandRun;

TEST_F(VariableCommands, DefineProposesInWithoutDefaultsWhenNoVariableExists) {
  // The empty first line accepts the proposed name. The type and value prompts show no default, as
  // there is no earlier variable to take one from.
  const std::string out = run("\nINTEGER\n7\n", IO_VARIABLE);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "ENTER NAME OF VARIABLE [#IN]:"));
  EXPECT_TRUE(contains(out, "ENTER DATA TYPE OF VARIABLE:"));
  EXPECT_TRUE(contains(out, "ENTER INTEGER VALUE:"));
  EXPECT_FALSE(contains(out, "INFO: Data type is:"));
  const Value v = value("#IN");
  EXPECT_EQ(v.type, 'i');
  EXPECT_EQ(v.i, 7);
}

TEST_F(VariableCommands, AcceptingEveryDefaultStepsThroughTheVariables) {
  define_integer("A", 1);
  define_text("B", "bee");
  define_logical("C", true);
  const std::vector<std::string> expected = {"[A]", "[B]", "[C]", "[A]"};
  const std::vector<std::string> type_shown = {"INTEGER VALUE", "CHARACTER STRING VALUE", "LOGICAL (BOOLEAN) VALUE",
                                               "INTEGER VALUE"};
  // Each run answers name, type and value with an empty line. The proposal moves on by one
  // variable per run and returns to the first after the last, so the fourth run shows A again.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::string out = run("\n\n\n", IO_VARIABLE);
    ASSERT_EQ(status, STATUS_GOOD) << i;
    EXPECT_TRUE(contains(out, "ENTER NAME OF VARIABLE " + expected[i] + ":")) << out;
    EXPECT_TRUE(contains(out, "INFO: Data type is: " + type_shown[i] + "\n")) << out;
  }
  EXPECT_EQ(value("A").i, 1);
  EXPECT_EQ(value("B").s, "bee");
  EXPECT_TRUE(value("C").l);
  EXPECT_EQ(variable_count(), 3);
}

TEST_F(VariableCommands, ChangingTheTypeRedefinesTheVariableAtTheEnd) {
  define_integer("A", 1);
  define_integer("B", 2);
  define_integer("C", 3);
  const std::string out = run("B\nREAL VALUE\n2.5\n", IO_VARIABLE);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "INFO: Data type is: INTEGER VALUE\n"));
  EXPECT_TRUE(contains(out, "WARNING: Data type has been changed !\n"));
  EXPECT_EQ(value("B").type, 'r');
  EXPECT_EQ(value("B").r, 2.5f);
  // B was second and is now third: a change of type removes the variable and adds it anew behind
  // the others, which changes the numbers of those after it.
  EXPECT_EQ(variable_name(3), "B");
  // The next proposal is the variable after B, which is the first again.
  const std::string next = run("\n\n\n", IO_VARIABLE);
  EXPECT_TRUE(contains(next, "ENTER NAME OF VARIABLE [A]:"));
}

TEST_F(VariableCommands, ASynonymOfTheShownTypeCountsAsAChangeButKeepsTheTextDefault) {
  define_text("T", "keep me");
  // T is shown as CHARACTER STRING VALUE. The answer STRING VALUE means the same type but is
  // worded differently, which is enough for the warning; the old text is still offered and the
  // empty line accepts it.
  const std::string out = run("T\nSTRING VALUE\n\n", IO_VARIABLE);
  EXPECT_TRUE(contains(out, "WARNING: Data type has been changed !"));
  EXPECT_TRUE(contains(out, "ENTER CHARACTER STRING [keep me]:"));
  EXPECT_EQ(value("T").s, "keep me");
}

TEST_F(VariableCommands, EscapeAfterATypeChangeLeavesTheVariableAsItWas) {
  define_integer("B", 2);
  // The input ends at the question for the new value. The old variable must still be intact at
  // that point, so it may only be replaced once the value has been read.
  run("B\nREAL\n", IO_VARIABLE);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(value("B").type, 'i');
  EXPECT_EQ(value("B").i, 2);
}

TEST_F(VariableCommands, AnInvalidTextVariableMustBeGivenATypeAgain) {
  // A text that no longer fits the full pool leaves its variable invalid.
  define_text("X", "a");
  // This long text leaves fewer than 20 characters free, so the longer value for X below no longer
  // fits and X gets the type '*'.
  define_text("Y", std::string(4990, 'y'));
  int code = 0;
  IO_SET_VARIABLE("X", 's', 0, false, 0.0f, 20, std::string(20, 'x'), code, status);
  ASSERT_EQ(value("X").type, '*');
  // The empty second line accepts the shown default, INVALID (STRING), which is not a type one can
  // choose. It is refused and the question is asked again, where INTEGER is taken.
  const std::string out = run("X\n\nINTEGER\n5\n", IO_VARIABLE);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "INFO: Data type is: INVALID (STRING)\n"));
  EXPECT_TRUE(contains(out, "ENTER DATA TYPE OF VARIABLE [INVALID (STRING)]:"));
  EXPECT_TRUE(contains(out, "WARNING: Entered text does not correspond to any of the available choices."));
  EXPECT_TRUE(contains(out, "WARNING: Data type has been changed !"));
  EXPECT_EQ(value("X").type, 'i');
  EXPECT_EQ(value("X").i, 5);
}

TEST_F(VariableCommands, ASymbolOfUndeclaredTypeBecomesAString) {
  define_text("SYM", "abc", 'u');
  // All defaults are accepted, yet the type changes from 'u' to 's': the symbol is offered as a
  // character string and stored as one, with its text kept.
  const std::string out = run("SYM\n\n\n", IO_VARIABLE);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "INFO: Data type is: CHARACTER STRING VALUE\n"));
  EXPECT_TRUE(contains(out, "ENTER CHARACTER STRING [abc]:"));
  EXPECT_EQ(value("SYM").type, 's');
  EXPECT_EQ(value("SYM").s, "abc");
}

TEST_F(VariableCommands, AFullTextStoreIsReported) {
  // 50 texts of one character fill the store, although another test here keeps 4990 characters in
  // one variable. The number of texts is limited as well as their total length.
  for (int i = 0; i < 50; ++i) define_text("S" + std::to_string(i), "t");
  const std::string out = run("NEW\nSTRING\nabc\n", IO_VARIABLE);
  EXPECT_TRUE(contains(out, "WARNING: Variable improperly defined owing to insufficient space in\n"
                            "         character string store\n"));
  // The new variable must not remain behind half defined when its text finds no room.
  EXPECT_FALSE(value("NEW").defined);
}

TEST_F(VariableCommands, AnEmptyTextAnswerWithoutDefaultStoresAnEmptyText) {
  // An empty line normally accepts the default. For a new variable there is none, so the answer is
  // taken as an empty text instead of being asked again.
  run("E\nSTRING\n\n", IO_VARIABLE);
  const Value v = value("E");
  EXPECT_EQ(v.type, 's');
  EXPECT_EQ(v.s, "");
}

TEST_F(VariableCommands, TextAnswersPassThroughTheTranslation) {
  define_text("#DIR", "data/");
  run("F\nSTRING\n#DIR\n", IO_VARIABLE);
  EXPECT_EQ(value("F").s, "data/");
}

TEST_F(VariableCommands, UndefineRemovesTheProposedVariableAndRefusesUnknownNames) {
  // With no variables there is nothing to ask, so the message is the whole output.
  std::string out = run("", TVO_UNDEFINE);
  EXPECT_EQ(out, "WARNING: No variables are presently defined so you cannot \"UN-DEFINE\" any\n");

  define_integer("A", 1);
  define_integer("B", 2);
  define_integer("C", 3);
  out = run("NOPE\n", TVO_UNDEFINE);
  EXPECT_TRUE(contains(out, "ENTER VARIABLE NAME [A]:"));
  EXPECT_TRUE(contains(out, "WARNING: Requested variable is not defined\n"));
  EXPECT_EQ(variable_count(), 3);

  // The name typed last stays the default while it names nothing.
  out = run("\n", TVO_UNDEFINE);
  EXPECT_TRUE(contains(out, "ENTER VARIABLE NAME [NOPE]:"));
  EXPECT_EQ(variable_count(), 3);

  // B is the second of three. Its removal moves C from number 3 to number 2.
  out = run("B\n", TVO_UNDEFINE);
  EXPECT_FALSE(value("B").defined);
  // C now has B's number and is proposed next.
  out = run("\n", TVO_UNDEFINE);
  EXPECT_TRUE(contains(out, "ENTER VARIABLE NAME [C]:"));
  EXPECT_FALSE(value("C").defined);
  EXPECT_EQ(variable_count(), 1);
}

TEST_F(VariableCommands, ListShowsEveryTypeInItsForm) {
  EXPECT_EQ(run("", TVO_LISTVARIABLES), "INFO: No program variables are presently defined\n");
  define_text("#IN", "a.tvo");
  define_integer("N", 7);
  define_real("R", 2.5f);
  define_real("NEG", -0.5f);
  define_logical("L", true);
  define_logical("F", false);
  define_text("EMPTY", "");
  define_text("SYM", "hello", 'u');
  // The comparison is exact, so it also fixes the order of definition and the spacing. Only type s
  // shows its length in brackets; type u shows none. Reals have six decimals, and an empty text
  // ends right after the equals sign without a trailing blank.
  EXPECT_EQ(run("", TVO_LISTVARIABLES),
            " \n"
            "INFO: Variable Names / Data Types / Variable Values\n"
            "      #IN s(5) = a.tvo\n"
            "      N i = 7\n"
            "      R r = 2.500000\n"
            "      NEG r = -0.500000\n"
            "      L l = .TRUE.\n"
            "      F l = .FALSE.\n"
            "      EMPTY s(0) =\n"
            "      SYM u = hello\n");
}

TEST_F(VariableCommands, ListCutsLongTextsTo132Characters) {
  define_text("LONG", std::string(200, 'z'));
  const std::string out = run("", TVO_LISTVARIABLES);
  // Only the printed text is cut. The length in brackets still gives the 200 characters stored.
  EXPECT_TRUE(contains(out, "      LONG s(200) = " + std::string(132, 'z') + "\n"));
}

TEST_F(VariableCommands, I2CTable) {
  struct Case {
    std::string input;
    std::string text;
  };
  // The answers are the integer, whether the length may vary, the width and the name. With YES the
  // width is still asked for but does not change the result. Zeros fill from the left, even before
  // a sign: -5 in 4 places gives 00-5. A number wider than the field is kept whole, as 1234 with
  // width 3, while a width of 0 gives an empty text.
  const Case cases[] = {
      {"42\nNO\n5\n#CV\n", "00042"}, {"42\nYES\n5\n#CV\n", "42"},  {"42\nNO\n0\n#CV\n", ""},
      {"7\nNO\n3\n#CV\n", "007"},    {"1234\nNO\n3\n#CV\n", "1234"}, {"-5\nNO\n4\n#CV\n", "00-5"},
      // A width above the 20 characters of the text is refused and asked again.
      {"9\nNO\n21\n20\n#CV\n", std::string(19, '0') + "9"},
  };
  for (const Case& c : cases) {
    status = STATUS_GOOD;
    const std::string out = run(c.input, TVO_I2C);
    ASSERT_EQ(status, STATUS_GOOD) << c.input;
    const Value v = value("#CV");
    EXPECT_EQ(v.type, 's');
    EXPECT_EQ(v.s, c.text) << c.input;
  }
}

TEST_F(VariableCommands, I2CDefaultsAreItsInitialAnswers) {
  // Four empty lines accept the integer 1, the fixed length, the width and the name. The result
  // 001 shows that the offered width is 3.
  const std::string out = run("\n\n\n\n", TVO_I2C);
  EXPECT_TRUE(contains(out, "ENTER INTEGER [1]:"));
  EXPECT_TRUE(contains(out, "VARIABLE LENGTH OUTPUT [NO]:"));
  EXPECT_TRUE(contains(out, "ENTER VARIABLE NAME [#CVALUE]:"));
  EXPECT_EQ(value("#CVALUE").s, "001");
}

TEST_F(VariableCommands, ConcatenationOfTheDefaults) {
  const std::string out = run("\n\n\n", TVO_CONCATENATION);
  EXPECT_TRUE(contains(out, "INFO: Concatenation:\n      talvo.tvo\n"));
  const Value v = value("#FILE_OUT");
  EXPECT_EQ(v.s, "talvo.tvo");
  // The size shows that neither part was padded with blanks before they were joined.
  EXPECT_EQ(v.s.size(), 9u);
}

TEST_F(VariableCommands, ConcatenationKeepsQuotedBlanksAndCutsAt256) {
  // The quotes keep the blank at the end of the first part, which therefore appears in the middle
  // of the result.
  run("'ab '\n'cd'\nJOINED\n", TVO_CONCATENATION);
  EXPECT_EQ(value("JOINED").s, "ab cd");
  // The two parts together have 400 characters; the result is cut to 256 without failing.
  run(std::string(200, 'a') + "\n" + std::string(200, 'b') + "\nLONG\n", TVO_CONCATENATION);
  EXPECT_EQ(value("LONG").s.size(), 256u);
}

TEST_F(VariableCommands, ConcatenationReportsAVariableThatCannotBeStored) {
  // TAKEN already holds an integer. The command does not change its type to store the text, but
  // reports the name it could not define.
  define_integer("TAKEN", 1);
  const std::string out = run("\n\nTAKEN\n", TVO_CONCATENATION);
  EXPECT_TRUE(contains(out, "WARNING: Problem defining variable: TAKEN\n"));
}

TEST_F(VariableCommands, DeduceFileSequenceDefinesTheEightParts) {
  // The changing number is found between the parts both names share: scan_ before it and _a after
  // it. 007 and 012 are both three digits wide, so the width is fixed at 3. The step gives only
  // the direction, 1 for counting up, although the numbers are 5 apart.
  run("scan_007_a.tif\nscan_012_a.tif\n", TVO_FILESEQUENCE);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(value("##PREFIX").s, "scan_");
  EXPECT_EQ(value("##START").i, 7);
  EXPECT_EQ(value("##END").i, 12);
  EXPECT_EQ(value("##STEP").i, 1);
  EXPECT_EQ(value("##VARIABLE").type, 'l');
  EXPECT_FALSE(value("##VARIABLE").l);
  EXPECT_EQ(value("##NUM_CHARS").i, 3);
  EXPECT_EQ(value("##POSTFIX").s, "_a");
  EXPECT_EQ(value("##EXTENSION").s, ".tif");
  for (int i = 1; i <= 8; ++i) EXPECT_FALSE(variable_name(i).empty());
  EXPECT_EQ(variable_name(1), "##PREFIX");
  EXPECT_EQ(variable_name(8), "##EXTENSION");

  // Numbers of different widths: no digit count.
  run("f9.dat\nf10.dat\n", TVO_FILESEQUENCE);
  EXPECT_TRUE(value("##VARIABLE").l);
  EXPECT_EQ(value("##NUM_CHARS").i, 0);

  // The defaults of a new run count downwards.
  macro_command_state_reset_for_tests();
  run("\n\n", TVO_FILESEQUENCE);
  EXPECT_EQ(value("##START").i, 999);
  EXPECT_EQ(value("##END").i, 1);
  EXPECT_EQ(value("##STEP").i, -1);
}

TEST_F(VariableCommands, AFailedDeductionKeepsTheEarlierVariables) {
  // This first run succeeds and sets ##END to 3. The second pair of names contains no number, so
  // the deduction fails, and it must do so before any of the variables is touched.
  run("a_1.tif\na_3.tif\n", TVO_FILESEQUENCE);
  const std::string out = run("alpha.tif\nbeta.tif\n", TVO_FILESEQUENCE);
  EXPECT_TRUE(contains(out, "ERROR: Could not deduce required file sequence\n"));
  EXPECT_EQ(value("##END").i, 3);
}

// The end of the input at any line of a command ends it with the user
// escape; nothing is defined by a command cut short.
TEST_F(VariableCommands, EndOfInputAtEveryLineEndsEachCommand) {
  // One command and a complete set of answers for it. Every line has to be needed, because the
  // test expects each shorter input to end in an escape.
  struct Script {
    std::function<void(int32_t&)> command;
    std::string input;
  };
  // Several answers are wrong on purpose, such as a bad type, letters for a number or a width of
  // 99. The question is then repeated, so the input also ends at repeated questions.
  const Script scripts[] = {
      {IO_VARIABLE, "NEWVAR\nbad type\nINTEGER\nx\n3\n"},
      {TVO_UNDEFINE, "KEEP\n"},
      {TVO_I2C, "x\n5\nmaybe\nNO\n99\n4\n#NEWVAR\n"},
      {TVO_CONCATENATION, "a\nb\n#NEWVAR\n"},
      {TVO_FILESEQUENCE, "n_1.x\nn_5.x\n"},
  };
  for (const Script& script : scripts) {
    const std::vector<std::string> lines = split_lines(script.input);
    for (std::size_t n = 0; n < lines.size(); ++n) {
      // Every shortened input starts from the same state, with KEEP as the only variable. A count
      // of 1 afterwards, with KEEP still defined, shows that nothing was added or removed.
      io_state_reset_for_tests();
      IO_STATUS_RESET(status);
      define_integer("KEEP", 1);
      std::string input;
      for (std::size_t i = 0; i < n; ++i) input += lines[i] + "\n";
      run(input, script.command);
      EXPECT_EQ(status, STATUS_USER_ESCAPE) << input;
      EXPECT_EQ(variable_count(), 1) << input;
      EXPECT_TRUE(value("KEEP").defined) << input;
    }
    status = STATUS_GOOD;
    // The full script must succeed, which shows that the escapes above came from the missing lines
    // and not from a wrong answer in the script.
    run(script.input, script.command);
    EXPECT_EQ(status, STATUS_GOOD) << script.input;
  }
}

}  // namespace
}  // namespace talvo::test::variable_commands_test
