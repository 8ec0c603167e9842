// End-to-end run of graphical coordinate input in the program's window: the
// current data is drawn, the macro command QUESTION asks for a graphical
// coordinate, and a second client of the display clicks on the image once
// the input's buttons are drawn. The clicked position becomes the two
// variables, and the log gets the prompt and the point.
#include <cstdlib>
#include <string>
#include <thread>

#include "program_run.h"
#include "window_clicks.h"

namespace talvo::test::coordinate_click_test {
namespace {

const std::string kEnvironment = "LSAN_OPTIONS=print_suppressions=0:suppressions=" TALVO_X11_LEAKS;

// Pixels of the 500 by 707 portrait window from page coordinates.
int pixel_x(float page_x) { return static_cast<int>(page_x * 707.0f); }
int pixel_y(float page_y) { return static_cast<int>((1.0f - page_y) * 707.0f); }

// The value listed for a real variable, or -1 when it is not listed.
float listed(const Outcome& r, const std::string& name) {
  const std::string label = "      " + name + " r = ";
  for (const std::string& line : r.lines) {
    if (line.rfind(label, 0) == 0) return std::strtof(line.c_str() + label.size(), nullptr);
  }
  return -1.0f;
}

TEST_F(ProgramRun, GraphicalCoordinateByAClickOnTheImage) {
  const std::string script =
      "OPEN LOG\ncoordinate.log\nCREATE DATA\n10\n10\nPLOT DATA\n"
      "QUESTION\nGRAPHICAL COORDINATE\nClick on the image\nhelp line\n\\\\\n#X\n#Y\n"
      "LIST VARIABLES\nCLOSE LOG\nEXIT\nyes\n";
  Outcome r;
  std::thread program([&] { r = run("-key -dim10x10 -com", script, true, kEnvironment); });
  // The buttons fill the right-hand column of the interface region
  // (0, 0)-(0.7071, 0.15): "CANCEL" is the top one. Once it shows, the
  // middle of the graph page (where the 10 by 10 image lies) is clicked.
  const bool clicked =
      click_when_yellow("TALVO GRAPHICS WINDOW", pixel_x(0.575f), pixel_y(0.13f), pixel_x(0.35f), pixel_y(0.66f), 60000);
  program.join();
  ASSERT_TRUE(clicked) << "the coordinate input's buttons were not drawn in the window";
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.errors, "");
  const float x = listed(r, "#X");
  const float y = listed(r, "#Y");
  EXPECT_GT(x, 2.0f);
  EXPECT_LT(x, 8.0f);
  EXPECT_GT(y, 2.0f);
  EXPECT_LT(y, 8.0f);
  bool told = false;
  for (const std::string& line : r.lines) {
    told = told || line.rfind("INFO: Graphical coordinate = ", 0) == 0;
    EXPECT_EQ(line.find("not available"), std::string::npos) << line;
  }
  EXPECT_TRUE(told);
  const std::string log = read_file(folder_ / "coordinate.log");
  EXPECT_NE(log.find("Click on the image\nGRAPHICAL INPUT: "), std::string::npos) << log;
}

// A row whose values span nearly the whole range of single precision is
// drawn as a graph in units of a power of ten of them (1E38); the point
// clicked in its upper half is a value of the row, not of the units.
TEST_F(ProgramRun, GraphicalCoordinateByAClickOnAGraphOfTheWidestValues) {
  const std::string script =
      "CREATE DATA\n64\n1\nCADD\n-3E38\nGAUSSIAN\n32\n1\n3E38\n0\n10\n10\nGAUSSIAN\n32\n1\n3E38\n0\n10\n10\n"
      "PLOT DATA\nQUESTION\nGRAPHICAL COORDINATE\nClick on the graph\nhelp line\n\\\\\n#X\n#Y\n"
      "LIST VARIABLES\nEXIT\nyes\n";
  Outcome r;
  std::thread program([&] { r = run("-key -dim64x1 -com", script, true, kEnvironment); });
  const bool clicked =
      click_when_yellow("TALVO GRAPHICS WINDOW", pixel_x(0.575f), pixel_y(0.13f), pixel_x(0.35f), pixel_y(0.8f), 60000);
  program.join();
  ASSERT_TRUE(clicked) << "the coordinate input's buttons were not drawn in the window";
  EXPECT_EQ(r.exit_code, 0);
  const float x = listed(r, "#X");
  const float y = listed(r, "#Y");
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 64.0f);
  // The upper half of the graph: a value of the row between 1E37 and the
  // largest.
  EXPECT_GT(y, 1.0e37f) << text_of(r);
  EXPECT_LE(y, 3.4028235e38f);
}

}  // namespace
}  // namespace talvo::test::coordinate_click_test
