// End-to-end runs whose input ends early or comes from a macro file: the end
// of the input at any prompt, a macro without its end marker, and reading a
// geometry file to its end.
#include <fstream>

#include "program_run.h"

namespace talvo::test::input_end_test {
namespace {

const std::string kEscapeReport = "STATUS: The \"status\" value is set to the user escape value";
const std::string kOptions = "-com -nogr -dim10x10";

// The console from the first main prompt on, count lines.
std::vector<std::string> from_first_prompt(const std::vector<std::string>& lines, std::size_t count) {
  const auto first = std::find_if(lines.begin(), lines.end(),
                                  [](const std::string& l) { return l.rfind("Main menu: ENTER COMMAND", 0) == 0; });
  return slice(lines, static_cast<std::size_t>(first - lines.begin()), count);
}

std::size_t count_lines(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

std::size_t count_ending(const std::vector<std::string>& lines, const std::string& end) {
  return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.size() >= end.size() && l.compare(l.size() - end.size(), end.size(), end) == 0;
  }));
}

std::size_t count_starting(const std::vector<std::string>& lines, const std::string& head) {
  return static_cast<std::size_t>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }));
}

// Each script is cut after every one of its lines. Wherever the input ends,
// the question then asked is abandoned and the run shuts down in order: exit
// code 0, the trailer last, the defaults file written, and no status report
// or reset question beyond those of escapes typed in the script itself.
struct Script {
  std::string what;
  std::string text;
};

class EndOfInput : public ProgramRun, public ::testing::WithParamInterface<Script> {};

