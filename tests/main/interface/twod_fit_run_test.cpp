// End-to-end runs of the two-dimensional fitting interface with menus
// without a window ("-gmm"): an image is read, a model is entered by typed
// coordinates, fitted, and the model left in the memory.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::twod_fit_run_test {
namespace {

bool has_line(const Outcome& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

void expect_clean_end(const Outcome& r) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const std::string& line : r.lines) EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
}

// A 64 by 64 image of a rotated Gaussian peak at (30, 34), "image.tvo".
const std::string kMakeImage =
    "CREATE DATA\n64\n64\nGAUSSIAN\n30\n34\n500\n20\n3\n2\n"
    "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n";

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

TEST_F(ProgramRun, TwoDimensionalModelIsEnteredFittedAndLeftInTheMemory) {
  ASSERT_EQ(run("-nogr -dim64x64", kMakeImage).exit_code, 0);
  const std::string script =
      "2-D FITTING\n"
      // Nothing to show or constrain yet.
      "RESULTS\nO.K.\nCONSTRAINTS\nOPTIMISE\nO.K.\n"
      "INPUT\nimage.tvo\n"
      "OPTIMISE\nO.K.\nSUBTRACT\nO.K.\n"
      // A constant background, then a Gaussian by its centre and two
      // half-height points; a second polynomial is refused.
      "INITIALISE\n2-D POLYNOMIAL\n0\n0\n0\n0\n2-D POLYNOMIAL\nO.K.\n"
      "GAUSSIAN\n1\n30.5\n33.5\n1\n33\n34.5\n1\n29.8\n36\n"
      "EXIT\n"
      "OPTIMISE\nRESULTS\nO.K.\n"
      // The fit again from its own result.
      "OPTIMISE\n" +
      kLeave;
  const Outcome r = run("-gmm -dim64x64 -com", script);
  expect_clean_end(r);
  const std::string text = text_of(r);
  EXPECT_TRUE(has_line(r, "WARNING: No parameters; parameters must be input using \"INITIALISE\"")) << text;
  EXPECT_EQ(count_containing(r.lines, "NO RESULTS DEFINE: USE \"OPTIMISE\""), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "NO FIT MODEL: USE \"INITIALSE\""), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "The 2-D polynomial is already defined"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "MEMORY NOT DEFINED"), 1) << text;
  EXPECT_TRUE(has_line(r, "INFO: As you input model features the model is built up. The intensity")) << text;
  EXPECT_EQ(count_containing(r.lines, "INFO: The fit model is stored in the \"memory\", use \"EXCHANGE\""), 2)
      << text;
  EXPECT_EQ(count_containing(r.lines, "      to view the fit model."), 2) << text;

  // The results page: the background and the peak as made.
  const std::vector<std::string> head = {"PARAMETERS OF FIT", " ", " ", "No Quantity  Value      Error", " "};
  const auto at = std::search(r.lines.begin(), r.lines.end(), head.begin(), head.end());
  ASSERT_NE(at, r.lines.end()) << text;
  const std::vector<std::string> names = {"PCH 0X 0Y", "GAU 1 XCe", "GAU 1 YCe", "GAU 1 MAX",
                                          "GAU 1 1SD", "GAU 1 2SD", "GAU 1 ANG", "GAU 1 INT"};
  const std::vector<float> values = {0.0f, 30.0f, 34.0f, 500.0f, 3.0f, 2.0f, 0.349066f, 18849.56f};
  for (std::size_t k = 0; k < names.size(); ++k) {
    const std::string& line = *(at + 5 + static_cast<std::ptrdiff_t>(k));
    EXPECT_EQ(line.substr(0, 9), names[k]) << text;
    EXPECT_NEAR(std::stof(line.substr(11, 12)), values[k], std::max(0.01f, 2.0e-3f * values[k])) << line;
    if (k < 7) {
      EXPECT_EQ(line.substr(24), " 0.00E+00") << line;
    }
  }
  EXPECT_EQ(stored("2DFIT_ITERATIONS"), "11.50000") << read_file(defaults_file());
}

TEST_F(ProgramRun, TooManyTypedCoordinatesAreAskedAgainAndTheInterfaceStays) {
  ASSERT_EQ(run("-nogr -dim64x64", kMakeImage).exit_code, 0);
  // GAUSSIAN takes one point at a time: the count 3 is refused and asked
  // again; the peak is then entered and the fit runs in the same interface.
  const std::string script =
      "2-D FITTING\nINPUT\nimage.tvo\n"
      "INITIALISE\nGAUSSIAN\n3\n1\n30.5\n33.5\n1\n33\n34.5\n1\n29.8\n36\nEXIT\n"
      "OPTIMISE\nRESULTS\nO.K.\n" +
      kLeave;
  const Outcome r = run("-gmm -dim64x64 -com", script);
  expect_clean_end(r);
  const std::string text = text_of(r);
  EXPECT_EQ(count_containing(r.lines, "Bad status"), 0) << text;
  EXPECT_EQ(count_containing(r.lines, "NUMBER OF COORDINATES (GRAPHICAL INPUT) (Range: 0 to 1)"), 4) << text;
  EXPECT_EQ(count_containing(r.lines, "Enter valid integer value"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "GAU 1 XCe"), 1) << text;
}

}  // namespace
}  // namespace talvo::test::twod_fit_run_test
