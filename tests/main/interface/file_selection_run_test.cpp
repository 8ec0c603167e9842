// End-to-end runs of the graphical file selection without a display: with
// the graphical menus typed as text ("-gmm") and the commands on standard
// input ("-com"), the file question of QUESTION reads the name at the
// prompt "FILE NAME", and the chosen native file is input and written
// again unchanged; an escape there cancels the question.
#include <algorithm>
#include <string>

#include "file_selection_script.h"
#include "program_run.h"

namespace talvo::test::file_selection_run_test {
namespace {

bool has_text(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(ProgramRun, FileChosenAtTheFileNamePromptIsInputAndWrittenAgain) {
  fs::create_directories(folder_ / "data");
  const Outcome made = run("-nogr -dim10x10", kMakeSource);
  ASSERT_EQ(made.exit_code, 0);
  ASSERT_TRUE(fs::exists(folder_ / "data" / "source.tvo"));

  const std::string script = "KEYBOARD INTERFACE\n" + choose_and_copy(folder_.string(), "data/source.tvo\n") +
                             "EXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim10x10 -com", script);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(has_text(r.lines, "FILE NAME [ ]:"));
  EXPECT_FALSE(has_text(r.lines, "not available"));
  EXPECT_FALSE(has_text(r.lines, "WARNING"));
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  // The data arrived: the copy is the file chosen, byte for byte.
  ASSERT_TRUE(fs::exists(folder_ / "copy.tvo"));
  EXPECT_EQ(read_file(folder_ / "copy.tvo"), read_file(folder_ / "data" / "source.tvo"));

  // An escape at the prompt cancels the question: nothing is input, so
  // nothing is written.
  fs::remove(folder_ / "copy.tvo");
  const std::string cancelled = "KEYBOARD INTERFACE\n" + choose_and_copy(folder_.string(), "\\\\\n") +
                                "EXIT\nEXIT TALVO\nYES\n";
  const Outcome c = run("-gmm -dim10x10 -com", cancelled);
  EXPECT_EQ(c.exit_code, 0);
  EXPECT_TRUE(has_text(c.lines, "FILE NAME [ ]:"));
  EXPECT_FALSE(fs::exists(folder_ / "copy.tvo"));
}

}  // namespace
}  // namespace talvo::test::file_selection_run_test
