/*
 * Feeds typed lines, macro files and a scripted window to TVO_QUESTION, TVO_MESSAGE and TVO_SLEEP,
 * and checks what they print, record and define. A question first reads its definition (type,
 * prompt, switches, default, range, help text, variable name) and then asks for the answer, at the
 * console or in the window. Under an input macro the definition comes from the file but the answer
 * still comes from the user. The result lands in a program variable, which the tests read back
 * with value(). Tests that compare a recorded file close it first.
 */
#include "macro/question_message_sleep.h"

#include <chrono>
#include <string>
#include <vector>

#include "commands_fixture.h"
#include "dialogue/console/line_input.h"
#include "support/file_text.h"
#include "support/shortest_run.h"

namespace talvo::test::question_message_sleep_test {
namespace {

// The definition of an integer question with a default of 5 and the range
// 1 to 10, asked at the console, into #N.
const std::string kIntegerDefinition =
    "INTEGER\nEnter a number\nNO\nYES\n5\nYES\n1\n10\nhelp one\n\\\\\n#N\n";

// Compared character by character with the output, so the leading blank line, the indents and the
// two rows of 67 marks all count.
const std::string kBanner =
    " \nNOTE: " + std::string(67, '!') + "\n              INTERACTIVE INPUT REQUIRED FOR THE MACRO\n      " +
    std::string(67, '!') + "\n";

class Question : public CommandRun {
 protected:
  IMAGE_RECORD data;
  // The returned callable holds a pointer to the fixture and passes the same data record on each
  // call, so it must not outlive the test.
  std::function<void(int32_t&)> question() {
    return [this](int32_t& st) { TVO_QUESTION(data, st); };
  }
};

TEST_F(Question, ConsoleQuestionRefusesValuesOutsideItsRangeAndOffersItsDefault) {
  // 11 lies above the upper limit of 10, so it is refused, the help line is shown and the prompt
  // comes again. The blank line then takes the default, 5.
  const std::string out = run(kIntegerDefinition + "11\n\n", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "INFO: Enter help text or user escape (\\\\) to exit\n"));
  EXPECT_TRUE(contains(out, kBanner));
  EXPECT_TRUE(contains(out, "Enter a number (Range: 1 to 10) [5]:Enter valid integer value\nhelp one\n"
                            "Enter a number (Range: 1 to 10) [5]:"))
      << out;
  EXPECT_EQ(value("#N").type, 'i');
  EXPECT_EQ(value("#N").i, 5);
}

TEST_F(Question, TypesOfAnswerTable) {
  struct Case {
    std::string input;
    std::string name;
    char type;
    std::string shown;  // the value as text
  };
  // A REAL definition has a range switch after the default switch, while the logical and text
  // types go straight on to the help. Rows that end in a blank line take the default: YES makes #L
  // true and #F becomes in.dat.
  const Case cases[] = {
      {"REAL\nR?\nNO\nNO\nNO\nh\n\\\\\n#R\n2.5\n", "#R", 'r', "2.5"},
      {"LOGICAL\nL?\nNO\nYES\nYES\nh\n\\\\\n#L\n\n", "#L", 'l', "T"},
      {"CHARACTER\nS?\nNO\nNO\nh\n\\\\\n#S\nSome Text\n", "#S", 's', "Some Text"},
      {"INPUT FILE\nF?\nNO\nYES\nin.dat\nh\n\\\\\n#F\n\n", "#F", 's', "in.dat"},
      // A text question without help lines, answered with nothing.
      {"OUTPUT\nO?\nNO\nNO\n\\\\\n#O\n\n", "#O", 's', ""},
  };
  for (const Case& c : cases) {
    // The status belongs to the fixture and carries over, so each row starts from a good one.
    status = STATUS_GOOD;
    run(c.input, question());
    ASSERT_EQ(status, STATUS_GOOD) << c.input;
    const Value v = value(c.name);
    EXPECT_EQ(v.type, c.type) << c.input;
    // Real and logical rows are checked against fixed values, not against the shown column.
    // Another row of either type with a different answer needs this branch changed too. 2.5 has an
    // exact binary form, so plain equality holds.
    if (c.type == 'r') {
      EXPECT_EQ(v.r, 2.5f);
    } else if (c.type == 'l') {
      EXPECT_TRUE(v.l);
    } else {
      EXPECT_EQ(v.s, c.shown) << c.input;
    }
  }
}

TEST_F(Question, UnderAnInputMacroTheUserAnswersAndTheMacroGoesOn) {
  open_macro("question.mac", "%!*\\ BEGINNING OF IO MACRO FILE\n" + kIntegerDefinition + "after\n");
  {
    std::string name = "recorded.mac";
    ConsoleCapture quiet;
    IO_OPEN_OUTMACRO(false, false, name, status);
  }
  // The console holds the answer alone; every line of the definition comes from question.mac.
  const std::string out = run("8\n", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(value("#N").i, 8);
  EXPECT_TRUE(io_state().INPUT_MACRO);
  EXPECT_TRUE(io_state().RECORDING);
  // The answer typed by the user is not recorded; the definition is.
  {
    ConsoleCapture quiet;
    IO_CLOSE_OUTMACRO(status);
  }
  const std::string recorded = read_file("recorded.mac");
  EXPECT_FALSE(contains(recorded, "\n8\n"));
  EXPECT_TRUE(contains(recorded, "%!*\\ Help text (up to 100 lines)\nhelp one\n\\\\\n%!*\\ Program variable\n#N\n"));
  // The macro goes on with its next line.
  int length = 0;
  std::string text;
  ConsoleCapture quiet;
  IO_INPUT_LINE(false, 1, {"NEXT:"}, length, text, status);
  EXPECT_EQ(text, "after");
}

TEST_F(Question, ARecordedQuestionReplaysFromItsMacro) {
  std::string name = "asked.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_OUTMACRO(false, false, name, status);
  }
  // The question takes its definition and the 7. STOP MACRO stays in the input for the read below.
  run(kIntegerDefinition + "7\nSTOP MACRO\n", question());
  ASSERT_EQ(value("#N").i, 7);
  {
    // The command that stops the recording is read and then stepped over.
    ConsoleCapture quiet;
    int length = 0;
    std::string text;
    // Closing takes back the last recorded line. This read makes STOP MACRO that line, so the
    // lines of the question stay whole in the file.
    IO_INPUT_LINE(false, 1, {"COMMAND:"}, length, text, status);
    IO_CLOSE_OUTMACRO(status);
  }
  // The 7 is missing from the file because answers are not recorded, and the typed INTEGER is
  // written out as INTEGER VALUE.
  EXPECT_EQ(read_file(name),
            "%!*\\ BEGINNING OF IO MACRO FILE\n%!*\\\n%!*\\ This is a comment line\n%!*\\\n"
            "%!*\\\n%!*\\ Definition of interactive input of a value\n%!*\\ Data value type\nINTEGER VALUE\n"
            "%!*\\ User prompt\nEnter a number\n%!*\\ Give default\nNO\nYES\n%!*\\ Default value\n5\nYES\n"
            "%!*\\ Range limits\n1\n10\n%!*\\ Help text (up to 100 lines)\nhelp one\n\\\\\n"
            "%!*\\ Program variable\n#N\n%!*\\\n%!*\\ End of Definition\n%!*\\\n"
            "%!*\\ END OF IO MACRO FILE\n");

  // Drops what the recording left in the command state, so the prompt and default seen in the
  // replay come from the file.
  macro_command_state_reset_for_tests();
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  // Only the answer is typed; the definition is replayed, so 3 is taken as the reply to the
  // prompt.
  const std::string out = run("3\n", question());
  EXPECT_TRUE(contains(out, kBanner));
  EXPECT_TRUE(contains(out, "Enter a number (Range: 1 to 10) [5]:"));
  EXPECT_EQ(value("#N").i, 3);
  EXPECT_TRUE(io_state().INPUT_MACRO);
}

TEST_F(Question, EscapingEndsTheMacroAndTheSequenceButStillDefinesTheDefault) {
  open_macro("question.mac", "%!*\\ BEGINNING OF IO MACRO FILE\n" + kIntegerDefinition + "after\n");
  // Set by hand, as no sequence is running, to show that an escape ends the sequence along with
  // the macro.
  io_state().SEQUENCE_MODE = true;
  // With no input left, the prompt for the answer escapes. The command deals with that itself and
  // returns a good status.
  const std::string out = run("", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "STATUS: The \"status\" value is set to the user escape value"));
  EXPECT_TRUE(contains(out, " \nNOTE: Macro terminated by user request.\n \n"));
  EXPECT_TRUE(contains(out, " \nNOTE: Sequence terminated by user request.\n \n"));
  EXPECT_FALSE(io_state().INPUT_MACRO);
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
  EXPECT_FALSE(unit_is_open(INPUT_MACRO_UNIT));
  EXPECT_EQ(value("#N").i, 5);
}

