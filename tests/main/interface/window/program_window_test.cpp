// End-to-end run of the talvo program with a display: the graphics window
// opens at start-up, the keyboard interface runs at the console, and the run
// ends with the trailer and the window's place kept for the next run.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::program_window_test {
namespace {

int stored_number(const std::string& text) { return std::atoi(text.c_str()); }

// The leak checker of a sanitized build is told of the font library's caches.
const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, TheWindowOpensAndTheKeyboardRunEndsCleanly) {
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display != nullptr && *display != '\0') << "the test runs under a virtual X server";

  // "-key": the window opens, the sizes are asked at the console and the
  // keyboard interface runs.
  const Outcome r = run("-key", "100\n\nno\nEXIT\nyes\n", true, kEnvironment);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(slice(r.lines, 0, kStartup.size()), kStartup);
  // Right after the banner text come the questions: no warning about the
  // window, and nothing said about graphics being off.
  ASSERT_GT(r.lines.size(), kStartup.size());
  EXPECT_EQ(r.lines[kStartup.size()],
            "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [512]:Y DIMENSION FOR ARRAYS (Range: 1 to 1000000) [100]:"
            "CREATE VARIANCE ARRAYS [NO]:Main menu: ENTER COMMAND [INPUT DATA]:CONFIRM EXIT [NO]: ");
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  }
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);

  // The window was open until shut-down: its place is kept, with the
  // portrait drawing area of 500 by 707 pixels.
  EXPECT_EQ(stored("DIM1_DATA"), "100");
  ASSERT_NE(stored("X_START_WINDOW"), "(absent)");
  ASSERT_NE(stored("Y_END_WINDOW"), "(absent)");
  EXPECT_EQ(stored_number(stored("X_END_WINDOW")) - stored_number(stored("X_START_WINDOW")) + 1, 500);
  EXPECT_EQ(stored_number(stored("Y_END_WINDOW")) - stored_number(stored("Y_START_WINDOW")) + 1, 707);

  // The next run opens its window at the kept place and ends as cleanly.
  const Outcome again = run("-key", "\n\nno\nEXIT\nyes\n", true, kEnvironment);
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_EQ(again.errors, "");
  ASSERT_GT(again.lines.size(), kStartup.size());
  const std::string question = "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [100]:";
  EXPECT_EQ(again.lines[kStartup.size()].substr(0, question.size()), question);
  EXPECT_EQ(tail(again.lines, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_NE(stored("X_START_WINDOW"), "(absent)");
  // The kept window does not grow from run to run.
  EXPECT_EQ(stored_number(stored("X_END_WINDOW")) - stored_number(stored("X_START_WINDOW")) + 1, 500);
  EXPECT_EQ(stored_number(stored("Y_END_WINDOW")) - stored_number(stored("Y_START_WINDOW")) + 1, 707);
}

TEST_F(ProgramRun, TheTopMenuInTheWindowTakesItsChoicesAsTextLinesFromStandardInput) {
  // With "-com" the menus are drawn in the window, but every choice and
  // answer is a line of standard input, as under an input macro.
  const Outcome r = run("-com", kTopMenuScript, true, kEnvironment);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_containing(r.lines, kMenuPrompt), kTopMenuAnswers) << out;
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << out;
  EXPECT_EQ(count_containing(r.lines, "WARNING"), 0) << out;
  const std::vector<std::string> recorded = split_lines(read_file(folder_ / "talvo.mac"));
  EXPECT_NE(std::search(recorded.begin(), recorded.end(), kTopMenuRecorded.begin(), kTopMenuRecorded.end()),
            recorded.end())
      << read_file(folder_ / "talvo.mac");
  EXPECT_NE(read_file(folder_ / "talvo.log").find("EXIT: Exit TALVO\n"), std::string::npos);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
}

TEST_F(ProgramRun, AWarningBoxUnderTypedInputIsAlsoWrittenAtTheConsole) {
  // Under "-com" a warning box cannot wait for its O.K.: the page drawn next
  // covers it at once, so its text is written at the console as well.
  const Outcome r = run("-com", "FILE SERIES\nRESULTS\nEXIT\nEXIT TALVO\nYES\n", true, kEnvironment);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_containing(r.lines, kMenuPrompt), 5) << out;
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "No vectors have been defined"), 1) << out;
}

}  // namespace
}  // namespace talvo::test::program_window_test
