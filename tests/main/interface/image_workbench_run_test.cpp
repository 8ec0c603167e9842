// End-to-end runs of the image processing interface with menus without a
// window ("-gmm"): its choices are read as text from standard input, with
// and without data; and the keyboard's display commands.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::image_workbench_run_test {
namespace {

bool has_line(const Outcome& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

void expect_clean_end(const Outcome& r) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  }
}

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

TEST_F(ProgramRun, WithoutDataTheChoicesOnDataAreRefusedAndTheOthersAct) {
  const std::vector<std::string> on_data = {"FILTER", "GEOMETRIC", "MASK",  "MATHS",     "MOVEMENT",
                                            "OUTPUT", "ZOOM IN",   "DISPLAY", "PRINT", "Z-SCALING"};
  std::string script = "IMAGE PROCESSING (GENERAL)\n";
  for (const std::string& choice : on_data) script += choice + "\n";
  // The others act: FULL and UN-ZOOM have no data to show, the options menu
  // opens, EXCHANGE swaps with the empty memory, and the help texts show.
  script += "FULL\nUN-ZOOM\nOPTIONS\nEXIT\nEXCHANGE\n?\nO.K.\nHELP\nO.K.\n" + kLeave;
  const Outcome r = run("-gmm -dim20x20 -com", script);
  expect_clean_end(r);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 10) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << text_of(r);
  EXPECT_TRUE(has_line(r, "ZOOM IN: Graphical region of interest definition")) << text_of(r);
  EXPECT_TRUE(has_line(r, "        Welcome to the TALVO Image")) << text_of(r);
}

// A 100 by 100 native image with a broad peak at its centre, "image.tvo".
const std::string kMakeImage =
    "CREATE DATA\n100\n100\nGAUSSIAN\n50\n50\n1000\n0\n20\n20\n"
    "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n";

TEST_F(ProgramRun, AnInputImageIsZoomedAndItsScaleKeptForTheNextRun) {
  ASSERT_EQ(run("-nogr -dim100x100", kMakeImage).exit_code, 0);
  const std::string script =
      "IMAGE PROCESSING (GENERAL)\n"
      "INPUT\nimage.tvo\n"
      "ZOOM IN\n2\n10.2\n40.7\n3.9\n20.1\n"
      // Equal limits are refused and asked again; the maximum stepped up by
      // a ninth of the range and down by a tenth of the new one comes back.
      "Z-SCALING\nUSER MIN/MAX\n5\n5\nO.K.\n100\n900\n+ MAXIMUM\n- MAXIMUM\nLOG SCALE\nEXIT\n"
      "MOVEMENT\nRIGHT\nEXIT\n"
      // Without the graphics no page can be drawn: nothing is asked.
      "PRINT\n"
      // The options: the colour bar switched off, a grid switched on, a
      // colour table chosen; each "?" lists the items as they now read.
      "OPTIONS\nNO LUT\n?\nO.K.\nGRID\nHORIZONTAL COARSE\n?\nO.K.\nEXIT\n"
      "COLOURS\nTEMPERATURE\nEXIT\nEXIT\n" +
      kLeave;
  const Outcome r = run("-gmm -dim100x100 -com", script);
  expect_clean_end(r);
  EXPECT_TRUE(has_line(r, "INFO: Zoom pixel region = (     4,     21) to (    11,     41)")) << text_of(r);
  EXPECT_TRUE(has_line(r, "WARNING: The minimum of the range has been set greater than or equal to the"));
  EXPECT_EQ(count_containing(r.lines, "MINIMUM DISPLAY VALUE"), 2);
  EXPECT_EQ(stored("Z_SCALING_MODE"), "1");
  EXPECT_EQ(stored("Z_SCALING_MINIMUM"), "100.0000");
  EXPECT_NEAR(std::stof(stored("Z_SCALING_MAXIMUM")), 900.0f, 0.01f);
  EXPECT_EQ(stored("Z_SCALING_LOG"), "TRUE");
  EXPECT_TRUE(has_line(r, "DRAW LUT: Add the look-up table to the image display")) << text_of(r);
  EXPECT_TRUE(has_line(r, "NO HORIZONTAL COARSE: Remove horizontal coarse grid lines")) << text_of(r);
  EXPECT_TRUE(has_line(r, "VERTICAL COARSE: Add vertical coarse grid lines")) << text_of(r);
  EXPECT_EQ(stored("COLOUR_TABLE"), "TEMPERATURE");
  EXPECT_TRUE(has_line(r, "WARNING: Graphics system is turned off. You must \"EXIT\" and restart TALVO"))
      << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "PostScript output file"), 0) << text_of(r);
}

