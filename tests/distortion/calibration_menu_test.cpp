#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "dialogue/database/database.h"
#include "distortion/calibration_menu.h"
#include "distortion/distortion_state.h"
#include "records/main_state.h"
#include "support/fit_stopped_line.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::calibration_menu_test {
namespace {

class CalibrationMenu : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    *record_pointers().current_data = make_image(20, 20, [](int32_t x, int32_t y) { return float(x + y); });
  }
  std::string menu(const std::string& answers) {
    set_input(answers);
    ConsoleCapture console;
    TVO_CALIBRATION("data.tvo", status);
    return console.text();
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  calibration_menu_state& state() { return distortion_state().calibration; }
  // Found peaks of an n x n grid 4 pixels apart, from (2, 2), with the
  // distortions of each column c and row r.
  void found_grid(int32_t n, const std::function<float(int32_t, int32_t)>& x_distortion,
                  const std::function<float(int32_t, int32_t)>& y_distortion) {
    GRID_PEAK_TABLE& t = state().table;
    t.columns = n;
    t.rows = n;
    for (int32_t r = 1; r <= n; ++r)
      for (int32_t c = 1; c <= n; ++c) {
        t.x[t.at(c, r)] = 4.0f * static_cast<float>(c) - 2.0f;
        t.y[t.at(c, r)] = 4.0f * static_cast<float>(r) - 2.0f;
        t.x_distortion[t.at(c, r)] = x_distortion(c, r);
        t.y_distortion[t.at(c, r)] = y_distortion(c, r);
      }
    state().peaks_found = true;
  }
};

// Commands that need found peaks, a spline or a table warn and suggest the
// command that cures it.
TEST_F(CalibrationMenu, MissingPreconditionsWarnAndSuggestTheCure) {
  struct row {
    const char* command;
    const char* warning;
    const char* next;
  };
  const row rows[] = {
      {"VIEW PEAKS", "WARNING: No peak centres have been found you must \"FIND PEAKS\"", "[FIND PEAKS]"},
      {"FIT GRID PEAKS", "WARNING: No peak centres have been found you must \"FIND PEAKS\"", "[FIND PEAKS]"},
      {"INVERSE DISTORTED/IDEAL", "WARNING: No peak centres have been found", "[FIND PEAKS]"},
      {"SPATIAL CORRECTION",
       "WARNING: No spatial calibration function exists present, you must \"FIT GRID\"\n         to create a "
       "function.",
       "[FIT GRID PEAKS]"},
      {"CALCULATE FITTED DISTORTION", "you must \"FIT GRID PEAKS\"\nWARNING: to create a function.",
       "[FIT GRID PEAKS]"},
      {"STORE LOOK-UP TABLE",
       "WARNING: No spatial distortion look-up table is defined, you must use\n         \"LOOK-UP TABLE (SPATIAL "
       "DISTORTION)\"\n",
       "[LOOK-UP TABLE (SPATIAL DISTORTION)]"},
      {"FAST CORRECTION", "         \"LOOK-UP TABLE (SPATIAL DISTORTION)\" or\n         \"LOAD LOOK-UP TABLE\"",
       "[LOOK-UP TABLE (SPATIAL DISTORTION)]"},
  };
  for (const row& r : rows) {
    const std::string text = menu(std::string(r.command) + "\nEXIT\nNO\n");
    ASSERT_EQ(status, STATUS_GOOD) << r.command;
    EXPECT_TRUE(has(text, "Calibration sub-menu: ENTER COMMAND [FIND PEAKS]:")) << text;
    EXPECT_TRUE(has(text, r.warning)) << r.command << "\n" << text;
    EXPECT_TRUE(has(text, std::string(r.next) + ":")) << r.command << "\n" << text;
  }
}

