// End-to-end run of the maths, filter and geometric sub-menus of the image
// processing interface drawn in the program's window, with every choice and
// answer a line of standard input ("-com"); the keyboard's statistics then
// report what the operations left as the current data.
#include <string>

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

}  // namespace
}  // namespace talvo::test::image_sub_menus_window_test