TEST_F(Question, AHelpTextOfAHundredLinesEndsWithoutTheEscape) {
  std::string help;
  for (int i = 1; i <= 100; ++i) help += "help " + std::to_string(i) + "\n";
  // No escape line follows the hundredth help line. If the command still waited for one, #S would
  // be taken as help and not as the variable name.
  run("CHARACTER\nP\nNO\nNO\n" + help + "#S\nanswer\n", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(macro_command_state().question_help.size(), 100u);
  EXPECT_EQ(macro_command_state().question_help.back(), "help 100");
  EXPECT_EQ(value("#S").s, "answer");
}

TEST_F(Question, AnEscapeInTheDefinitionEndsTheCommand) {
  // The escape comes at the prompt text, before any variable has been named. It is passed on to
  // the caller and nothing is defined, unlike an escape at the answer, which gives a good status
  // and still stores the default.
  run("INTEGER\n\\\\\n", question());
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(variable_count(), 0);
}

TEST_F(Question, GraphicalQuestionsGoToTheWindow) {
  ScriptedGraphics window;
  set_macro_graphics(&window);
  // One integer is queued, so the first question is answered and the second, further down, is
  // escaped.
  window.integers = {9};
  run("INTEGER\nHow many\nYES\nNO\nNO\nh\n\\\\\n#N\n", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(value("#N").i, 9);
  ASSERT_EQ(window.prompts.size(), 1u);
  EXPECT_EQ(window.prompts[0], std::vector<std::string>{"CONTINUING MACRO"});

  // An escaped window question clears the window and says so.
  window.calls.clear();
  window.prompts.clear();
  run("INTEGER\nHow many\nYES\nNO\nNO\nh\n\\\\\n#M\n", question());
  EXPECT_EQ(status, STATUS_GOOD);
  // The definition of #M gives no default, yet the window offers 9, the answer to the question
  // before it. That offered value is also what the escape stores in #M.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"GS_INPI How many [9]", "PG_CLEAR", "GS_FPROMPT 1", "GS_UPDATE"}));
  EXPECT_EQ(window.prompts[0], std::vector<std::string>{"MACRO ABORTED"});
  EXPECT_EQ(value("#M").i, 9);

  // A cancelled file selection counts as an escape.
  window.calls.clear();
  // No file is queued, so the selection is cancelled and #F receives its default, out.dat.
  run("OUTPUT FILE\nSave as\nYES\nYES\nout.dat\nh\n\\\\\n#F\n", question());
  EXPECT_EQ(window.calls.front(), "GS_FILESELECTION Save as/3 [out.dat]");
  EXPECT_EQ(value("#F").s, "out.dat");
  EXPECT_EQ(window.prompts.back(), std::vector<std::string>{"MACRO ABORTED"});
}

TEST_F(Question, ACoordinateDefinesTwoRealsAndIsMarked) {
  ScriptedGraphics window;
  set_macro_graphics(&window);
  window.points = {{3.5f, 4.5f}};
  // The two blank lines answer the questions for the variable names and so take the default names,
  // #VALUE and #Y1.
  run("GRAPHICAL\nClick the peak\nh\n\\\\\n\n\n", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(value("#VALUE").r, 3.5f);
  EXPECT_EQ(value("#Y1").r, 4.5f);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"GS_INPS_FCOORDINATES Click the peak 1 1",
                                                    "GS_MARK 3.500000 4.500000 1.000000", "GS_UPDATE", "GS_FPROMPT 1",
                                                    "GS_UPDATE"}));
}