TEST_F(ProgramRun, KeyboardDisplayCommandsAskAndSet) {
  const std::string script =
      // A minimum equal to the maximum starts again at the mode.
      "Z-SCALE\n1\n5\n5\n2\n7\nYES\n"
      "POSTSCRIPT OPTIONS\nPOSTSCRIPT OPTIONS\n"
      "DISPLAY LIMITS\n0\n10001\n100\n200\n"
      "EXIT\nYES\n";
  const Outcome r = run("-nogr -dim20x20 -com", script);
  expect_clean_end(r);
  EXPECT_EQ(count_containing(r.lines, "IMAGE Z-SCALING MODE (Range: 0 to 4)"), 2) << text_of(r);
  EXPECT_TRUE(has_line(r, "WARNING: maximum of the display range. You must reset the values."));
  EXPECT_EQ(stored("Z_SCALING_MODE"), "2");
  EXPECT_EQ(stored("Z_SCALING_MINIMUM"), "7.000000");
  EXPECT_EQ(stored("Z_SCALING_LOG"), "TRUE");
  // Two switches give the two settings in turn.
  const std::string text = text_of(r);
  const std::size_t black = text.find("INFO: Black and white PostScript output will be produced");
  const std::size_t colour = text.find("INFO: Colour PostScript output will be produced");
  EXPECT_EQ(count_containing(r.lines, "WARNING: The user input may change for this option"), 2) << text;
  ASSERT_NE(black, std::string::npos) << text;
  ASSERT_NE(colour, std::string::npos) << text;
  EXPECT_LT(black, colour);
  // 0 and 10001 are refused.
  EXPECT_EQ(count_containing(r.lines, "Enter integer in given range"), 2) << text_of(r);
}

TEST_F(ProgramRun, OnOneRowTheDisplayMenuShowsItsGraphAndWaits) {
  ASSERT_EQ(run("-nogr -dim100x100", kMakeImage).exit_code, 0);
  const std::string script =
      "IMAGE PROCESSING (GENERAL)\nINPUT\nimage.tvo\n"
      // Both corners in row 41: a region one row high.
      "ZOOM IN\n2\n10.2\n40.3\n60.7\n40.6\n"
      "DISPLAY\nCONTOUR PLOT\n?\nO.K.\nEXIT\n?\nO.K.\nEXIT\n" +
      kLeave;
  const Outcome r = run("-gmm -dim100x100 -com", script);
  expect_clean_end(r);
  EXPECT_TRUE(has_line(r, "INFO: Zoom pixel region = (    11,     41) to (    61,     41)")) << text_of(r);
  // The wait menu's help, then the display menu's, with its own order.
  const std::vector<std::string> helps = {"EXIT: Exit from current display and continue",
                                          "?: Display list of commands with short description",
                                          "PRINT: Output current graphics to PostScript file"};
  EXPECT_NE(std::search(r.lines.begin(), r.lines.end(), helps.begin(), helps.end()), r.lines.end()) << text_of(r);
  const std::vector<std::string> display = {"PRINT: Output current graphics to PostScript file",
                                            "STATISTICS: Integration statistics, average, sigma etc."};
  EXPECT_NE(std::search(r.lines.begin(), r.lines.end(), display.begin(), display.end()), r.lines.end())
      << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "not available"), 0) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::image_workbench_run_test
