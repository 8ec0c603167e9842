// End-to-end runs of the display views of the image processing interface
// with menus without a window ("-gmm"): a slice stored in the memory and the
// statistics of a region, with their console lines.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::display_views_run_test {
namespace {

bool has_line(const Outcome& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

// A 100 by 100 native image with a broad peak at its centre, "image.tvo".
const std::string kMakeImage =
    "CREATE DATA\n100\n100\nGAUSSIAN\n50\n50\n1000\n0\n20\n20\n"
    "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n";

TEST_F(ProgramRun, ASliceGoesToTheMemoryAndStatisticsAreWritten) {
  ASSERT_EQ(run("-nogr -dim100x100", kMakeImage).exit_code, 0);
  const std::string script =
      "IMAGE PROCESSING (GENERAL)\n"
      "INPUT\nimage.tvo\n"
      "DISPLAY\n"
      // Along row 5 from x = 2 to x = 12.7: ten samples (without the
      // graphics no graph is shown).
      "SLICE\n2\n2.0\n4.5\n12.7\n4.5\n"
      // The whole region, then a rectangle of columns 3-4 and rows 2-3.
      "STATISTICS\n0\nO.K.\n"
      "STATISTICS\n2\n2.2\n1.2\n3.8\n2.8\nO.K.\n"
      "EXIT\n"
      // The slice itself, now the current data.
      "EXCHANGE\nDISPLAY\nSTATISTICS\n0\nO.K.\nEXIT\n"
      "EXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim100x100 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(has_line(r, "INFO: The \"Slice\" is stored in the memory")) << text_of(r);
  // The whole image of 100 x 100 elements.
  const std::vector<std::string> whole = {"INFO: Extremes of polygon (X/Y min, X/Y max) =",
                                          "            0.50      0.50     99.50     99.50",
                                          "      Number of pixels inside polygon =    10000"};
  EXPECT_NE(std::search(r.lines.begin(), r.lines.end(), whole.begin(), whole.end()), r.lines.end()) << text_of(r);
  EXPECT_TRUE(has_line(r, "            2.20      1.20      3.80      2.80")) << text_of(r);
  EXPECT_TRUE(has_line(r, "      Number of pixels inside polygon =        4")) << text_of(r);
  // The slice: ten samples of one row.
  EXPECT_TRUE(has_line(r, "            0.50      1.00      9.50      1.00")) << text_of(r);
  EXPECT_TRUE(has_line(r, "      Number of pixels inside polygon =       10")) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << text_of(r);
  for (const std::string& line : r.lines) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

}  // namespace
}  // namespace talvo::test::display_views_run_test

namespace talvo::test::display_views_run_test {
namespace {

TEST_F(ProgramRun, KeyboardPeepAndSurfaceView) {
  ASSERT_EQ(run("-nogr -dim100x100", kMakeImage).exit_code, 0);
  const std::string script =
      "INPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\n"
      // The corner pixel, then no point.
      "PEEP\n1\n0.5\n0.5\n0\n"
      // The surface view turned once and left.
      "3-D SURFACE PLOT\n+ROT.\nEXIT\n"
      "EXIT\nYES\n";
  const Outcome r = run("-nogr -dim100x100", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_TRUE(has_line(r, "Pixel = (    1,    1)")) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "Average 3*3 intensity ="), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << text_of(r);
  for (const std::string& line : r.lines) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

}  // namespace
}  // namespace talvo::test::display_views_run_test