TEST_F(Question, AnEscapedCoordinateDefinesNothingAndLeavesTheMacroRunning) {
  ScriptedGraphics window;
  set_macro_graphics(&window);
  // One queued entry that holds no point stands for an escaped click.
  window.points = {{}};
  open_macro("click.mac", "%!*\\ BEGINNING OF IO MACRO FILE\nGRAPHICAL\nClick\nh\n\\\\\n#X\n#Y\nafter\n");
  const std::string out = run("", question());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(value("#X").defined);
  EXPECT_FALSE(value("#Y").defined);
  // An escaped coordinate lets the macro go on, whereas an escape at a typed value ends it.
  EXPECT_TRUE(io_state().INPUT_MACRO);
  EXPECT_FALSE(contains(out, "NOTE: Macro terminated"));
}

TEST_F(Question, WithoutAWindowTheGraphicalQuestionIsTyped) {
  // The first switch asks for a question in the window, but none is registered, so the prompt goes
  // to the console and 7 is read there.
  const std::string out = run("INTEGER\nHow many\nYES\nYES\n4\nNO\nh\n\\\\\n#N\n7\n", question());
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_TRUE(contains(out, "How many")) << out;
  EXPECT_EQ(value("#N").i, 7);
}

class Message : public CommandRun {};

TEST_F(Message, LinesGoToThePromptAreaAndTheRecordedMacro) {
  ScriptedGraphics window;
  set_macro_graphics(&window);
  std::string name = "message.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_OUTMACRO(false, false, name, status);
  }
  // The escape line ends the text and is not part of the message, but it is recorded, so a replay
  // stops at the same place.
  const std::string out = run("line one\nline two\n\\\\\n", TVO_MESSAGE);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(contains(out, "INFO: Enter message text or user escape (\\\\) to exit\n"));
  ASSERT_EQ(window.prompts.size(), 1u);
  EXPECT_EQ(window.prompts[0], (std::vector<std::string>{"line one", "line two"}));
  EXPECT_EQ(window.calls.back(), "GS_UPDATE");
  // Closes the file directly and clears the flag by hand. IO_CLOSE_OUTMACRO would take back the
  // last line and add an end line, which the text expected below does not have.
  unit_close(RECORD_MACRO_UNIT);
  io_state().RECORDING = false;
  EXPECT_EQ(read_file(name),
            "%!*\\ BEGINNING OF IO MACRO FILE\n%!*\\\n%!*\\ This is a comment line\n%!*\\\n"
            "%!*\\\n%!*\\ Message text (up to 100 lines)\nline one\nline two\n\\\\\n%!*\\\n"
            "%!*\\ End of message text\n%!*\\\n");

  // No lines at all: an empty prompt area.
  run("\\\\\n", TVO_MESSAGE);
  EXPECT_TRUE(window.prompts.back().empty());
}

