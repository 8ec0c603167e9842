// End-to-end runs of the talvo program without a display: the console
// compared line by line.
#include <sys/stat.h>

#include "program_run.h"

namespace talvo::test::program_run_test {
namespace {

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
  const std::vector<std::string> no_window = {
      "WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)",
      "WARNING: There was a problem opening the graphics output window. This may be a"};
  EXPECT_EQ(slice(r.lines, kStartup.size(), no_window.size()), no_window);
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

// A defaults file whose reading stops at a line that is not text of
// bounded length (a NUL byte, 9,000 characters, 100 kB without a line end)
// gives the entries before that line to the run, and says on which line
// the reading stopped; the file as it was is kept beside it, byte for
// byte, under the next free name: an older copy of other bytes stays.
TEST_F(ProgramRun, ADefaultsFileReadInPartKeepsItsEntriesAndItsUnreadRest) {
  time_limit_seconds_ = 120;
  const std::string header = "DATABASE DEFAULT VALUES FILE\n!!! DO NOT ALTER YOURSELF !!!\n";
  const std::string good = header + "DIM1_DATA\n2048\nMY_KEY\nmine\nSECOND_KEY\nsecond\n";
  const std::string rest = "\nDIM1_DATA\n64\nLATER_KEY\nlater\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a line holding a NUL byte", good + "NAME\n" + std::string("v\0v", 3) + rest},
      {"a line of 9,000 characters", good + "NAME\n" + std::string(9000, 'v') + rest},
      {"a line without an end", good + "KEY\n" + std::string(100000, '7')},
  };
  const fs::path older = home() / ".talvo.def.bad";
  const fs::path kept = home() / ".talvo.def.bad.1";
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(home());
    fs::create_directories(home());
    std::ofstream(defaults_file(), std::ios::binary) << text;
    std::ofstream(older, std::ios::binary) << "an older copy\n";
    const Outcome r = run("-nogr", "\n\nno\nEXIT\nyes\n");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.errors, "");
    const std::string file = defaults_file().string();
    const std::vector<std::string> warnings = {
        "WARNING: Line 10 of the defaults file \"" + file +
            "\" is longer than 8192 characters or is not text: the entries before it are kept",
        "         The file as it was is kept as \"" + kept.string() + "\"",
        "WARNING: Problem inputting internal database"};
    EXPECT_EQ(slice(r.lines, 0, warnings.size()), warnings) << text_of(r);
    // The banner follows, and the stored size is offered.
    EXPECT_EQ(slice(r.lines, warnings.size(), kStartup.size()), kStartup);
    ASSERT_GT(r.lines.size(), warnings.size() + kStartup.size() + 1);
    EXPECT_EQ(r.lines[warnings.size() + kStartup.size() + 1].substr(0, 52),
              "X DIMENSION FOR ARRAYS (Range: 1 to 1000000) [2048]:");
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    EXPECT_EQ(read_file(kept), text);
    EXPECT_EQ(read_file(older), "an older copy\n");
    EXPECT_EQ(stored("DIM1_DATA"), "2048");
    EXPECT_EQ(stored("SECOND_KEY"), "second");
    EXPECT_EQ(stored("MY_KEY"), "mine");
    EXPECT_EQ(stored("LATER_KEY"), "(absent)");
  }
}

// A defaults file that is not a regular file (a named pipe, which nobody
// writes, a folder, a device) is neither read nor replaced: a warning at
// start-up, the banner, and a run that goes on; at the end the save is
// refused and the name is left as it was.
TEST_F(ProgramRun, ADefaultsFileThatIsNotARegularFileIsLeftAsItIs) {
  time_limit_seconds_ = 30;
  const std::vector<std::string> kinds = {"named pipe", "folder", "device"};
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    fs::remove_all(defaults_file());
    if (kind == "named pipe") {
      ASSERT_EQ(::mkfifo(defaults_file().c_str(), 0600), 0);
    } else if (kind == "folder") {
      fs::create_directory(defaults_file());
    } else {
      if (!fs::exists("/dev/zero")) continue;
      fs::create_symlink("/dev/zero", defaults_file());
    }
    const std::string warning =
        "WARNING: " + defaults_file().string() + (kind == "folder" ? " is a folder" : " is not a regular file");
    const Outcome r = run("-nogr -dim10x10", "EXIT\nyes\n");
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(slice(r.lines, 0, 1 + kStartup.size()), [&] {
      std::vector<std::string> start = {warning};
      start.insert(start.end(), kStartup.begin(), kStartup.end());
      return start;
    }()) << text_of(r);
    // At the end, after the confirmation prompt on the same line.
    const std::vector<std::string> end = {
        "CONFIRM EXIT [NO]:WARNING: The defaults file \"" + defaults_file().string() + "\" cannot be written: " +
            (kind == "folder" ? "it is a folder" : "it is not a regular file"),
        "WARNING: Problem saving default values"};
    const auto ends_with = [](const std::string& line, const std::string& part) { return line.ends_with(part); };
    const auto found = std::search(r.lines.begin(), r.lines.end(), end.begin(), end.end(), ends_with);
    EXPECT_NE(found, r.lines.end()) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    const bool left = kind == "named pipe" ? fs::is_fifo(defaults_file())
                      : kind == "folder"     ? fs::is_directory(defaults_file()) && fs::is_empty(defaults_file())
                                             : fs::is_symlink(defaults_file());
    EXPECT_TRUE(left);
    EXPECT_EQ(std::distance(fs::directory_iterator(home()), fs::directory_iterator()), 1);
  }
}

}  // namespace
}  // namespace talvo::test::program_run_test
