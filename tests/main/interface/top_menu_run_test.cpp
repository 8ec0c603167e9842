// End-to-end runs of the graphical top menu with menus without a window
// ("-gmm"): its choices, and those of the menus it enters, are read as text
// from standard input ("-com") or from an input macro; the session ends on
// a confirmed "EXIT TALVO" or at the end of the input, and the top menu and
// the keyboard interface enter each other.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::top_menu_run_test {
namespace {

TEST_F(ProgramRun, TopMenuWithoutAWindowIsDrivenAsText) {
  struct Case {
    const char* name;
    std::string options;
    std::string macro;  // the input macro's text, none when empty
    std::string input;
  };
  const Case cases[] = {
      {"standard input as commands", "-gmm -dim10x10 -com", "", kTopMenuScript},
      {"input macro", "-gmm -dim10x10 -mactop_menu.mac", kTopMenuScript, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(folder_ / "talvo.mac");
    fs::remove(folder_ / "talvo.log");
    if (!c.macro.empty()) std::ofstream(folder_ / "top_menu.mac", std::ios::binary) << c.macro;
    const Outcome r = run(c.options, c.input);
    const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
    EXPECT_EQ(r.exit_code, 0) << out;
    EXPECT_EQ(r.errors, "");
    // Every choice and answer of the script is read at the menu prompt.
    EXPECT_EQ(count_containing(r.lines, kMenuPrompt), kTopMenuAnswers) << out;
    // The yes/no questions show their defaults: YES for the file offered,
    // NO for the exit.
    EXPECT_EQ(count_containing(r.lines, std::string(kMenuPrompt) + " [YES]:"), 2) << out;
    EXPECT_EQ(count_containing(r.lines, std::string(kMenuPrompt) + " [NO]:"), 2) << out;
    // "?" of the macros menu writes its help lines on the console.
    EXPECT_EQ(count_containing(r.lines, "CLOSE LOG FILE: Stop recording a session log"), 1) << out;
    EXPECT_EQ(count_containing(r.lines, "not available"), 0) << out;

    const std::vector<std::string> recorded = split_lines(read_file(folder_ / "talvo.mac"));
    EXPECT_NE(std::search(recorded.begin(), recorded.end(), kTopMenuRecorded.begin(), kTopMenuRecorded.end()),
              recorded.end())
        << read_file(folder_ / "talvo.mac");
    // The log holds what happened between opening and closing it: the help
    // of the menu, between the lines that mark a message box.
    const std::string log = read_file(folder_ / "talvo.log");
    EXPECT_NE(log.find("(NOTE: Graphical user interface controlled text output of the following text)\n"
                       "EXIT: Exit TALVO\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("EXIT TALVO"), std::string::npos) << log;

    // The run shuts down in full and in order: the trailer comes last.
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
  }
}

TEST_F(ProgramRun, TopMenuEndOfInputIsAConfirmedExit) {
  struct Case {
    const char* name;
    std::string input;
  };
  const Case cases[] = {
      {"at the menu", "mac\nexit\n"},
      {"at the exit question", "EXIT TALVO\n"},
      {"inside the keyboard interface", "KEYB\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run("-gmm -dim10x10 -com", c.input);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
    EXPECT_NE(read_file(defaults_file()), "");
  }
}

TEST_F(ProgramRun, TopMenuAndKeyboardInterfaceEnterEachOther) {
  // The top menu's keyboard interface leaves on "EXIT" without a question;
  // the menu its "GUI" command enters is a top-level menu again, whose exit
  // is confirmed and returns to that keyboard interface.
  const std::string input =
      "KEYBOARD INTERFACE\n"
      "GUI\n"
      "EXIT TALVO\nYES\n"
      "EXIT\n"
      "EXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim10x10 -com", input);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(count_containing(r.lines, "Main menu: ENTER COMMAND"), 2) << out;
  EXPECT_EQ(count_containing(r.lines, "INFO: Control transferred to graphics window"), 1) << out;
  EXPECT_EQ(count_containing(r.lines, "[NO]:EXIT"), 0) << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
}

TEST_F(ProgramRun, TopMenuFromTheKeyboardReturnsOnExitMenu) {
  // Started from the program's own keyboard interface, the menu's exit is
  // "EXIT MENU" and asks nothing; "EXIT TALVO" is not among its choices.
  const Outcome r = run("-nogr -dim10x10 -com", "GUI\nEXIT TALVO\nEXIT M\nEXIT\nYES\n");
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(count_containing(r.lines, "Main menu: ENTER COMMAND"), 2) << out;
  EXPECT_EQ(count_containing(r.lines, "does not correspond to any of the available choices"), 1) << out;
  EXPECT_EQ(count_containing(r.lines, std::string(kMenuPrompt) + " [NO]:"), 0) << out;
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << out;
}

}  // namespace
}  // namespace talvo::test::top_menu_run_test