TEST_F(Message, AHundredLinesEndTheMessage) {
  ScriptedGraphics window;
  set_macro_graphics(&window);
  std::string lines;
  // One line more than a message can hold: m1 to m100 fill it, and m101 must be left for the next
  // read.
  for (int i = 1; i <= 101; ++i) lines += "m" + std::to_string(i) + "\n";
  run(lines, TVO_MESSAGE);
  EXPECT_EQ(window.prompts.back().size(), 100u);
  int length = 0;
  std::string text;
  ConsoleCapture quiet;
  IO_INPUT_LINE(false, 1, {"NEXT:"}, length, text, status);
  EXPECT_EQ(text, "m101");
}

class Sleep : public CommandRun {};

TEST_F(Sleep, PausesForTheAnswerInItsRange) {
  // Returns the elapsed seconds. The steady clock does not jump when the system time is set.
  auto timed = [&](const std::string& input, std::string& out) {
    const auto start = std::chrono::steady_clock::now();
    out = run(input, TVO_SLEEP);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::string out;
  // No pause for a zero answer, each time from the starting default.
  const float start = macro_command_state().sleep_seconds;
  const auto zero = [&] {
    // An answer becomes the next default, so without this a second run would offer 0 and the check
    // for [1.000000] would fail. The bound of 500 ms lies below that default of one second, so
    // taking the default by mistake would show.
    macro_command_state().sleep_seconds = start;
    out = run("0\n", TVO_SLEEP);
  };
  EXPECT_LT(shortest_run(zero, std::chrono::milliseconds(500)), std::chrono::milliseconds(500));
  EXPECT_TRUE(contains(out, "LENGTH OF PAUSE (seconds) (Range: 0.0 to 1000.000)\n [1.000000]:")) << out;
  // 1000.5 is over the limit and is refused; 0.05 is then accepted. Only a lower bound is checked,
  // since a busy machine may sleep longer.
  EXPECT_GE(timed("1000.5\n0.05\n", out), 0.05);
  EXPECT_TRUE(contains(out, "Enter a value within the given range"));
  EXPECT_EQ(macro_command_state().sleep_seconds, 0.05f);
}

// The end of the input at any point of a command ends the command: a prompt
// escapes and nothing waits for ever.
TEST_F(Question, EndOfInputAtEveryLineEndsEachCommand) {
  const std::string scripts[] = {kIntegerDefinition + "3\n", "GRAPHICAL\nClick\nh\n\\\\\n#X\n#Y\n",
                                 "CHARACTER\nP\nYES\nNO\nh\n\\\\\n#S\ntext\n"};
  for (const std::string& script : scripts) {
    const std::vector<std::string> lines = split_lines(script);
    // Runs the script cut after each line, from no input at all up to the whole of it, so each
    // read in the command meets the end of the input once.
    for (std::size_t n = 0; n <= lines.size(); ++n) {
      std::string input;
      for (std::size_t i = 0; i < n; ++i) input += lines[i] + "\n";
      status = STATUS_GOOD;
      run(input, question());
      // Both results are right: an escape inside the definition is passed on, and one at the
      // answer ends with a good status.
      EXPECT_TRUE(status == STATUS_GOOD || status == STATUS_USER_ESCAPE) << input;
    }
  }
  for (const std::string& input : {std::string(), std::string("one\n")}) {
    status = STATUS_GOOD;
    run(input, TVO_MESSAGE);
    EXPECT_EQ(status, STATUS_GOOD);
  }
  status = STATUS_GOOD;
  // With no answer to read, TVO_SLEEP passes the escape on to its caller.
  run("", TVO_SLEEP);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
}

}  // namespace
}  // namespace talvo::test::question_message_sleep_test
