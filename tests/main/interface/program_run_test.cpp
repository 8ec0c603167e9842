// End-to-end runs of the talvo program: standard input from a text, a
// temporary home folder for the defaults file, no display, and the console
// compared line by line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exit_code = -1;
  std::vector<std::string> lines;  // standard output
  std::string errors;              // standard error
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::absolute(fs::path("program_run") / info->name());
    fs::remove_all(folder_);
    fs::create_directories(home());
  }

  fs::path home() const { return folder_ / "home"; }
  fs::path defaults_file() const { return home() / ".talvo.def"; }

  Outcome run(const std::string& arguments, const std::string& input) {
    {
      std::ofstream out(folder_ / "input.txt", std::ios::binary);
      out << input;
    }
    const std::string command = "cd '" + folder_.string() + "' && env -u DISPLAY HOME='" + home().string() + "' '" +
                                TALVO_PROGRAM + "' " + arguments +
                                " < input.txt > output" + std::to_string(++runs_) + ".txt 2> errors.txt";
    const int result = std::system(command.c_str());
    Outcome r;
    r.exit_code = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    r.lines = split_lines(read_file(folder_ / ("output" + std::to_string(runs_) + ".txt")));
    r.errors = read_file(folder_ / "errors.txt");
    return r;
  }

  // Value stored under the name in the defaults file, or "(absent)".
  std::string stored(const std::string& name) {
    const std::vector<std::string> lines = split_lines(read_file(defaults_file()));
    for (std::size_t i = 2; i + 1 < lines.size(); i += 2)
      if (lines[i] == name) return lines[i + 1];
    return "(absent)";
  }

  fs::path folder_;
  int runs_ = 0;
};

const std::vector<std::string> kStartup = {
    " ",
    "                      --------------------------------",
    "                      PROGRAM  TALVO  Version: V18.002",
    " ",
    "                           \"Big Data\" Crusher!!!",
    "                      ________________________________",
    " ",
    "TALVO: 2-D Detector Calibration / Correction; File re-formatting; 2-D Fitting",
    " ",
    "                  YOU CAN ALWAYS ENTER:  ?  OR  HELP",
    "              FOR FURTHER EXPLANATION OF REQUIRED INPUT",
    " ",
    "              No commercial software used !",
    " ",
    "   Version 18: !!! \"GEOMETRIC\" and \"MATHS\" operations now use MASKING !!!",
    "   Version 17: New GSAS format output",
    "   Version 16: New compiler versions",
    "   Version 15: Updated peak search algorithm",
    std::string(78, '-')};

const std::vector<std::string> kTrailerEnd = {
    " ",
    std::string(78, '-'),
    "INFO: BYE: TALVO V18.002 exited by user command",
    " ",
    "INFO: Spline surface fitting uses the FITPACK library of P. Dierckx",
    "      CBF file input and output uses the CBF library (CBFlib)",
    "      The \"PRESSURE CALIBRATION\" interface is based on an applet written",
    "      by another author and is used with thanks",
    std::string(78, '-'),
    " "};

std::vector<std::string> slice(const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
  if (from >= lines.size()) return {};
  return std::vector<std::string>(lines.begin() + static_cast<long>(from),
                                  lines.begin() + static_cast<long>(std::min(lines.size(), from + count)));
}

std::vector<std::string> tail(const std::vector<std::string>& lines, std::size_t count) {
  return slice(lines, lines.size() > count ? lines.size() - count : 0, count);
}