TEST_P(EndOfInput, AtAnyPromptShutsDownInOrder) {
  const Script& script = GetParam();
  const std::vector<std::string> lines = split_lines(script.text);
  std::string cut;
  for (std::size_t n = 0; n <= lines.size(); ++n) {
    if (n > 0) cut += lines[n - 1] + "\n";
    SCOPED_TRACE(script.what + ", input cut after line " + std::to_string(n));
    std::filesystem::remove(defaults_file());
    const Outcome r = run(kOptions, cut);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    EXPECT_TRUE(fs::exists(defaults_file()));
    const std::size_t escapes = static_cast<std::size_t>(std::count(lines.begin(), lines.begin() + n, "\\\\"));
    EXPECT_EQ(count_lines(r.lines, kEscapeReport), escapes);
    EXPECT_EQ(count_starting(r.lines, "STATUS:"), escapes);
    EXPECT_EQ(count_starting(r.lines, "RESET \"status\""), escapes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, EndOfInput,
    ::testing::Values(Script{"exit confirmation", "EXIT\nno\nEXIT\nyes\n"},
        Script{"size and title questions", "CREATE DATA\n5\n5\nTITLE\nA title\nEXIT\nyes\n"},
        Script{"variable questions", "DEFINE VARIABLE\nX\nREAL\n2.5\nEXIT\nyes\n"},
        Script{"sequence questions", "SEQUENCE\n1\n3\n1\nno_such.mac\nno_such_either.mac\nEXIT\nyes\n"},
        Script{"geometry questions", "CREATE DATA\n\n\nGEOMETRY (EXPERIMENT)\n\n\n1.5\n\n\n\n\n\n\nEXIT\nyes\n"},
        Script{"log and macro file names", "OPEN LOG\nsession.log\nSTART MACRO\nrecorded.mac\nSTOP MACRO\nEXIT\nyes\n"},
        Script{"pager and its search prompts", "HELP\n>\nEXIT\nyes\n\nN\n5\nQ\nEXIT\nyes\n"},
        Script{"reset question after an escape", "SEQUENCE\n\\\\\nyes\nEXIT\nyes\n"}));

// The end of the input at the confirmation of "EXIT": the question is left
// unanswered and the trailer follows at once.
TEST_F(ProgramRun, EndOfInputAtTheExitConfirmation) {
  const Outcome r = run(kOptions, "EXIT\n");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_GT(r.lines.size(), kStartup.size() + 3);
  const std::vector<std::string> end = {"Main menu: ENTER COMMAND [INPUT DATA]:EXIT", "CONFIRM EXIT [NO]:", " "};
  EXPECT_EQ(slice(r.lines, kStartup.size() + 1, end.size()), end);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

// A failed macro statement read as the answer to the reset question is
// explained, and the question is asked again; the run goes on.
TEST_F(ProgramRun, AStatementErrorAtTheResetQuestionIsAskedAgain) {
  std::ofstream(folder_ / "errors.mac") << "ENDDO\nENDDO\n%!*\\ END OF IO MACRO FILE\n";
  const Outcome r = run("-nogr -dim10x10 -macerrors.mac", "yes\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  // The report's first line, a blank, completes the prompt line before it.
  const std::vector<std::string> report = {
      "STATUS: The error was identified in module:",
      "IO: Input/Output and Status",
      " ",
      "STATUS: Position where error condition was identified",
      "Subroutine IO_ENDDO_STATEMENT V0.2",
      " ",
      "STATUS: The error condition has been classified as:",
      "Operation not possible owing to bad internal state (internal data-base)"};
  std::vector<std::string> expected = {"Main menu: ENTER COMMAND [INPUT DATA]: "};
  expected.insert(expected.end(), report.begin(), report.end());
  expected.push_back("RESET \"status\" [YES]: ");
  expected.insert(expected.end(), report.begin(), report.end());
  expected.push_back("RESET \"status\" [YES]:  *** END OF MACRO FILE ***");
  expected.push_back("RESET \"status\" [YES]:Main menu: ENTER COMMAND [INPUT DATA]:CONFIRM EXIT [NO]: ");
  EXPECT_EQ(from_first_prompt(r.lines, expected.size()), expected);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_TRUE(fs::exists(defaults_file()));
}

// An assignment read as the answer to the reset question answers nothing:
// the question keeps its default, YES, on the console as in the top menu,
// where it is asked as a menu choice. The assignment is carried out, every
// later line of the macro runs, none taken as an answer, and the macro's
// own exit ends the run in order before the end of the file.
TEST_F(ProgramRun, AnAssignmentAtTheResetQuestionKeepsItsDefaultAndTheMacroGoesOn) {
  struct Case {
    const char* what;
    std::string options;
    std::string exit;  // the macro's last lines, which leave the program
  };
  const Case cases[] = {{"keyboard interface", "-nogr -dim10x10", "EXIT\nYES\n"},
                        {"top menu", "-gmm -dim10x10", "EXIT TALVO\nYES\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(defaults_file());
    std::ofstream(folder_ / "assign.mac") << "END DO\nQ = 'AFTER'\nWRITE Q\nQ = 'LATER'\nWRITE Q\n" + c.exit +
                                                 "%!*\\ END OF IO MACRO FILE\n";
    const Outcome r = run(c.options + " -macassign.mac", "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(count_starting(r.lines, "STATUS: Position where error condition was identified"), 1u);
    EXPECT_EQ(count_lines(r.lines, "Subroutine IO_ENDDO_STATEMENT V0.2"), 1u);
    // Each WRITE of the macro follows the next prompt on its line.
    EXPECT_EQ(count_ending(r.lines, ":AFTER"), 1u);
    EXPECT_EQ(count_ending(r.lines, ":LATER"), 1u);
    EXPECT_EQ(count_starting(r.lines, "WARNING:"), 0u);
    EXPECT_EQ(count_ending(r.lines, "*** END OF MACRO FILE ***"), 0u);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    EXPECT_TRUE(fs::exists(defaults_file()));
  }
}

// An assignment read where a question of a command stands is carried out
// and ends the command: the status report says in words that the input was
// used up without a response, no reset question takes the macro's next line
// as its answer, and the macro goes on: from the keyboard interface (the yes
// or no question of a CURVO output) and from a graphical interface without
// a window (the number of rows of a cyclic shift), which ends as well.
TEST_F(ProgramRun, AnAssignmentAtAQuestionOfACommandEndsTheCommandInOrder) {
  ASSERT_EQ(run("-nogr -dim10x10",
                "CREATE DATA\n10\n10\nCADD\n5\nOUTPUT DATA\nTALVO STANDARD FORMAT\npeak.tvo\n\nEXIT\nyes\n")
                .exit_code,
            0);
  const std::vector<std::string> report = {
      " ", "STATUS: The \"status\" value is set to the no response value: the input was",
      "used up without producing a response (for example by an assignment)"};
  struct Case {
    const char* what;
    std::string options;
    std::string macro;
    std::string question;     // the console line of the question and the assignment
    std::string next_prompt;  // the console line that follows the report
  };
  const Case cases[] = {
      {"keyboard interface", "-nogr -dim10x10",
       "INPUT DATA\nTALVO STANDARD FORMAT\npeak.tvo\nOUTPUT DATA\nCURVO\nrow.cvo\nN = 3\nEXIT\nYES\n",
       "OUTPUT ROWS [YES]:N = 3", "Main menu: ENTER COMMAND [INPUT DATA]:EXIT"},
      {"graphical interface", "-gmm -dim10x10",
       "IMAGE PROCESSING (GENERAL)\nINPUT\npeak.tvo\nGEOMETRIC\nCYCLIC SHIFT\nN = 3\nEXIT TALVO\nYES\n",
       "NUMBER OF ROWS TO SHIFT (Range: -9 to 9) [1]:N = 3", "MENU CHOICE (GRAPHICAL INPUT) [null]:EXIT TALVO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(folder_ / "assign.mac") << c.macro + "%!*\\ END OF IO MACRO FILE\n";
    const Outcome r = run(c.options + " -macassign.mac", "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    const auto at = std::find(r.lines.begin(), r.lines.end(), c.question);
    ASSERT_NE(at, r.lines.end()) << text_of(r);
    std::vector<std::string> expected = report;
    expected.push_back(c.next_prompt);
    EXPECT_EQ(slice(r.lines, static_cast<std::size_t>(at - r.lines.begin()) + 1, expected.size()), expected)
        << text_of(r);
    EXPECT_EQ(count_starting(r.lines, "WARNING:"), 0u) << text_of(r);
    EXPECT_EQ(count_ending(r.lines, "*** END OF MACRO FILE ***"), 0u) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  }
}

// A macro line longer than a text line may be is refused with a warning
// that names the file and the line; the macro ends there, and the typed
// commands that follow are run.
TEST_F(ProgramRun, AMacroLineTooLongIsRefusedByNameAndLine) {
  std::ofstream(folder_ / "long.mac") << "WRITE Q\nQ = '" + std::string(8200, 'A') + "'\nEXIT\nYES\n";
  const Outcome r = run("-nogr -dim10x10 -maclong.mac", "FAST IMAGE\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  const std::vector<std::string> expected = {
      "Main menu: ENTER COMMAND [INPUT DATA]:Line    1: Variable Q                    is not defined",
      "WARNING: Line 2 of the macro file \"long.mac\" is longer than 8192 characters or is not text: the macro "
      "stops there",
      "  *** END OF MACRO FILE ***",
      "Main menu: ENTER COMMAND [INPUT DATA]:WARNING: The command \"FAST IMAGE\" has been removed as the normal "
      "PostScript"};
  EXPECT_EQ(from_first_prompt(r.lines, expected.size()), expected);
  EXPECT_EQ(count_ending(r.lines, "CONFIRM EXIT [NO]: "), 1u);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  // A line of the longest length allowed is read, and the macro goes on.
  std::string longest = "WRITE Q";
  longest.resize(8192, ' ');
  std::ofstream(folder_ / "long.mac") << "Q = 'READ'\n" + longest + "\nEXIT\nYES\n";
  const Outcome whole = run("-nogr -dim10x10 -maclong.mac", "");
  EXPECT_EQ(whole.exit_code, 0);
  EXPECT_EQ(count_ending(whole.lines, ":READ"), 1u);
  EXPECT_EQ(count_starting(whole.lines, "WARNING: Line"), 0u);
  EXPECT_EQ(count_lines(whole.lines, "  *** END OF MACRO FILE ***"), 0u);
  EXPECT_EQ(tail(whole.lines, kTrailerEnd.size()), kTrailerEnd);
}

// The end of the macro file ends the macro as its end marker does: the
// keyboard answers the same prompt, and the next typed command is run.
TEST_F(ProgramRun, AMacroWithoutItsEndMarkerHandsOverToTheKeyboard) {
  const std::vector<std::string> removed = {
      "WARNING: The command \"FAST IMAGE\" has been removed as the normal PostScript",
      "         printing is now much faster.  You should not  use this command and",
      "         remove it from any macros."};
  std::vector<std::string> expected = {"Main menu: ENTER COMMAND [INPUT DATA]:FAST IMAGE"};
  expected.insert(expected.end(), removed.begin(), removed.end());
  expected.push_back("Main menu: ENTER COMMAND [FAST IMAGE]:  *** END OF MACRO FILE ***");
  expected.push_back("Main menu: ENTER COMMAND [FAST IMAGE]:" + removed[0]);
  expected.insert(expected.end(), removed.begin() + 1, removed.end());
  expected.push_back("Main menu: ENTER COMMAND [FAST IMAGE]:CONFIRM EXIT [NO]: ");
  for (const std::string ending : {"%!*\\ END OF IO MACRO FILE\n", ""}) {
    SCOPED_TRACE(ending.empty() ? "without the end marker" : "with the end marker");
    std::ofstream(folder_ / "fast.mac") << "FAST IMAGE\n" + ending;
    const Outcome r = run("-nogr -dim10x10 -macfast.mac", "FAST IMAGE\nEXIT\nyes\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(from_first_prompt(r.lines, expected.size()), expected);
    EXPECT_EQ(count_starting(r.lines, "STATUS:"), 0u);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  }
}

// Reading a geometry file to its end is no error: no later command, nor the
// end of the run, reports an error position.
TEST_F(ProgramRun, LoadGeometryLeavesNoErrorPosition) {
  std::ofstream(folder_ / "in.geo") << "! TALVO Experimental Geometry Parameter File\n \nWAVELENGTH = 1.0E-10\n";
  std::ofstream(folder_ / "empty.geo") << "";
  const Outcome r = run(kOptions, "LOAD GEOMETRY\nin.geo\nLOAD GEOMETRY\nempty.geo\nFAST IMAGE\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::vector<std::string> expected = {
      "Main menu: ENTER COMMAND [INPUT DATA]:LOAD GEOMETRY",
      "GEOMETRY FILE NAME [talvo.geo]:in.geo",
      "Main menu: ENTER COMMAND [LOAD GEOMETRY]:LOAD GEOMETRY",
      "GEOMETRY FILE NAME [in.geo]:empty.geo",
      "WARNING: File is not a TALVO geometry file",
      "Main menu: ENTER COMMAND [LOAD GEOMETRY]:FAST IMAGE",
      "WARNING: The command \"FAST IMAGE\" has been removed as the normal PostScript",
      "         printing is now much faster.  You should not  use this command and",
      "         remove it from any macros.",
      "Main menu: ENTER COMMAND [FAST IMAGE]:EXIT",
      "CONFIRM EXIT [NO]:yes"};
  EXPECT_EQ(slice(r.lines, kStartup.size() + 1, expected.size()), expected);
  EXPECT_EQ(count_starting(r.lines, "STATUS:"), 0u);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

}  // namespace
}  // namespace talvo::test::input_end_test
