// End-to-end runs of the image tools: the keyboard commands of the
// corrections and study tools, and the maths, filter and geometric
// sub-menus of the image processing interface with menus typed as text
// ("-gmm"), whose results the keyboard's statistics then report.
#include <algorithm>
#include <string>

#include "program_run.h"
#include "support/fit_stopped_line.h"
#include "top_menu_script.h"

namespace talvo::test::image_tools_run_test {
namespace {

bool has_text(const Outcome& r, const std::string& part) { return text_of(r).find(part) != std::string::npos; }

TEST_F(ProgramRun, KeyboardToolsAnswerWithTheirResults) {
  // Memory (20, 70), current (50, 150): scale 2 and offset -10. Then the
  // entropy of the two values (150 is escaped from the code), the image-plate linearisation of 32768 and
  // the residuals of predictor 1 brought forward by "EXCHANGE".
  const std::string script =
      "CREATE DATA\n2\n1\nSET PIXEL VALUE\n1\n1\n20\nSET PIXEL VALUE\n2\n1\n70\nEXCHANGE\n"
      "CREATE DATA\n2\n1\nSET PIXEL VALUE\n1\n1\n50\nSET PIXEL VALUE\n2\n1\n150\n"
      "OFFSET/SCALE\nNO\n100\n\n\n\n290\n"
      "ENTROPY\n"
      "PREDICTOR\n1\nEXCHANGE\nSTATISTICS\n"
      "CREATE DATA\n1\n1\nCADD\n32768\nFUJI LINEARISATION\n\n\n\nSTATISTICS\n"
      "EXIT\nyes\n";
  const Outcome r = run("-nogr -dim4x4", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_FALSE(has_text(r, "not available in this version")) << text_of(r);
  for (const char* line : {"INFO: Scaling factor =     2.0000", "INFO: Offset =    -10.000",
                           "INFO: Entropy of image (bits per pixel) =      1.00000",
                           "Number of escaped pixels =          1",
                           // Residuals 50 and 150 - 50.
                           "INFO:  Sum of data values =   150.00", "INFO:  Maximum data value =   40.000"})
    EXPECT_TRUE(has_text(r, line)) << line << "\n" << text_of(r);
}

TEST_F(ProgramRun, VariancesFromFlatDataAreZero) {
  const Outcome r = run("-nogr -dim8x8 -var", "CREATE DATA\n8\n8\nCADD\n100\nVARIANCES DEFINITION\n\n\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_TRUE(has_text(r, "Scaling constant =   0.0000")) << text_of(r);
}

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

TEST_F(ProgramRun, SurfaceThroughClickedPointsOfConstantData) {
  // Sixteen clicks typed on a 4 x 4 grid of a constant 5: the surface is 5
  // everywhere, fitted exactly; fifteen are refused.
  auto clicks = [](int n) {
    std::string text = std::to_string(n) + "\n";
    for (int k = 0; k < n; ++k)
      text += std::to_string(2 + (k % 4) * 5) + ".5\n" + std::to_string(2 + (k / 4) * 5) + ".5\n";
    return text;
  };
  const std::string start = "KEYBOARD INTERFACE\nCREATE DATA\n20\n20\nCADD\n5\nSURFACE INTERPOLATION\n";
  Outcome r = run("-gmm -dim20x20 -com", start + clicks(16) + "10\nEXCHANGE\nSTATISTICS\nEXIT\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_TRUE(has_text(r, "INFO: Achieved RMS closeness of fit =   0.000000")) << text_of(r);
  EXPECT_TRUE(has_text(r, "INFO:  Average (mean) data value =   5.0000")) << text_of(r);
  r = run("-gmm -dim20x20 -com", start + clicks(15) + "10\nEXIT\n" + kLeave);
  EXPECT_TRUE(has_text(r, "SURFIT ERROR: m is too small wrt kx and ky")) << text_of(r);
  EXPECT_TRUE(has_text(r, "WARNING: Problem fitting coordinates: SURFIT Error status =     10")) << text_of(r);
}

// A 25 x 25 image of 5 x 5 blocks: zero on the left, rising by 10 a block
// row on the right (a sloping surface with a step), and its 25 block
// centres clicked. Asked for to an RMS closeness of 0.04, the surface's
// search for the smoothing parameter reaches its iteration limit: the
// warning says so, how far the last iteration got and how to go on; asked
// again to 0.1 it converges. From the keyboard started alone and from the
// graphical menu's keyboard interface.
TEST_F(ProgramRun, SurfaceThatReachesItsIterationLimitSaysSo) {
  std::string image = "CREATE DATA\n25\n25\n";
  for (int j = 1; j <= 4; ++j) image += "REGION\n15.5\n" + std::to_string(5 * j) + ".5\n24.5\n24.5\nCADD\n10\n";
  image += "FULL REGION\n";
  std::string clicks = "25\n";
  for (int k = 0; k < 25; ++k)
    clicks += std::to_string(2 + (k % 5) * 5) + ".5\n" + std::to_string(2 + (k / 5) * 5) + ".5\n";
  const std::string fits =
      image + "SURFACE INTERPOLATION\n" + clicks + "0.04\nSURFACE INTERPOLATION\n" + clicks + "0.1\n";
  struct Road {
    const char* name;
    std::string options, script;
  };
  const Road roads[] = {{"keyboard", "-nogr -dim25x25", fits + "EXIT\nYES\n"},
                        {"graphical menu", "-gmm -dim25x25 -com", "KEYBOARD INTERFACE\n" + fits + "EXIT\n" + kLeave}};
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    const Outcome r = run(road.options, road.script);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    // Without "-com" the answers are not echoed, and the warning follows
    // the prompt on its line.
    const auto warning = std::find_if(r.lines.begin(), r.lines.end(), [](const std::string& line) {
      return line.find("WARNING: Problem fitting coordinates: SURFIT Error status =      3") != std::string::npos;
    });
    ASSERT_NE(warning, r.lines.end()) << text_of(r);
    ASSERT_NE(warning + 1, r.lines.end());
    const auto stop = fit_stopped_line(*(warning + 1));
    ASSERT_TRUE(stop) << *(warning + 1);
    EXPECT_EQ(stop->count, 20);
    EXPECT_EQ(stop->unit, "iteration");
    EXPECT_LT(stop->sum_after, stop->sum_before);
    EXPECT_EQ(stop->advice, "SURFACE INTERPOLATION again with a larger RMS CLOSENESS OF FIT to go on");
    EXPECT_EQ(fit_stopped_lines(r.lines).size(), 1u);
    EXPECT_TRUE(has_text(r, "INFO: Achieved RMS closeness of fit =  0.1000001")) << text_of(r);
  }
}

// A 10 x 10 image of 4.0 made at the keyboard, then the workbench.
const std::string kToWorkbench =
    "KEYBOARD INTERFACE\nCREATE DATA\n10\n10\nCADD\n4\nGUI\nIMAGE PROCESSING (GENERAL)\n";
const std::string kToStatistics = "EXIT\nKEYBOARD INTERFACE\nSTATISTICS\n";

// An image of 3E38, beyond 1.7E38: the keyboard's statistics and those of
// the workbench's maths menu give its own value as the smallest, and the
// keyboard's its sum.
TEST_F(ProgramRun, StatisticsOfAnImageBeyond1Point7E38GiveItsValue) {
  const Outcome r = run("-gmm -dim10x10 -com",
                        "KEYBOARD INTERFACE\nCREATE DATA\n10\n10\nCADD\n3E38\nSTATISTICS\nGUI\n"
                        "IMAGE PROCESSING (GENERAL)\nMATHS\nSTATISTICS\n0\n\nEXIT\nEXIT\n" +
                            kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_TRUE(has_text(r, "INFO:  Minimum data value =  0.30000E+39")) << text_of(r);
  // A hundred of them sum beyond the largest float.
  EXPECT_TRUE(has_text(r, "INFO:  Sum of data values =  0.30000E+41")) << text_of(r);
  EXPECT_TRUE(has_text(r, "Smallest value =  3.00000E+38 Largest value =  3.00000E+38")) << text_of(r);
}

TEST_F(ProgramRun, MathsSubMenuChangesTheCurrentData) {
  struct Case {
    const char* name;
    std::string choices;
    std::string expected;
  };
  const Case cases[] = {
      {"a division by 4", "SCALAR /\n4\n", "INFO:  Average (mean) data value =   1.0000"},
      {"a division by zero refused", "SCALAR /\n0\n", "INFO:  Average (mean) data value =   4.0000"},
      {"an escaped constant changes nothing", "SCALAR *\n\\\\\n", "INFO:  Average (mean) data value =   4.0000"},
      {"an addition then a square", "SCALAR +\n1\nX^(n)\n2\n", "INFO:  Average (mean) data value =   25.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run("-gmm -dim10x10 -com", kToWorkbench + "MATHS\n" + c.choices + "EXIT\n" + kToStatistics +
                                                    "EXIT\n" + kLeave);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_TRUE(has_text(r, c.expected)) << text_of(r);
  }
  // The operations with the memory need a defined memory.
  const Outcome r =
      run("-gmm -dim10x10 -com", kToWorkbench + "MATHS\nADD\nSCALAR /\n0\nEXIT\n" + kToStatistics + "EXIT\n" + kLeave);
  EXPECT_EQ(count_containing(r.lines, "MEMORY NOT DEFINED"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "NOT POSSIBLE TO DIVIDE BY ZERO"), 1) << text_of(r);
}

TEST_F(ProgramRun, FilterAndGeometricResultsAreExchangedWithTheMemory) {
  struct Case {
    const char* name;
    std::string choices;
    std::string expected;
  };
  // With a spike of 40 at (5, 5): the smoothed data are on display,
  // "EXCHANGE" brings the data back.
  const std::string spike = "KEYBOARD INTERFACE\nCREATE DATA\n10\n10\nCADD\n4\nSET PIXEL VALUE\n5\n5\n40\n"
                            "GUI\nIMAGE PROCESSING (GENERAL)\n";
  for (const auto& [choices, expected] :
       {std::pair<std::string, std::string>{"FILTER\nSMOOTH\n3\n3\nEXIT\n", "INFO:  Maximum data value =   8.0000"},
        {"FILTER\nSMOOTH\n3\n3\nEXCHANGE\nEXIT\n", "INFO:  Maximum data value =   40.000"},
        {"FILTER\nMEDIAN\n3\n3\nEXIT\n", "INFO:  Maximum data value =   4.0000"}}) {
    SCOPED_TRACE(choices);
    const Outcome r = run("-gmm -dim10x10 -com", spike + choices + kToStatistics + "EXIT\n" + kLeave);
    EXPECT_TRUE(has_text(r, expected)) << text_of(r);
  }
  const Case cases[] = {
      // Re-binning 2 x 2 sums blocks of four: 5 x 5 values of 16.
      {"re-binning", "GEOMETRIC\nRE-BIN\n2\n2\n1\n1\nEXIT\n", "INFO:  Maximum data value =   16.000"},
      {"a cyclic shift", "GEOMETRIC\nCYCLIC SHIFT\n-1\nEXIT\n", "INFO:  Sum of data values =   400.00"},
      {"a transformation left as it is", "GEOMETRIC\nTRANSFORM\nO.K.\nEXIT\n",
       "INFO:  Sum of data values =   400.00"},
      // A vertical line two columns in mirrors most of the image off the
      // array: the mirror image on display has empty columns.
      {"a reflection", "GEOMETRIC\nREFLECT\n2\n2\n0\n2\n10\nO.K.\nEXIT\n",
       "INFO:  Minimum data value =   0.0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome r = run("-gmm -dim10x10 -com", kToWorkbench + c.choices + kToStatistics + "EXIT\n" + kLeave);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_FALSE(has_text(r, "not available in this version")) << text_of(r);
    EXPECT_TRUE(has_text(r, c.expected)) << text_of(r);
  }
}

}  // namespace
}  // namespace talvo::test::image_tools_run_test