TEST_F(CalibrationMenu, DirectionSwitchAndSizeLimits) {
  menu("EXIT\nNO\n");
  state().peaks_found = true;
  const std::string text = menu("INVERSE DISTORTED/IDEAL\nINVERSE DISTORTED/IDEAL\nSIZE (IMAGE DISPLAY)\n49\n5001\n50\n"
                                "HELIOTAX CORRECTION FILE\nEXIT\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD);
  const std::size_t first = text.find("INFO: Distortion now defined from ideal grid to distorted grid");
  const std::size_t second = text.find("INFO: Distortion now defined from distorted grid to ideal grid");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_TRUE(state().distorted_to_ideal);
  EXPECT_EQ(state().display_size, 50);
  EXPECT_TRUE(has(text, "WARNING: This option has been temporarily removed. Please request"));
  EXPECT_TRUE(has(text, "[HELIOTAX CORRECTION FILE]:"));
}

// The first call takes its grid spacing and display size from the format
// of the last input; later calls keep them.
TEST_F(CalibrationMenu, FirstCallSettingsFollowTheInputFormat) {
  int code = 0;
  IO_SET_KEYVALUE("#INPUT_FORMAT", 10, "IMAGEQUANT", code, status);
  menu("EXIT\nNO\n");
  EXPECT_EQ(state().grid_spacing, 4000.0f);
  EXPECT_EQ(state().display_size, 400);
  IO_SET_KEYVALUE("#INPUT_FORMAT", 4, "TIFF", code, status);
  menu("EXIT\nNO\n");
  EXPECT_EQ(state().grid_spacing, 4000.0f);

  distortion_state_reset_for_tests();
  menu("EXIT\nNO\n");
  EXPECT_EQ(state().grid_spacing, 5000.0f);
  EXPECT_EQ(state().display_size, 600);
}

// Destroying the arrays on leaving keeps the look-up table: the next
// entry suggests the fast correction, which needs a defined memory.
TEST_F(CalibrationMenu, TableSurvivesTheDestructionOfTheArrays) {
  menu("EXIT\nNO\n");
  state().peaks_found = true;
  state().table_defined = true;
  menu("EXIT\nYES\n");
  EXPECT_FALSE(state().arrays_allocated);
  EXPECT_FALSE(state().peaks_found);
  const std::string text = menu("\nEXIT\nNO\n");
  EXPECT_TRUE(state().arrays_allocated);
  EXPECT_TRUE(has(text, "ENTER COMMAND [FAST CORRECTION]:"));
  EXPECT_TRUE(has(text, "WARNING: Memory arrays do not exist you must create them with \"DIMENSIONS\""));
  EXPECT_TRUE(has(text, "[EXIT]:"));
}

// A file that is not a spline: the table is discarded, the spline flag
// stays; an escape at a question is reported and the status reset on YES.
TEST_F(CalibrationMenu, UnreadableSplineAndStatusReset) {
  ScratchFolder folder("calibration_menu");
  std::ofstream(folder.path("other.txt")) << "not a spline\n";
  menu("EXIT\nNO\n");
  state().table_defined = true;
  const std::string text = menu("INPUT SPATIAL FUNCTION\n" + folder.path("other.txt") + "\nEXIT\nNO\n");
  EXPECT_TRUE(has(text, "WARNING: Interpolation function coefficients have not been input")) << text;
  EXPECT_FALSE(state().table_defined);
  EXPECT_FALSE(state().spline_defined);

  const std::string reset = menu("SIZE (IMAGE DISPLAY)\n\\\\\nYES\nEXIT\nNO\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(reset, "RESET \"status\" [YES]:")) << reset;
  const std::string left = menu("SIZE (IMAGE DISPLAY)\n\\\\\nNO\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_FALSE(has(left, "DESTROY DYNAMIC ARRAYS"));
}

// A spline fitted after turning the table round is written as an
// ideal-to-distorted spline; one read from a file is written back as
// distorted-to-ideal, whatever the direction switch shows.
TEST_F(CalibrationMenu, SplineFileRecordsTheDirectionOfItsFit) {
  menu("EXIT\nNO\n");
  found_grid(5, [](int32_t, int32_t) { return 0.1f; }, [](int32_t, int32_t) { return -0.1f; });
  ScratchFolder folder("calibration_direction");
  const std::string normal = folder.path("normal.spline");
  const std::string inverse = folder.path("inverse.spline");
  const std::string again = folder.path("again.spline");
  const std::string text = menu("FIT GRID PEAKS\n0.01\nOUTPUT SPATIAL FUNCTION\n" + normal +
                                "\nINVERSE DISTORTED/IDEAL\nFIT GRID PEAKS\n0.01\nOUTPUT SPATIAL FUNCTION\n" + inverse +
                                "\nINPUT SPATIAL FUNCTION\n" + normal + "\nOUTPUT SPATIAL FUNCTION\n" + again +
                                "\nEXIT\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD) << text;
  std::string first;
  std::getline(std::ifstream(inverse), first);
  EXPECT_EQ(first, "DISTORTION FUNCTION FROM IDEAL TO DISTORTED GRID, MEASURED ON IDEAL\r");
  std::getline(std::ifstream(normal), first);
  EXPECT_EQ(first, "SPATIAL DISTORTION SPLINE INTERPOLATION COEFFICIENTS\r");
  std::getline(std::ifstream(again), first);
  EXPECT_EQ(first, "SPATIAL DISTORTION SPLINE INTERPOLATION COEFFICIENTS\r");
  EXPECT_FALSE(state().distorted_to_ideal);
  EXPECT_TRUE(state().spline_defined);
}

// An 11 x 11 grid whose right-hand part is sheared against the rest (as
// across the seam of two tiles), X along the rows and Y along the columns,
// fitted to 0.003 pixels: each search for the smoothing parameter reaches
// its iteration limit. The warnings say so, how far the last iteration got
// and how to go on; a fit to 0.03 pixels then gives the spline.
TEST_F(CalibrationMenu, AGridFitThatReachesItsIterationLimitSaysSo) {
  *record_pointers().current_data = make_image(44, 44, [](int32_t, int32_t) { return 0.0f; });
  menu("EXIT\nNO\n");
  found_grid(11, [](int32_t c, int32_t r) { return c > 2 ? static_cast<float>(r) : 0.0f; },
             [](int32_t c, int32_t r) { return r > 2 ? static_cast<float>(c) : 0.0f; });
  const std::string text = menu("FIT GRID PEAKS\n0.003\nEXIT\nNO\n");
  ASSERT_EQ(status, STATUS_GOOD) << text;
  EXPECT_FALSE(state().spline_defined);
  EXPECT_TRUE(has(text, "WARNING: Spline fit to X-distortion function failed:\n         Required RMS discrepency too "
                        "small\nWARNING: The refinement stopped"))
      << text;
  EXPECT_TRUE(has(text, "WARNING: Spline fit to Y-distortion function failed\n         Required RMS discrepency too "
                        "small\nWARNING: The refinement stopped"))
      << text;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::vector<FitStoppedLine> stops = fit_stopped_lines(lines);
  ASSERT_EQ(stops.size(), 2u) << text;
  for (const FitStoppedLine& stop : stops) {
    EXPECT_EQ(stop.count, 20);
    EXPECT_EQ(stop.unit, "iteration");
    EXPECT_LT(stop.sum_after, stop.sum_before);
    EXPECT_EQ(stop.advice, "FIT GRID PEAKS again with a larger AVERAGE FIT DISCREPANCY (PIXELS) to go on");
  }
  const std::string wider = menu("FIT GRID PEAKS\n0.03\nEXIT\nNO\n");
  EXPECT_TRUE(state().spline_defined) << wider;
  EXPECT_FALSE(has(wider, "refinement stopped")) << wider;
}

TEST_F(CalibrationMenu, UndefinedCurrentDataIsRefused) {
  *record_pointers().current_data = IMAGE_RECORD{};
  menu("EXIT\nNO\n");
  EXPECT_GT(status, TVO_BASE);
  EXPECT_LT(status, TVO_BASE + 10);
  EXPECT_TRUE(state().first_call);
}

}  // namespace
}  // namespace talvo::test::calibration_menu_test
