/*
 * Runs small macro files through the prompt routines and compares the answers, the echoed output
 * and the status that is left. run_macro writes the text to a file and opens it; the statements in
 * it, such as loops, IF blocks and WRITE, take effect later, while answers keeps prompting and the
 * reader looks for its next answer. After the macro ends, prompts go on to the standard input set
 * by set_input, and the end of that input stops the loop. The last tests go the other way and
 * check what is recorded in an output macro and in the log.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/console/line_input.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "macro/macro_files.h"
#include "macro_fixture.h"
#include "support/file_text.h"

namespace talvo::test::macro_run_test {
namespace {

// The helpers build on each other: written calls run_macro and then answers, and keeps only the
// output. Variables and loop state live outside the file, so what one macro defines is still there
// for the next one in the same test.
class MacroFile : public MacroRun {
 protected:
  // Writes the macro and opens it as the input macro.
  void run_macro(const std::string& text, const std::string& path = "test.mac") {
    std::ofstream(path) << text;
    std::string name = path;
    // The capture takes what opening writes, so it does not mix with the output that answers
    // collects. Closing first matters because an opening while a macro runs reports a good status
    // without starting the new file.
    ConsoleCapture quiet;
    // A macro left open by a failed statement is closed before the next run.
    IO_CLOSE_INMACRO(status);
    IO_OPEN_INMACRO(false, name, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  // Reads answers until a read gives a status other than good; the answers,
  // the final status and what was written.
  std::vector<std::string> answers(int32_t& last, std::string& output, const std::string& prompt = "ANSWER:") {
    std::vector<std::string> got;
    ConsoleCapture out;
    // The bound ends the test if reads keep giving no response, since that status alone does not
    // stop the loop.
    for (int guard = 0; guard < 1000; ++guard) {
      // The status is set back for each read, so that an earlier no-response is not passed into
      // the next call.
      last = STATUS_GOOD;
      int length = 0;
      std::string text;
      IO_INPUT_LINE(true, 1, {prompt}, length, text, last);
      // No response means there was nothing to take at this prompt, not that the input is over, so
      // the prompt is simply given again.
      if (last == STATUS_NO_RESPONSE) continue;
      if (last != STATUS_GOOD) break;
      got.push_back(text);
    }
    output = out.text();
    return got;
  }
  std::vector<std::string> answers() {
    int32_t last = 0;
    std::string output;
    return answers(last, output);
  }
  // Gives the lines a macro leaves in the output. These are its messages and WRITE results, but
  // also the echo of plain answers, which is why "next" shows up in some expected lists.
  std::vector<std::string> written(const std::string& macro) {
    run_macro(macro);
    int32_t last = 0;
    std::string output;
    answers(last, output);
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      // Messages follow the prompt written without a line end.
      while (line.rfind("ANSWER:", 0) == 0) line.erase(0, 7);
      // Only truly empty lines are dropped. A line holding one blank stays, and the report on open
      // loops is expected with such lines around it.
      if (!line.empty() && line != "  *** END OF MACRO FILE ***") lines.push_back(line);
    }
    return lines;
  }
};

using Lines = std::vector<std::string>;

TEST_F(MacroFile, AnswersComeFromTheMacroThenTheKeyboard) {
  set_input("typed\n");
  // The comment line and the blank line are passed over, " second " keeps its leading blank but
  // loses the trailing one, and "never" stands behind the end marker and is not read.
  run_macro("first\n%!*\\ This is a comment line\n\n second \n%!*\\ END OF IO MACRO FILE\nnever\n");
  int32_t last = 0;
  std::string output;
  Lines got = answers(last, output);
  EXPECT_EQ(got, (Lines{"first", " second", "typed"}));
  EXPECT_EQ(last, STATUS_USER_ESCAPE);
  // Answers from the macro are echoed behind the prompt, typed ones are not. The third prompt
  // meets the end of the macro and is written again for the keyboard, which accounts for the extra
  // ANSWER: before the last one.
  EXPECT_EQ(output,
            "ANSWER:first\nANSWER: second\nANSWER:  *** END OF MACRO FILE ***\nANSWER:ANSWER:\n");
  EXPECT_FALSE(io_state().INPUT_MACRO);
}

TEST_F(MacroFile, EndOfFileEndsTheMacroLikeItsMarker) {
  run_macro("only\n");
  Lines got = answers();
  EXPECT_EQ(got, (Lines{"only"}));
  EXPECT_FALSE(io_state().INPUT_MACRO);

  // With or without the marker, the keyboard then answers every prompt:
  // nothing typed is lost and no end-of-file status or position is left.
  for (const std::string ending : {"%!*\\ END OF IO MACRO FILE\n", ""}) {
    SCOPED_TRACE(ending.empty() ? "end of file" : "end marker");
    set_input("typed\nnext\n");
    run_macro("only\n" + ending);
    int32_t last = 0;
    std::string output;
    EXPECT_EQ(answers(last, output), (Lines{"only", "typed", "next"}));
    EXPECT_EQ(last, STATUS_USER_ESCAPE);
    EXPECT_EQ(output, "ANSWER:only\nANSWER:  *** END OF MACRO FILE ***\nANSWER:ANSWER:ANSWER:\n");
    EXPECT_EQ(trim_blanks(io_error_position()), "");
  }
}

TEST_F(MacroFile, EndAtAGraphicalMenuOrInSequenceModeGivesNoResponse) {
  // The marker is also accepted with NUVA_IO in its wording.
  run_macro("%!*\\ END OF NUVA_IO MACRO FILE\n");
  int32_t s = STATUS_GOOD;
  ConsoleCapture out;
  IO_READ(1, {"MENU CHOICE (GRAPHICAL INPUT):"}, s);
  // At a graphical menu the read does not go on to the keyboard by itself; the caller gets no
  // response and can ask again in its own way.
  EXPECT_EQ(s, STATUS_NO_RESPONSE);
  EXPECT_TRUE(io_state().LINE_USED_UP);
  out.text();

  run_macro("");
  io_state().SEQUENCE_MODE = true;
  s = STATUS_GOOD;
  ConsoleCapture out2;
  IO_READ(1, {"COMMAND:"}, s);
  EXPECT_EQ(s, STATUS_NO_RESPONSE);
}

TEST_F(MacroFile, DoLoopForms) {
  for (const char* line : {"DO I = 1, 3", "DO I=1,3", "DO I =1, 3", "do I = 1 , 3"}) {
    SCOPED_TRACE(line);
    // The spacing around = and the comma, and the case of DO, make no difference to the loop.
    EXPECT_EQ(written(std::string(line) + "\nWRITE I\nEND DO\n"), (Lines{"1", "2", "3"}));
    int32_t s = STATUS_GOOD;
    // The loop variable outlives its loop, and the later rounds reuse it: it is still variable
    // number 1 after the fourth spelling.
    EXPECT_EQ(IO_VAR_NUMBER("I", s), 1);
  }
  EXPECT_EQ(written("DO I = 5, 1\nWRITE I\nENDDO\nWRITE I\n"), (Lines{"5", "5"}));
  EXPECT_EQ(written("DO I = 10, 1, -3\nWRITE I\nENDDO\n"), (Lines{"10", "7", "4", "1"}));
  // A step of 0 gives a single pass rather than an endless loop.
  EXPECT_EQ(written("DO I = 1, 3, 0\nWRITE I\nENDDO\n"), (Lines{"1"}));
  EXPECT_EQ(written("N = 2\nDO I = N-1, N*2, N\nWRITE I\nENDDO\n"), (Lines{"N = 2", "1", "3"}));
}

TEST_F(MacroFile, NestedLoopsAnswerPromptsInOrder) {
  run_macro("DO I = 1, 2\nDO J = 1, 2\nI\nJ\nEND DO\nEND DO\nlast\n");
  EXPECT_EQ(answers(), (Lines{"1", "1", "1", "2", "2", "1", "2", "2", "last"}));
}

TEST_F(MacroFile, DoStatementErrors) {
  std::string deep;
  // Twenty loops may be open at once. The twenty-first DO fails with its own status and must leave
  // the depth at 20.
  for (int i = 1; i <= 21; ++i) deep += "DO I" + std::to_string(i) + " = 1, 1\n";
  run_macro(deep);
  int32_t last = 0;
  std::string output;
  answers(last, output);
  EXPECT_EQ(last, IO_BASE + 1007);
  EXPECT_EQ(io_state().DO_DEPTH, 20);

  // An END DO without a loop gives the same status as one loop too many. The twenty loops of the
  // macro before must be gone for this to fail, so closing a macro also drops its loops.
  run_macro("END DO\n");
  answers(last, output);
  EXPECT_EQ(last, IO_BASE + 1007);

  // A start value that cannot be read stops the reading with a status, and no loop is opened. A
  // value that is missing altogether, as in the cases below, is only reported, and the macro goes
  // on with its next line.
  run_macro("DO I = x, 3\n");
  answers(last, output);
  EXPECT_EQ(last, IO_BASE + 1013);
  EXPECT_NE(output.find("ERROR: Syntax error; Start value of \"DO\" loop incorrect\n"
                        "       Line number =        1\n"),
            std::string::npos);
  EXPECT_EQ(io_state().DO_DEPTH, 0);

  EXPECT_EQ(written("DO I = 1\nnext\n"),
            (Lines{"ERROR: Syntax error; End value of \"DO\" loop not specified", "       Line number =        1",
                   "next"}));
  EXPECT_EQ(written("DO I =\nnext\n"),
            (Lines{"ERROR: Syntax error; Start value of \"DO\" loop not specified",
                   "       Line number =        1", "next"}));
  // A DO line without "=" is ignored.
  EXPECT_EQ(written("DO THIS\nnext\n"), (Lines{"next"}));
}

TEST_F(MacroFile, OpenLoopsAtTheEndAreReported) {
  Lines out = written("DO I = 1, 2\nDO J = 1, 2\n");
  // Both loops count as open because the file ends before an END DO; the number is written in a
  // field of fixed width.
  EXPECT_EQ(out, (Lines{" ", "ERROR: There are   2 open \"DO\" loops", " "}));
}

TEST_F(MacroFile, IfElseBlocks) {
  EXPECT_EQ(written("IF (1 .EQ. 2) THEN\nWRITE A\nELSE\nPRINTF B\nEND IF\n"),
            (Lines{"Line    4: Variable B                    is not defined"}));
  define_integer("A", 1);
  define_integer("B", 2);
  // The WRITE after END IF shows that skipping has ended: the ELSE part gives 2, then the last
  // line gives 1.
  EXPECT_EQ(written("IF (A .EQ. 2) THEN\nWRITE A\nELSE\nWRITE B\nEND IF\nWRITE A\n"), (Lines{"2", "1"}));
  EXPECT_EQ(written("IF (A .EQ. 1) THEN\nWRITE A\nELSE\nWRITE B\nENDIF\n"), (Lines{"1"}));
  // A nested IF inside a skipped part is evaluated but changes no skipping.
  EXPECT_EQ(written("IF (.FALSE.) THEN\nIF (.TRUE.) THEN\nWRITE A\nEND IF\nWRITE A\nELSE\nWRITE B\nEND IF\n"),
            (Lines{"2"}));
  // PRINTF writes in a skipped block, WRITE does not.
  EXPECT_EQ(written("IF (.FALSE.) THEN\nWRITE A\nPRINTF B\nEND IF\n"), (Lines{"2"}));
  // Keywords in lower case; END IF with a comment is three tokens, ENDIF is not.
  EXPECT_EQ(written("if (.false.) then\nWRITE A\nend if\nWRITE B\n"), (Lines{"2"}));
  // A is 1 and does not appear, so "END IF ! note" has not closed the block; "ENDIF ! note" has,
  // and WRITE B runs.
  EXPECT_EQ(written("IF (.FALSE.) THEN\nEND IF ! note\nWRITE A\nENDIF ! note\nWRITE B\n"), (Lines{"2"}));
}

TEST_F(MacroFile, IfMessages) {
  EXPECT_EQ(written("ELSE\n"), (Lines{"Line    1: ELSE statement without previous open IF"}));
  // A missing bracket is reported, but the statement is still evaluated. Without the bracket the
  // keyword runs into the number once blanks are removed, so the token that fails is IF1.
  EXPECT_EQ(written("IF 1 .EQ. 1) THEN\n"),
            (Lines{"Line    1: opening bracket not found of IF statement",
                   "WARNING: Problem converting token to an integer value:", "IF1",
                   "Line    1: IF expression problem with value conversion"}));
  EXPECT_EQ(written("IF (1 .EQ. 1 THEN\n"),
            (Lines{"Line    1: closing bracket not found of IF statement",
                   "WARNING: Could not fully process statement", "Line    1: IF expression syntax error"}));
  EXPECT_EQ(written("IF (undefined .EQ. 1) THEN\n"),
            (Lines{"WARNING: Problem converting token to a real value:", "undefined",
                   "Line    1: IF expression problem with value conversion"}));
  // That IF opens no level, so its END IF closes the enclosing block early.
  define_integer("A", 1);
  EXPECT_EQ(written("IF (.FALSE.) THEN\nIF (zz) THEN\nEND IF\nWRITE A\nEND IF\n"),
            (Lines{"WARNING: Problem converting token to an integer value:", "zz",
                   "Line    2: IF expression problem with value conversion", "1"}));
}

TEST_F(MacroFile, EndMarkerInASkippedBlockDoesNotEndTheMacro) {
  run_macro("IF (.FALSE.) THEN\n%!*\\ END OF IO MACRO FILE\nEND IF\nafter\n");
  EXPECT_EQ(answers(), (Lines{"after"}));
}

// The default-answer line of a recorded macro answers its prompt as an
// empty answer does, whether the prompt translates or takes the line as
// typed; blank lines and other comments are still skipped, and in a
// skipped block the line is skipped too.
TEST_F(MacroFile, DefaultAnswerLineIsAnEmptyAnswer) {
  // The marker line must match in case and wording, but trailing blanks and a carriage return are
  // allowed. The first two marker lines give the two empty answers; the one ending in ANSWERS and
  // the lower-case one count as plain comments.
  run_macro("first\n%!*\\ DEFAULT ANSWER\n\n%!*\\ DEFAULT ANSWER  \r\n%!*\\ DEFAULT ANSWERS\n"
            "%!*\\ default answer\nIF (.FALSE.) THEN\n%!*\\ DEFAULT ANSWER\nEND IF\nlast\n");
  EXPECT_EQ(answers(), (Lines{"first", "", "", "last"}));
  for (const bool translate : {true, false}) {
    SCOPED_TRACE(translate ? "translated" : "as typed");
    run_macro("%!*\\ DEFAULT ANSWER\nnext\n");
    ConsoleCapture out;
    int32_t s = STATUS_GOOD;
    int end_pos = -1;
    // The token starts as a text that is not empty, so the check below proves that the empty
    // answer really overwrites it.
    std::string token = "unset";
    IO_INPUT_TOKEN(translate, 1, {"VALUE [7]:"}, end_pos, token, s);
    EXPECT_EQ(s, STATUS_GOOD);
    EXPECT_EQ(end_pos, 0);
    EXPECT_EQ(token, "");
    // The current line is one blank and not an empty string, and that blank also appears in the
    // echo after the prompt.
    EXPECT_EQ(io_state().CURRENT_LINE, " ");
    IO_INPUT_TOKEN(translate, 1, {"VALUE [7]:"}, end_pos, token, s);
    EXPECT_EQ(token, "next");
    // The empty answer is echoed as a typed one is.
    EXPECT_EQ(out.text(), "VALUE [7]: \nVALUE [7]:next\n");
  }
}

TEST_F(MacroFile, WriteStatement) {
  define_integer("X", 2);
  define_logical("T", true);
  define_logical("F", false);
  define_text("S", "some text");
  define_text("U", "sym", 'u');
  // The undefined name is reported while the words are being looked up, so its message comes
  // before the line with the values found.
  EXPECT_EQ(written("WRITE X Y\n"),
            (Lines{"Line    1: Variable Y                    is not defined", "2"}));
  EXPECT_EQ(written("WRITE T F S U\n"), (Lines{"True False some text sym"}));
  // Blank lines and lines of more than ten words are skipped.
  EXPECT_EQ(written("\nWRITE X\n1 2 3 4 5 6 7 8 9 10 11\n"), (Lines{"2"}));
}

TEST_F(MacroFile, SleepStatement) {
  // A missing or unreadable time is passed over in silence, and the sleep lines never reach the
  // prompt as answers.
  EXPECT_EQ(written("%SLEEP 0.01\n%SLEEP\n%SLEEP x\nnext\n"), (Lines{"next"}));
}

TEST_F(MacroFile, MacrosDoNotNest) {
  run_macro("other.mac\nanswer\n");
  std::string name = "unused.mac";
  ConsoleCapture out;
  // The opening inside a running macro takes up that macro's line other.mac and starts no new
  // file, so the next answer is the line after it. Neither of the two named files exists.
  IO_OPEN_INMACRO(false, name, status);
  out.text();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(answers(), (Lines{"answer"}));
}

TEST_F(MacroFile, OpenFailures) {
  std::string blank = "  ";
  IO_OPEN_INMACRO(false, blank, status);
  EXPECT_EQ(status, IO_BASE + 33);
  // The status is set back between the attempts, so that each check sees the result of its own
  // call.
  status = STATUS_GOOD;
  std::string missing = "no_such_file.mac";
  IO_OPEN_INMACRO(false, missing, status);
  EXPECT_EQ(status, IO_BASE + 1000);
  EXPECT_FALSE(io_state().INPUT_MACRO);
  status = STATUS_GOOD;
  IO_OPEN_OUTMACRO(false, false, blank, status);
  EXPECT_EQ(status, IO_BASE + 33);
  status = STATUS_GOOD;
  IO_OPEN_LOGFILE(false, blank, status);
  EXPECT_EQ(status, IO_BASE + 33);
}

TEST_F(MacroFile, RecordedMacroHasHeaderAnswersAndEndMarker) {
  std::string name = "rec.mac";
  IO_OPEN_OUTMACRO(false, false, name, status);
  ASSERT_EQ(status, STATUS_GOOD);
  {
    ConsoleCapture out;
    std::string again = "other.mac";
    // A second opening only warns; the recording into rec.mac goes on, as the file contents below
    // show.
    IO_OPEN_OUTMACRO(true, false, again, status);
    EXPECT_EQ(out.text(),
              "WARNING: Output macro file is already open, use \"STOP MACRO\" to close\n"
              "         the file so that a new macro may be defined.\n");
  }
  // Four lines are typed for the four reads below: an assignment, an empty line, which is recorded
  // as the default-answer line, an escape of two backslashes, and the command that is taken back
  // on closing.
  set_input("x = 1\n\n\\\\\nstop\n");
  {
    ConsoleCapture out;
    for (int i = 0; i < 4; ++i) {
      int32_t s = STATUS_GOOD;
      int length = 0;
      std::string text;
      IO_INPUT_LINE(true, 1, {"ANSWER:"}, length, text, s);
    }
  }
  IO_CLOSE_OUTMACRO(status);
  // The escape is recorded as its own line; closing takes back the last
  // line, the command that stopped the recording.
  EXPECT_EQ(read_file("rec.mac"),
            "%!*\\ BEGINNING OF IO MACRO FILE\n%!*\\\n%!*\\ This is a comment line\n%!*\\\n"
            "x = 1\n%!*\\ DEFAULT ANSWER\n\\\\\n%!*\\ END OF IO MACRO FILE\n");
  EXPECT_FALSE(io_state().RECORDING);

  // With true as first argument the heading says GUI, while the end marker keeps its wording.
  // Nothing was answered here, so the line taken back on closing is the last one of the heading.
  name = "gui.mac";
  IO_OPEN_OUTMACRO(true, false, name, status);
  IO_CLOSE_OUTMACRO(status);
  EXPECT_EQ(read_file("gui.mac"),
            "%!*\\ BEGINNING OF GUI MACRO FILE\n%!*\\\n%!*\\ This is a comment line\n%!*\\ END OF IO MACRO FILE\n");
}

TEST_F(MacroFile, LogReceivesPromptsAnswersAndMessages) {
  std::string name = "dialogue.log";
  IO_OPEN_LOGFILE(false, name, status);
  ASSERT_TRUE(io_state().LOG_OPEN);
  // Opening a log that is already open is no error, and the first one stays in use.
  IO_OPEN_LOGFILE(false, name, status);
  EXPECT_EQ(status, STATUS_GOOD);
  set_input("typed\n\n");
  {
    ConsoleCapture out;
    for (int i = 0; i < 2; ++i) {
      int32_t s = STATUS_GOOD;
      int length = 0;
      std::string text;
      // With two prompt lines the first is logged as a line of its own, and the answer follows the
      // second.
      IO_INPUT_LINE(false, 2, {"A MESSAGE", "VALUE:"}, length, text, s);
    }
  }
  run_macro("from macro\n");
  {
    ConsoleCapture out;
    int32_t s = STATUS_GOOD;
    int length = 0;
    std::string text;
    IO_INPUT_LINE(false, 1, {"VALUE:"}, length, text, s);
  }
  // The log is closed before it is read, so that its last lines are in the file.
  IO_CLOSE_LOGFILE(status);
  EXPECT_FALSE(io_state().LOG_OPEN);
  // The typed answer stands once, behind its prompt. The one from the macro stands there and again
  // on a line of its own, after the notice that the macro file was started.
  EXPECT_EQ(read_file("dialogue.log"),
            "A MESSAGE\nVALUE:typed\nA MESSAGE\nVALUE: \n \nRunning macro file: test.mac\n"
            "VALUE:from macro\nfrom macro\n");
}

}  // namespace
}  // namespace talvo::test::macro_run_test
