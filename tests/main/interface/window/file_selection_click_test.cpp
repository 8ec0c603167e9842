// End-to-end run of the graphical file selection in the program's window:
// an input macro ("-mac") asks for a data file with the macro command
// QUESTION; the question is for the person at the window, so the file
// selection page is drawn there, starting in the folder the question
// offers. A second client of the display clicks the one file listed; the
// macro then inputs it and writes it again, and the copy equals the file.
#include <algorithm>
#include <fstream>
#include <string>
#include <thread>

#include "file_selection_script.h"
#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::file_selection_click_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, FileClickedInTheWindowIsInputFromAMacro) {
  fs::create_directories(folder_ / "data");
  const Outcome made = run("-nogr -dim10x10", kMakeSource);
  ASSERT_EQ(made.exit_code, 0);

  std::ofstream(folder_ / "copy.mac") << choose_and_copy(folder_.string(), "") << "EXIT\nYES\n"
                                      << "%!*\\ END OF IO MACRO FILE\n";
  // The page fills the portrait window (500 by 707 pixels, page width
  // 0.7071): the file list is the right half from 0.15 to 0.825 high, and
  // its first row lies just under its top. The point is right of the
  // name, on the yellow face of the list.
  const int x = static_cast<int>(0.65f * 707.0f);
  const int y = static_cast<int>((1.0f - 0.805f) * 707.0f);
  Outcome r;
  std::thread program([&] { r = run("-key -dim10x10 -maccopy.mac", "", true, kEnvironment); });
  const bool clicked = click_on_yellow("TALVO GRAPHICS WINDOW", x, y, 60000);
  program.join();
  ASSERT_TRUE(clicked) << "the file selection page was not drawn in the window";
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("not available"), std::string::npos) << line;
    EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
  }
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd);
  // The data arrived: the copy is the file clicked, byte for byte.
  ASSERT_TRUE(fs::exists(folder_ / "copy.tvo"));
  EXPECT_EQ(read_file(folder_ / "copy.tvo"), read_file(folder_ / "data" / "source.tvo"));
  // The log holds the choice.
  const std::vector<std::string> log = split_lines(read_file(folder_ / kSelectionLog));
  const std::vector<std::string> choice = {"GUI: FILE SELECTION",
                                           "FILE = " + (folder_ / "data" / "source.tvo").string()};
  EXPECT_NE(std::search(log.begin(), log.end(), choice.begin(), choice.end()), log.end())
      << read_file(folder_ / kSelectionLog);
}

}  // namespace
}  // namespace talvo::test::file_selection_click_test
