/*
 * Tests the command that repeats a macro with a changing counter. A test feeds prepared answers
 * for the loop, the macro name and the variables, then checks the console text, the variables and
 * the shared io state. The first call asks the questions and, at the keyboard, opens the macro for
 * pass one. Later passes depend on order: the macro must be closed before the command is issued
 * again, which either sets up the next pass or ends the sequence. Both the loop values and the
 * macro name live on between calls, so a test continues with the same name variable.
 */
#include "macro/sequence_command.h"

#include <string>
#include <vector>

#include "commands_fixture.h"
#include "dialogue/console/line_input.h"
#include "dialogue/console/menus.h"
#include "dialogue/status.h"
#include "dialogue/console/messages.h"
#include "macro/variable_commands.h"

namespace talvo::test::sequence_command_test {
namespace {

// Line that a file has to start with to be taken as a macro. Tests put it in front of the macro
// bodies they write, since a file such as plain.txt, which lacks it, is refused.
const std::string kHeader = "%!*\\ BEGINNING OF IO MACRO FILE\n";

// Fixture for the sequence tests. It adds a minimal macro to the base fixture, so that tests about
// counters and variables need no file of their own, and it offers two ways to run the command:
// once through sequence(), or to the end through passes().
class Sequence : public CommandRun {
 protected:
  void SetUp() override {
    CommandRun::SetUp();
    // The body is one line that the tests never execute; it only has to follow a valid header so
    // that the file can be opened.
    write_file("pass.mac", kHeader + "anything\n");
  }
  // Passed to every call of the command and changed by it: after the questions it holds the
  // accepted file name, with variables already replaced by their text. Later passes are started
  // with this same member.
  std::string macro_name = "talvo.mac";
  // Wraps the command in the one-argument form that run() takes. The lambda captures the fixture,
  // so the name chosen in the first call is still there for the next ones.
  std::function<void(int32_t&)> sequence() {
    return [this](int32_t& st) { TVO_SEQUENCE(macro_name, st); };
  }
  // Runs the passes that follow the first call: the macro of each pass is
  // taken as done, as when it ends at the keyboard prompt. The counter of
  // every pass that ran.
  std::vector<int32_t> passes(std::string& output) {
    // Expects that the first call has already been made and has switched SEQUENCE_MODE on;
    // otherwise the loop body is never entered and the result is empty.
    std::vector<int32_t> counts;
    ConsoleCapture out;
    // The guard stops a sequence that never ends after 50 turns, so a broken loop end shows as a
    // wrong list of counters instead of a hanging test.
    for (int guard = 0; guard < 50 && io_state().SEQUENCE_MODE; ++guard) {
      // The counter has to be read before the two calls below, because the second one already
      // moves it on to the next pass. It is recorded only while a macro is open, so a turn without
      // a running pass adds nothing.
      if (io_state().INPUT_MACRO) counts.push_back(value("##COUNT").i);
      IO_CLOSE_INMACRO(status);
      TVO_SEQUENCE(macro_name, status);
    }
    // The text is fetched while the capture is still alive. It holds the messages of the second
    // and later calls, including the one that ends the sequence, but not those of the first call.
    output = out.text();
    return counts;
  }
};

// Start, end and step, the macro and no variables.
std::string loop_answers(const std::string& start, const std::string& end, const std::string& step) {
  // One answer per line, in the order the command asks. Callers append the macro name and the
  // number of variables themselves.
  return start + "\n" + end + "\n" + step + "\n";
}

TEST_F(Sequence, LoopValuesTable) {
  struct Case {
    std::string loop;
    std::vector<int32_t> counts;
  };
  // The end value belongs to the loop when a step lands on it: 1 to 10 by 3 gives 1, 4, 7, 10, and
  // the next value, 13, is past the end. Negative steps count down to the end in the same way.
  const Case cases[] = {
      {loop_answers("1", "10", "3"), {1, 4, 7, 10}},
      {loop_answers("10", "1", "-1"), {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {loop_answers("-2", "2", "2"), {-2, 0, 2}},
      // A step of 0 with equal ends runs one pass.
      {loop_answers("5", "5", "0"), {5}},
  };
  for (const Case& c : cases) {
    // The status is shared by all cases, so it is set back before each one; a failure would
    // otherwise carry over into the next case.
    status = STATUS_GOOD;
    run(c.loop + "pass.mac\n0\n", sequence());
    ASSERT_EQ(status, STATUS_GOOD) << c.loop;
    std::string output;
    EXPECT_EQ(passes(output), c.counts) << c.loop;
    EXPECT_TRUE(contains(output, "INFO: *** END OF SEQUENCE ***\n \n"));
    EXPECT_FALSE(io_state().SEQUENCE_MODE);
  }
}

TEST_F(Sequence, AnEndlessLoopIsRefusedAndAskedAgain) {
  // Counting from 1 by -1 can never reach 10, so the first three answers are refused together. All
  // three questions are then asked again, which is why a complete second set follows, and the
  // counter of the first pass is 1 from that set.
  const std::string out = run(loop_answers("1", "10", "-1") + loop_answers("1", "2", "1") + "pass.mac\n0\n", sequence());
  EXPECT_TRUE(contains(out, "WARNING: The entered values do not define a valid finite loop, please\n"
                            "         re-enter valid parameter values\n"
                            "         (You can enter user escape (\\\\) to exit this command.)\n"));
  EXPECT_TRUE(io_state().SEQUENCE_MODE);
  EXPECT_EQ(value("##COUNT").i, 1);
}

TEST_F(Sequence, TheMacroFileMustExistAndBeginWithAMacroHeader) {
  write_file("plain.txt", "not a macro\n");
  write_file("old.mac", "%!*\\ BEGINNING OF NUVA_IO MACRO FILE   \nx\n");
  write_file("empty.mac", "");
  // The four names are tried in turn at the same question: one that cannot be opened, two that
  // open but lack the header, and one that is accepted. The header of old.mac has a different word
  // before IO and trailing blanks, so the check must allow both.
  const std::string out =
      run(loop_answers("1", "1", "1") + "missing.mac\nplain.txt\nempty.mac\nold.mac\n0\n", sequence());
  EXPECT_TRUE(contains(out, "WARNING: The entered file could not be opened (probably it doesn't exist)\n"
                            "         (You can enter user escape (\\\\) to exit this command.)\n"));
  EXPECT_TRUE(contains(out, "WARNING: The entered file is not a valid macro file\n"
                            "         (You can enter user escape (\\\\) to exit this command.)\n"));
  EXPECT_EQ(macro_name, "old.mac");
  EXPECT_TRUE(io_state().INPUT_MACRO);
  EXPECT_TRUE(contains(out, "Running macro file: old.mac"));
  // An empty file is refused as not a macro; reading it to its end is no error.
  EXPECT_EQ(trim_blanks(io_error_position()), "");
}

TEST_F(Sequence, TheMacroNameIsTranslated) {
  define_text("#M", "pass.mac");
  // The answer is the name of a variable, and the command hands back the text it stands for. Later
  // passes therefore open pass.mac without looking at #M again.
  run(loop_answers("1", "1", "1") + "#M\n0\n", sequence());
  EXPECT_EQ(macro_name, "pass.mac");
  EXPECT_TRUE(io_state().INPUT_MACRO);
}

TEST_F(Sequence, RefusedWhileRecording) {
  std::string name = "rec.mac";
  {
    // The inner scope ends this capture before run() starts, so that the exact comparison below
    // sees only what the command itself prints.
    ConsoleCapture quiet;
    IO_OPEN_OUTMACRO(false, false, name, status);
  }
  // No input is given: the refusal has to come before the first question, or the text of a prompt
  // would break the exact comparison.
  const std::string out = run("", sequence());
  EXPECT_EQ(out,
            "WARNING: The \"SEQUENCE\" command cannot be used within a macro. (It is\n"
            "         used to repeately run a defined macro.)\n");
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
}

TEST_F(Sequence, VariablesAreRebuiltForEveryPass) {
  // #IN: lys1_ + three digits + .pmi; #OUT: counted down by arithmetic;
  // #K: a real.
  const std::string answers = loop_answers("1", "3", "1") + "pass.mac\n3\n" +
                              "#IN\nSTRING\nlys1_\nYES\n3\nNO\n.pmi\n" +
                              "#OUT\nSTRING\n\n\n\nYES\n-1.0\n21.0\n.cor\n" +
                              "#K\nREAL\nYES\n0.5\n0.25\n";
  // The answers to each text variable are base, fixed width, number of characters, arithmetic and
  // extension. The three empty lines for #OUT accept the base, the fixed width and the 3
  // characters offered from #IN. With multiplier -1.0 and constant 21.0, counter 1 gives -1 * 1 +
  // 21 = 20, hence lys1_020.cor. #K gives 0.5 * 1 + 0.25 = 0.75 and then grows by 0.5 with each
  // pass.
  const std::string out = run(answers, sequence());
  ASSERT_EQ(status, STATUS_GOOD);
  // The second variable offered the first one's base and width.
  EXPECT_TRUE(contains(out, "VARIABLE VALUE BASE [lys1_]:"));
  EXPECT_TRUE(contains(out, "NUMBER OF CHARACTERS IN VARIABLE PART (Range: 0 to 20) [3]:"));
  EXPECT_TRUE(contains(out, " \nINFO: Sequence counter value =        1\n"));
  std::vector<std::string> ins, outs;
  std::vector<float> ks;
  // Same order as in passes(): read the values of the open pass, close its macro, then issue the
  // command again. It is written out here because three variables are collected instead of the
  // counter.
  for (int guard = 0; guard < 10 && io_state().SEQUENCE_MODE; ++guard) {
    if (io_state().INPUT_MACRO) {
      ins.push_back(value("#IN").s);
      outs.push_back(value("#OUT").s);
      ks.push_back(value("#K").r);
    }
    ConsoleCapture quiet;
    IO_CLOSE_INMACRO(status);
    TVO_SEQUENCE(macro_name, status);
  }
  EXPECT_EQ(ins, (std::vector<std::string>{"lys1_001.pmi", "lys1_002.pmi", "lys1_003.pmi"}));
  EXPECT_EQ(outs, (std::vector<std::string>{"lys1_020.cor", "lys1_019.cor", "lys1_018.cor"}));
  EXPECT_EQ(ks, (std::vector<float>{0.75f, 1.25f, 1.75f}));
}

TEST_F(Sequence, ValuesOfOneVariable) {
  // Only base and extension are set. The first result shows what the remaining fields start with:
  // a fixed width of 3, so that 7 becomes 007.
  SequenceVariable v;
  v.base = "lys1_";
  v.extension = ".pmi";
  std::string text;
  ASSERT_TRUE(sequence_text_value(v, 7, text));
  EXPECT_EQ(text, "lys1_007.pmi");
  v.fixed = false;
  ASSERT_TRUE(sequence_text_value(v, 7, text));
  EXPECT_EQ(text, "lys1_7.pmi");
  v.fixed = true;
  // A fixed width of 0 leaves the number out altogether and still counts as success.
  v.num_chars = 0;
  ASSERT_TRUE(sequence_text_value(v, 7, text));
  EXPECT_EQ(text, "lys1_.pmi");
  v.num_chars = 3;
  // 1000 needs four digits and does not fit a width of 3. The function reports this by returning
  // false instead of cutting the number.
  EXPECT_FALSE(sequence_text_value(v, 1000, text));
  // A blank base adds nothing, not even the blank, so the text begins with the number.
  v.base = " ";
  ASSERT_TRUE(sequence_text_value(v, 12, text));
  EXPECT_EQ(text, "012.pmi");

  struct Case {
    float multiplier, constant;
    int32_t count;
    int32_t n;
  };
  // The integer is multiplier * count + constant, rounded to the nearest with halves going away
  // from zero: 0.5 * 5 = 2.5 gives 3, and -2.5 gives -3. The last row yields 1.0e31, far beyond an
  // int32_t, and must stop at its largest value.
  const Case cases[] = {{-1.0f, 21.0f, 1, 20}, {-1.0f, 21.0f, 20, 1}, {0.5f, 0.0f, 5, 3},
                        {-0.5f, 0.0f, 5, -3},  {1.0f, 0.0f, 7, 7},    {1.0e30f, 0.0f, 10, 2147483647}};
  for (const Case& c : cases) {
    SequenceVariable a;
    a.arithmetic = true;
    a.multiplier = c.multiplier;
    a.constant = c.constant;
    int32_t n = 0;
    float r = 0.0f;
    sequence_number_values(a, c.count, n, r);
    EXPECT_EQ(n, c.n) << c.multiplier << " " << c.count;
  }
}

TEST_F(Sequence, AValueThatCannotBeBuiltStopsTheSequenceBeforeTheMacroRuns) {
  // Three digits are enough for the first pass, 999, but not for the second, 1000. The failure
  // therefore appears only when the command is issued again, after a pass that worked.
  run(loop_answers("999", "1000", "1") + "pass.mac\n1\n#IN\nSTRING\nf\nYES\n3\nNO\n.x\n", sequence());
  EXPECT_EQ(value("#IN").s, "f999.x");
  std::string out;
  {
    ConsoleCapture capture;
    IO_CLOSE_INMACRO(status);
    TVO_SEQUENCE(macro_name, status);
    out = capture.text();
  }
  EXPECT_TRUE(contains(out, "WARNING: The variable value could not be constructed properly\n"));
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
  EXPECT_FALSE(io_state().INPUT_MACRO);
  // The counter is already at its new value although the pass never starts: it is set before the
  // text that fails is built.
  EXPECT_EQ(value("##COUNT").i, 1000);
}

TEST_F(Sequence, BlankWordsAndNoVariables) {
  // The word ##BLANK is how an answer says "blank" where an empty line would accept the default.
  // With base and extension blank and no fixed width, only the counter is left, so 4 gives the
  // text 4.
  run(loop_answers("4", "4", "1") + "pass.mac\n1\n#V\nSTRING\n##BLANK\nNO\nNO\n##BLANK\n", sequence());
  EXPECT_EQ(value("#V").s, "4");

  // No variables: only ##COUNT is defined.
  ConsoleCapture quiet;
  // The loop from 4 to 4 has a single pass, so this call ends the sequence. Only then does the
  // next call ask its questions again.
  IO_CLOSE_INMACRO(status);
  TVO_SEQUENCE(macro_name, status);
  int32_t st = STATUS_GOOD;
  int code = 0;
  // Both variables left by the first sequence are removed, so that the count of 1 below shows what
  // the second sequence defines by itself.
  IO_UNSET_VARIABLE("#V", code, st);
  IO_UNSET_VARIABLE("##COUNT", code, st);
  set_input(loop_answers("1", "1", "1") + "pass.mac\n0\n");
  TVO_SEQUENCE(macro_name, status);
  EXPECT_EQ(variable_count(), 1);
  EXPECT_EQ(value("##COUNT").i, 1);
}

TEST_F(Sequence, ALogicalVariableTakesTheLowestBitOfItsNumber) {
  // Counter 1 has its lowest bit set and gives true; counter 2 has it clear and gives false. The
  // answer NO turns arithmetic off, so the counter is used unchanged.
  run(loop_answers("1", "2", "1") + "pass.mac\n1\n#ODD\nLOGICAL\nNO\n", sequence());
  EXPECT_TRUE(value("#ODD").l);
  ConsoleCapture quiet;
  IO_CLOSE_INMACRO(status);
  TVO_SEQUENCE(macro_name, status);
  EXPECT_FALSE(value("#ODD").l);
}

TEST_F(Sequence, StartedInsideAMacroTheFirstPassWaitsForThatMacroToEnd) {
  // The outer macro holds the answers to the questions, and run() gets no input of its own. One
  // more line follows the answers, to show where reading goes on afterwards.
  open_macro("outer.mac", kHeader + loop_answers("1", "2", "1") + "pass.mac\n0\nrest of outer\n");
  run("", sequence());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(io_state().SEQUENCE_MODE);
  // The sequence is set up but no pass has begun, so the counter variable does not exist yet.
  EXPECT_FALSE(value("##COUNT").defined);
  // The outer macro still runs: its next line is read.
  int length = 0;
  std::string text;
  {
    ConsoleCapture quiet;
    IO_INPUT_LINE(false, 1, {"NEXT:"}, length, text, status);
  }
  EXPECT_EQ(text, "rest of outer");
  // The outer macro ends: the interpreter issues the command again.
  {
    ConsoleCapture quiet;
    IO_CLOSE_INMACRO(status);
    TVO_SEQUENCE(macro_name, status);
  }
  std::string output;
  EXPECT_EQ(passes(output), (std::vector<int32_t>{1, 2}));
}

TEST_F(Sequence, DataTypeMenuTable) {
  struct Case {
    char type_in;
    std::string answer;
    std::string shown_default;
    char type_out;
  };
  // An empty answer accepts the type shown. Lower case and shortened words are understood. An
  // undeclared type 'u' is offered as a character string and comes back as 's'; the unknown letter
  // 'x' also comes back as 's', but is shown with a different label.
  const Case cases[] = {
      {'i', "\n", "[INTEGER VALUE]", 'i'},  {'l', "\n", "[LOGICAL (BOOLEAN) VALUE]", 'l'},
      {'r', "\n", "[FLOATING POINT (REAL) VALUE]", 'r'}, {'u', "\n", "[CHARACTER STRING VALUE]", 's'},
      {'i', "bool\n", "[INTEGER VALUE]", 'l'},  {'s', "REAL\n", "[CHARACTER STRING VALUE]", 'r'},
      {'s', "st\n", "[CHARACTER STRING VALUE]", 's'}, {'x', "\n", "[STRING VALUE]", 's'},
  };
  for (const Case& c : cases) {
    char type = c.type_in;
    status = STATUS_GOOD;
    // The type is both input and output: it selects the default shown and is then overwritten with
    // the answer.
    const std::string out = run(c.answer, [&](int32_t& st) { TVO_INP_DATATYPE(true, type, st); });
    EXPECT_TRUE(contains(out, "ENTER DATA TYPE OF VARIABLE " + c.shown_default + ":")) << out;
    EXPECT_EQ(type, c.type_out) << c.answer;
  }
}

TEST_F(Sequence, EndOfInputAtEveryLineEndsTheQuestions) {
  // The script includes a refused loop and a file that does not exist, so the input also runs out
  // at questions that are being asked for the second time.
  const std::string script = loop_answers("1", "10", "-1") + loop_answers("1", "2", "1") + "missing.mac\npass.mac\n2\n" +
                             "#IN\nSTRING\nb_\nYES\n3\nYES\n2.0\n1.0\n.e\n#N\nINTEGER\nNO\n";
  const std::vector<std::string> lines = split_lines(script);
  // Each turn gives only the first n lines, starting with none, and always stops at least one line
  // short of the whole script.
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string input;
    for (std::size_t i = 0; i < n; ++i) input += lines[i] + "\n";
    status = STATUS_GOOD;
    // If the mode were still on, the command would take the call for the next pass and ask
    // nothing.
    io_state().SEQUENCE_MODE = false;
    run(input, sequence());
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << input;
    EXPECT_FALSE(io_state().SEQUENCE_MODE) << input;
    EXPECT_FALSE(io_state().INPUT_MACRO) << input;
  }
  status = STATUS_GOOD;
  run(script, sequence());
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(io_state().SEQUENCE_MODE);
  // Arithmetic is on for #IN: 2.0 * 1 + 1.0 = 3, written with three digits.
  EXPECT_EQ(value("#IN").s, "b_003.e");
}

// The keyboard interpreter in small: commands read with the command menu,
// and "SEQUENCE" issued again whenever the macro of a pass has ended.
class KeyboardLoop : public Sequence {
 protected:
  // Runs commands until EXIT, a bad status or 100 turns, and returns all that was printed. The
  // command variable serves as the default of the menu as well as its answer, which is why it is
  // preset and changed after a sequence call.
  std::string drive(const std::string& input) {
    set_input(input);
    ConsoleCapture out;
    const std::vector<std::string> words = {"DEFINE VARIABLE", "EXIT", "LIST VARIABLES", "SEQUENCE"};
    std::string command = "LIST VARIABLES";
    for (int guard = 0; guard < 100; ++guard) {
      IO_MENU(true, "Main menu: ENTER COMMAND", 1, {"Enter a command"}, 1, {"Enter a command"}, 4, 4, words, command,
              status);
      // The end of a macro reaches the loop as a menu that got no response. While a sequence is
      // active, this is the signal to issue the command again; the status has to be reset first,
      // or the check below would leave the loop.
      if (status == STATUS_NO_RESPONSE && io_state().SEQUENCE_MODE) {
        IO_STATUS_RESET(status);
        command = "SEQUENCE";
      }
      if (status != STATUS_GOOD) break;
      if (command == "EXIT") break;
      if (command == "SEQUENCE") {
        TVO_SEQUENCE(macro_name, status);
        command = "EXIT";
      } else if (command == "LIST VARIABLES") {
        TVO_LISTVARIABLES(status);
      } else if (command == "DEFINE VARIABLE") {
        IO_VARIABLE(status);
      }
      if (status != STATUS_GOOD) break;
    }
    return out.text();
  }
};

TEST_F(KeyboardLoop, ASequenceOfThreePassesRunsItsMacroThreeTimes) {
  // The macro of a pass defines a variable from the file name of the pass
  // and lists the variables.
  write_file("show.mac", kHeader + "DEFINE VARIABLE\n#SEEN\nSTRING\n#IN\nLIST VARIABLES\n%!*\\ END OF IO MACRO FILE\n");
  // The passes have counters 2, 4 and 6. In each one the macro answers with #IN, which is replaced
  // by the text of that pass, so #SEEN becomes img_02.tif, then img_04.tif, then img_06.tif.
  const std::string out = drive("SEQUENCE\n" + loop_answers("2", "6", "2") + "show.mac\n1\n" +
                                "#IN\nSTRING\nimg_\nYES\n2\nNO\n.tif\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);  // the input ended at the prompt after the sequence
  EXPECT_FALSE(io_state().SEQUENCE_MODE);
  const std::vector<std::string> counts = {"INFO: Sequence counter value =        2",
                                           "INFO: Sequence counter value =        4",
                                           "INFO: Sequence counter value =        6"};
  const std::vector<std::string> seen = {"      #SEEN s(10) = img_02.tif", "      #SEEN s(10) = img_04.tif",
                                         "      #SEEN s(10) = img_06.tif"};
  // The search position only moves forward. This proves the order as well as the presence: the
  // counter message, the listed counter and the file name of a pass must all come before those of
  // the next.
  std::size_t at = 0;
  for (int pass = 0; pass < 3; ++pass) {
    at = out.find(counts[static_cast<std::size_t>(pass)], at);
    ASSERT_NE(at, std::string::npos) << pass << "\n" << out;
    at = out.find("      ##COUNT i = " + std::to_string(2 * (pass + 1)) + "\n", at);
    ASSERT_NE(at, std::string::npos) << pass;
    at = out.find(seen[static_cast<std::size_t>(pass)], at);
    ASSERT_NE(at, std::string::npos) << pass;
  }
  EXPECT_NE(out.find("INFO: *** END OF SEQUENCE ***", at), std::string::npos);
  // 8 would be the next counter after 6 and lies past the end, so it must never be announced.
  EXPECT_EQ(out.find("Sequence counter value =        8"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::sequence_command_test
