// End-to-end runs of the file series menu with menus without a window
// ("-gmm"): a series of native images written by the program itself is
// summed and summarised from choices read as text from standard input.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::file_series_run_test {
namespace {

bool has_line(const Outcome& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

// Three 20 by 20 native images of a peak of height 1000, 2000 and 3000.
std::string make_series() {
  std::string script;
  for (int k = 1; k <= 3; ++k)
    script += "CREATE DATA\n20\n20\nGAUSSIAN\n10\n10\n" + std::to_string(1000 * k) +
              "\n0\n3\n3\nOUTPUT DATA\nTALVO STANDARD FORMAT\npeak_00" + std::to_string(k) + ".tvo\n";
  return script + "EXIT\nyes\n";
}

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";
// The series definition: first file, its confirmation, the masking menu left
// at once, last file, increment.
const std::string kDefine = "peak_001.tvo\nYES\nEXIT\npeak_003.tvo\n1\n";

TEST_F(ProgramRun, FileSeriesMenuSumsAndSummarisesASeries) {
  ASSERT_EQ(run("-nogr -dim20x20", make_series()).exit_code, 0);
  const std::string script = "FILE SERIES\n?\nO.K.\nSUMMATION\n" + kDefine + "STATISTICS\n" + kDefine + kLeave;
  const Outcome r = run("-gmm -dim20x20 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_TRUE(has_line(r, "RESULTS: View, output, etc. results vectors")) << text_of(r);
  EXPECT_TRUE(has_line(r, "INFO: Number of correctly input images =      3")) << text_of(r);
  EXPECT_TRUE(has_line(r, "INFO: Input peak_002.tvo")) << text_of(r);
  EXPECT_TRUE(has_line(r, "INFO: Calculating statistics")) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "INFO: Time for processing = "), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, " TBytes per day"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "FILE SERIES\" interface"), 0) << text_of(r);
}

// The composite of the three peaks with the form's defaults for three
// members (2 per row, re-binned by 2 and 2), without background and without
// the region menu: the run reads the other two members and keeps the
// factors in the defaults file.
TEST_F(ProgramRun, FileSeriesMenuBuildsACompositeImage) {
  ASSERT_EQ(run("-nogr -dim20x20", make_series()).exit_code, 0);
  const std::string script = "FILE SERIES\nCOMPOSITE\n" + kDefine + "SUBTRACT\nNO\nROI\nNO\nO.K.\n" + kLeave;
  const Outcome r = run("-gmm -dim20x20 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "INFO: Start of creating composite image"), 1) << text_of(r);
  EXPECT_TRUE(has_line(r, "INFO: Input peak_002.tvo")) << text_of(r);
  EXPECT_TRUE(has_line(r, "INFO: Input peak_003.tvo")) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "WARNING"), 0) << text_of(r);
  EXPECT_EQ(stored("COMPOSITE_X_REBIN"), "2");
  EXPECT_EQ(stored("COMPOSITE_Y_REBIN"), "2");
}

// Input that ends inside the series definition's masking menu, or at the
// series menu after it, ends the run in order instead of waiting for ever
// for a choice; the guard stops a run that would hang.
TEST_F(ProgramRun, FileSeriesInputEndingInTheMaskingMenuEndsTheRun) {
  ASSERT_EQ(run("-nogr -dim20x20", make_series()).exit_code, 0);
  time_limit_seconds_ = 120;
  const std::string first = "FILE SERIES\nSUMMATION\npeak_001.tvo\nYES\n";
  for (const std::string& script : {first, first + "INVERT MASK\n", first + "EXIT\nno_such_file.tvo\n"}) {
    SCOPED_TRACE(script);
    const Outcome r = run("-gmm -dim20x20 -com", script);
    EXPECT_EQ(r.exit_code, 0) << text_of(r).substr(0, 4000);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    EXPECT_EQ(count_containing(r.lines, "INFO: Time for processing = "), 0);
  }
}

TEST_F(ProgramRun, FileSeriesMenuWithoutDataRefusesWhatNeedsData) {
  // The choices on data are refused; EXCHANGE twice and HELP act.
  const std::string script = "FILE SERIES\nOUTPUT\nDISPLAY\nPRINT\nEXCHANGE\nEXCHANGE\nHELP\nO.K.\n" + kLeave;
  const Outcome r = run("-gmm -dim20x20 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 3) << text_of(r);
  EXPECT_TRUE(has_line(r, "            Welcome to the TALVO File")) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::file_series_run_test
