// End-to-end run of the maths, filter and geometric sub-menus of the image
// processing interface drawn in the program's window, with every choice and
// answer a line of standard input ("-com"); the keyboard's statistics then
// report what the operations left as the current data. A mask saved into a
// name that cannot be written says why.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::image_sub_menus_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

TEST_F(ProgramRun, ImageSubMenusWorkInTheWindow) {
  // 4.0 everywhere with a spike of 40: divided by 4, smoothed 3 x 3 (the
  // spike spreads to 1 + 9 / 9), turned half round, and transformed by
  // nothing.
  const std::string script =
      "KEYBOARD INTERFACE\nCREATE DATA\n10\n10\nCADD\n4\nSET PIXEL VALUE\n5\n5\n40\n"
      "GUI\nIMAGE PROCESSING (GENERAL)\n"
      "MATHS\nSCALAR /\n4\nEXIT\n"
      "FILTER\nSMOOTH\n3\n3\nEXIT\n"
      "GEOMETRIC\nFLIP\nYES\nYES\nTRANSFORM\nO.K.\nEXIT\n"
      "EXIT\nKEYBOARD INTERFACE\nSTATISTICS\nEXIT\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-com -dim10x10", script, true, kEnvironment);
  const std::string out = read_file(folder_ / ("output" + std::to_string(runs_) + ".txt"));
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << out;
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << out;
  EXPECT_EQ(count_containing(r.lines, "INFO:  Maximum data value =   2.0000"), 1) << out;
  EXPECT_EQ(count_containing(r.lines, "INFO:  Sum of data values =   109.00"), 1) << out;
}

// SAVE MASK into a name that cannot be written: the warning with the name
// and the reason is the window's, and its lines reach the console while the
// answers are typed; the session goes on and the next name is saved.
TEST_F(ProgramRun, SaveMaskThatCannotBeWrittenSaysWhyInTheWindow) {
  fs::create_symlink("loop", folder_ / "loop");
  const std::string script =
      "KEYBOARD INTERFACE\nCREATE DATA\n10\n10\nGUI\nIMAGE PROCESSING (GENERAL)\nMASK\n"
      "SAVE MASK\nloop\nSAVE MASK\nno_folder/x.msk\nSAVE MASK\ngood.msk\nEXIT\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-com -dim10x10", script, true, kEnvironment);
  const std::string out = text_of(r);
  EXPECT_EQ(r.exit_code, 0) << out;
  EXPECT_EQ(r.errors, "");
  for (const std::vector<std::string>& said :
       {std::vector<std::string>{"ERROR IN OPENING FILE", "loop",
                                 "It is a chain of links that loops or holds more than 40 links"},
        std::vector<std::string>{"ERROR IN OPENING FILE", "no_folder/x.msk",
                                 "The folder \"no_folder\" does not exist"}})
    EXPECT_NE(std::search(r.lines.begin(), r.lines.end(), said.begin(), said.end()), r.lines.end()) << out;
  EXPECT_EQ(read_file(folder_ / "good.msk").size(), 1024u + 4u * 10u) << out;
}

}  // namespace
}  // namespace talvo::test::image_sub_menus_window_test
