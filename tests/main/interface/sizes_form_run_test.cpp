// End-to-end runs of the start-up sizes form with menus without a window
// ("-gmm"): the form's choices are typed lines of standard input that name
// its variables and buttons, each variable followed by its answer.
#include <string>
#include <vector>

#include "program_run.h"

namespace talvo::test::sizes_form_run_test {
namespace {

int count_of(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

TEST_F(ProgramRun, TheSizesFormIsAnsweredAsTypedLines) {
  // "X-DIMENSION" asks within 1 to 100000: 0 is refused with the error
  // line alone, without a box to close and without the form's help, and
  // the next line answers the question asked again with its range. "?"
  // lists the variables' prompts and the buttons in a box that "O.K."
  // closes.
  const Outcome r = run("-gmm", "X-DIMENSION\n0\n100\n?\nO.K.\ny-dim\n50\nVARIANCES\nO.K.\n"
                                "EXIT TALVO\nYES\n");
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_of(r.lines, "not available"), 0) << out;
  EXPECT_EQ(count_of(r.lines, "Enter number of pixels \"horizontally\" for arrays (Range: 1 to 100000)"), 2) << out;
  EXPECT_EQ(count_of(r.lines, "Enter integer value within given range"), 1) << out;
  EXPECT_EQ(count_of(r.lines, "ENTER COMMAND:"), 1) << out;
  EXPECT_EQ(count_of(r.lines, "This size form allows you  to select the sizes of internal"), 0) << out;
  EXPECT_EQ(count_of(r.lines, "CANCEL: Interrupt operation: No values changed"), 1) << out;
  EXPECT_EQ(count_of(r.lines, "Enter \"YES\" for error propagation (slower)"), 1) << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  EXPECT_EQ(stored("DIM1_DATA"), "100");
  EXPECT_EQ(stored("DIM2_DATA"), "50");
}

TEST_F(ProgramRun, CancelInTheSizesFormIsAStartUpEscape) {
  const Outcome r = run("-gmm", "X-DIMENSION\n100\nCANCEL\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_of(r.lines, "WARNING"), 0);
  EXPECT_EQ(tail(r.lines, 1), std::vector<std::string>{"      Exit from TALVO: Bye !"});
  EXPECT_FALSE(fs::exists(defaults_file()));
}

}  // namespace
}  // namespace talvo::test::sizes_form_run_test