TEST_F(ProgramRun, KeyboardSessionFromStartUpToExit) {
  const Outcome r = run("-nogr", "2048\n\nno\nINFORMATION\nSTORE\n\\\\\n\nno\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(slice(r.lines, 0, kStartup.size()), kStartup);
  const std::vector<std::string> session = {
      "INFO: The graphics system has been turned off by a command line option",
      "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [512]:"
      "Y DIMENSION FOR ARRAYS (Range: 1 to 1000000) [2464]:"
      "CREATE VARIANCE ARRAYS [NO]:"
      "Main menu: ENTER COMMAND [INPUT DATA]:"
      "INFO: Main data-set has       2048 elements in the X-direction",
      "INFO: Main data-set have       2464 elements in the Y-direction",
      "INFO: No variance arrays exist, (no error propagation)."};
  EXPECT_EQ(slice(r.lines, kStartup.size(), session.size()), session);
  const std::vector<std::string> commands = {
      "INFO: End element of memory ROI in the Y-direction is            0",
      "Main menu: ENTER COMMAND [DIMENSIONS]:"
      "WARNING: No data exists at the moment, you must \"INPUT DATA\" or \"CREATE DATA\"",
      "Main menu: ENTER COMMAND [INPUT DATA]:Main menu: ENTER COMMAND [EXIT]:CONFIRM EXIT [NO]:"
      "Main menu: ENTER COMMAND [INPUT DATA]:CONFIRM EXIT [NO]: "};
  EXPECT_EQ(slice(r.lines, kStartup.size() + 17, commands.size()), commands);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_EQ(stored("DIM1_DATA"), "2048");
  EXPECT_EQ(stored("DIM2_DATA"), "2464");
  EXPECT_EQ(stored("X_START_WINDOW"), "(absent)");

  // The next run offers the stored size.
  const Outcome again = run("-nogr", "\\\\\n");
  ASSERT_GT(again.lines.size(), kStartup.size() + 1);
  EXPECT_EQ(again.lines[kStartup.size() + 1].substr(0, 52), "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [2048]:");
}

TEST_F(ProgramRun, CommandsFromStandardInputWithTheKeyboardOption) {
  const Outcome r = run("-com -key", "ADD\nFAST IMAGE\nQUIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(slice(r.lines, 0, kStartup.size()), kStartup);
  // No display: the window cannot be opened and the run goes on at the
  // keyboard; with input from standard input nothing is asked at start-up.
  ASSERT_GT(r.lines.size(), kStartup.size() + 21);
  EXPECT_EQ(r.lines[kStartup.size() + 1],
            "WARNING: There was a problem opening the graphics output window. This may be a");
  EXPECT_EQ(r.lines[kStartup.size() + 18],
            "         GRAPHICS OUTPUT and the \"GRAPHICS USER INTERFACE\" are UNAVAILABLE.");
  const std::string frame = "WARNING---WARNING---WARNING---WARNING---WARNING---WARNING---WARNING--WARNING";
  const std::vector<std::string> session = {
      " ",
      "Main menu: ENTER COMMAND [INPUT DATA]:ADD",
      "WARNING: No data exists at the moment, you must \"INPUT DATA\" or \"CREATE DATA\"",
      frame,
      " ",
      "ERROR: Bad \"WARNING: occured during a macro. Macro automatically terminated.",
      " ",
      frame,
      // The macro was stopped: the answers are no longer written back.
      "Main menu: ENTER COMMAND [INPUT DATA]:"
      "WARNING: The command \"FAST IMAGE\" has been removed as the normal PostScript",
      "         printing is now much faster.  You should not  use this command and",
      "         remove it from any macros.",
      "Main menu: ENTER COMMAND [FAST IMAGE]:CONFIRM EXIT [NO]: "};
  EXPECT_EQ(slice(r.lines, kStartup.size() + 19, session.size()), session);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  // Sizes settled while an input macro runs are not stored.
  EXPECT_EQ(stored("DIM1_DATA"), "(absent)");
  EXPECT_EQ(stored("X_PIXEL_SIZE"), "1.000000E-04");
}

TEST_F(ProgramRun, InputEndingEarlyStillShutsDownInFull) {
  const Outcome r = run("-nogr -dim100x50 -var", "INFORMATION\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  ASSERT_GT(r.lines.size(), kStartup.size() + 3);
  EXPECT_EQ(r.lines[kStartup.size() + 1],
            "Main menu: ENTER COMMAND [INPUT DATA]:INFO: Main data-set has        100 elements in the X-direction");
  EXPECT_EQ(r.lines[kStartup.size() + 3], "INFO: Variance arrays exist, error propagation will be performed.");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  EXPECT_EQ(stored("DIM1_DATA"), "100");
  EXPECT_EQ(stored("DIM2_DATA"), "50");
}

TEST_F(ProgramRun, EscapeAtTheFirstQuestionSavesNothing) {
  const Outcome r = run("-nogr", "\\\\\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  const std::vector<std::string> end = {
      "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [512]:NOTE: \"User escape\" issued on start-up",
      "      Exit from TALVO: Bye !"};
  EXPECT_EQ(tail(r.lines, 2), end);
  EXPECT_FALSE(fs::exists(defaults_file()));
}

TEST_F(ProgramRun, InputEndingAtTheQuestionsIsAStartUpEscape) {
  const Outcome r = run("-nogr", "1024\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(tail(r.lines, 1), std::vector<std::string>{"      Exit from TALVO: Bye !"});
  EXPECT_FALSE(fs::exists(defaults_file()));
}

TEST_F(ProgramRun, UndecodableSizesWarnAndTheQuestionsFollow) {
  const Outcome r = run("-nogr -dim0x100", "\\\\\n");
  ASSERT_GT(r.lines.size(), kStartup.size() + 3);
  EXPECT_EQ(r.lines[kStartup.size()], "WARNING: Command line option to set program array sizes could not be");
  EXPECT_EQ(r.lines[kStartup.size() + 1], "         decoded successfully");
  EXPECT_EQ(r.lines[kStartup.size() + 3].substr(0, 22), "X DIMENSION FOR ARRAYS");
}

TEST_F(ProgramRun, SharedMemoryEndsTheRunWithAFailureCode) {
  const Outcome r = run("-nogr -dim10x10 -id=5", "EXIT\nyes\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(defaults_file()));
}

TEST_F(ProgramRun, AMissingMacroEndsWithAFailureCode) {
  const Outcome r = run("-nogr -macno_such_file.mac", "EXIT\nyes\n");
  EXPECT_NE(r.exit_code, 0);
  EXPECT_FALSE(fs::exists(defaults_file()));
}

TEST_F(ProgramRun, AnUnreadableDefaultsEntryIsReportedAndTheRunGoesOn) {
  {
    std::ofstream out(defaults_file());
    out << "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";
    for (int i = 0; i < 450; ++i) out << "KEY_" << i << "\n" << i << "\n";
  }
  const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  ASSERT_FALSE(r.lines.empty());
  ASSERT_GE(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1], "WARNING: Problem inputting internal database");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
}

}  // namespace
