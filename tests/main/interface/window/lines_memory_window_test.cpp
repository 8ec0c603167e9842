// Peak memory of the 3-D line plot on the graphical road, in the program's
// window with the default arrays: the image processing interface inputs a
// 512 x 512 powder image with noise, DISPLAY, 3-D LINES, and the input
// ends, which leaves the program. The same road without 3-D LINES is the
// floor. The plot may take what the window keeps of it (a copy of the
// image's values, 1 MiB here, from which it makes its 800,000 lines again),
// its horizons and the pieces of a row, and a margin: the address
// sanitizer holds freed memory for a while.
#include <string>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::lines_memory_window_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// Rings about the centre on a background of 50, with counting noise.
std::string powder_image_commands() {
  std::string s = "CREATE DATA\n512\n512\nCADD\n50\n";
  for (const char* angle : {"3.0", "4.9", "6.7", "8.5", "10.4", "12.1", "13.3"})
    s += std::string("RING (ADD POWDER RING)\n100\n100\n256.5\n256.5\n100\n0\n0\n") + angle + "\n800\n1.5\n";
  return s + "POISSONIAN NOISE\nOUTPUT DATA\nTALVO STANDARD FORMAT\npowder.tvo\nEXIT\nyes\n";
}

TEST_F(ProgramRun, ThreeDLinesTakeNoMoreMemoryThanThePageKeepsOfThem) {
  const Outcome made = run("-nogr -dim512x512", powder_image_commands());
  ASSERT_EQ(made.exit_code, 0) << text_of(made);
  const std::string road = "IMAGE PROCESSING (GENERAL)\nINPUT\npowder.tvo\nDISPLAY\n";
  const Outcome floor = run("-com", road, true, kEnvironment);
  ASSERT_EQ(floor.exit_code, 0) << text_of(floor);
  const Outcome lines = run("-com", road + "3-D LINES\n", true, kEnvironment);
  ASSERT_EQ(lines.exit_code, 0) << text_of(lines);
  EXPECT_EQ(count_containing(lines.lines, "WARNING: The hidden line removal algorithm is not perfect"), 1)
      << text_of(lines);
  EXPECT_EQ(lines.errors, "");
  ASSERT_GT(floor.peak_resident_kb, 0);
  const long growth_kb = lines.peak_resident_kb - floor.peak_resident_kb;
  EXPECT_LE(growth_kb, 22 * 1024) << "floor " << floor.peak_resident_kb << " kB, 3-D LINES "
                                  << lines.peak_resident_kb << " kB";
}

}  // namespace
}  // namespace talvo::test::lines_memory_window_test
