/*
 * Drives the calibration-grid commands as a user at the prompts would, and checks what they print,
 * return and store. Tests of the distortion, editing and fitting steps start from a table of holes
 * computed by lattice(), while the GridWalk searches start from a rendered image and fill the
 * table themselves. Typed answers are queued in one string before the call, in the order the
 * prompts read them, so adding or moving a prompt shifts the answers after it. The status that the
 * fixtures inherit carries over between calls within a test, so it is reset after a provoked
 * failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "dialogue/database/database.h"
#include "dialogue/experiment_record.h"
#include "distortion/distortion_state.h"
#include "distortion/distortion_images.h"
#include "distortion/grid_distortion.h"
#include "distortion/grid_fit.h"
#include "distortion/grid_peak_tools.h"
#include "distortion/grid_search.h"
#include "support/scratch_folder.h"
#include "support/scripted_input.h"
#include "grid_fixtures.h"

namespace talvo::test::grid_tools_test {
namespace {

// A table of columns x rows holes at (x0 + dx * (c - 1) rotated by angle).
GRID_PEAK_TABLE lattice(int32_t columns, int32_t rows, float step, float degrees = 0.0f) {
  GRID_PEAK_TABLE t;
  int32_t status = STATUS_GOOD;
  // The table has room for 30 x 30 holes whatever the lattice, so both counts must stay within 30;
  // the largest used here is 21. The status of the allocation is dropped.
  t.allocate(30, 30, status);
  t.columns = columns;
  t.rows = rows;
  const float a = degrees * 3.14159265f / 180.0f;
  for (int32_t r = 1; r <= rows; ++r)
    for (int32_t c = 1; c <= columns; ++c) {
      // Holes are numbered from 1, so hole (1, 1) has u = v = 0 and sits at (100, 100) whatever
      // the angle: it is the pivot.
      const float u = step * static_cast<float>(c - 1), v = step * static_cast<float>(r - 1);
      // A row runs along (cos a, sin a). With a step of 50 and 1 degree, hole (5, 1) has u = 200
      // and lands near (299.97, 103.49).
      t.x[t.at(c, r)] = 100.0f + u * std::cos(a) - v * std::sin(a);
      t.y[t.at(c, r)] = 100.0f + u * std::sin(a) + v * std::cos(a);
    }
  // Only the positions are written here; the tests count on the distortions being zero after
  // allocate().
  return t;
}

// Runs the distortion step on a ready-made table. The experiment record is a member so that a test
// can read the pixel sizes afterwards, or set one beforehand to see that it is left alone.
class GridTools : public ScriptedInput {
 protected:
  // The table is passed by reference because the step writes the distortions into it. With the
  // default spacing of 5000 microns, a lattice with steps of 50 pixels comes out at 5000 / 50 =
  // 100 microns a pixel.
  std::string run_distortion(GRID_PEAK_TABLE& t, const std::string& answers, float spacing = 5000.0f) {
    set_input(answers);
    ConsoleCapture console;
    TVO_2DDISTORTION(t, spacing, experiment, status);
    return console.text();
  }
  EXPERIMENT_RECORD experiment;
};

TEST_F(GridTools, PerfectGridGivesPixelSizesAndNoDistortion) {
  GRID_PEAK_TABLE t = lattice(5, 4, 50.0f);
  // Five empty lines accept the offered X and Y pixel sizes, the rotation, and the column and row
  // of the hole that the ideal lattice passes through. The offers are checked below: 100 microns,
  // and hole (3, 2) for a 5 x 4 table.
  const std::string text = run_distortion(t, "\n\n\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  for (const char* line : {"INFO: Average pixel size in X-direction =     100.0000 +-     0.0000 microns",
                           "INFO: Average pixel size in Y-direction =     100.0000 +-     0.0000 microns",
                           "INFO: Overall average pixel size =     100.0000 +-     0.0000 microns",
                           "INFO: RMS pixel size in X-direction =     100.0000",
                           "INFO: Average rotation based on rows =     0.000000 +-     0.0000 degrees",
                           "(Range: 1.000000E-04 to 1.000000E+06) [100.0000]", "(Range: 1 to 5) [3]",
                           "(Range: 1 to 4) [2]"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // The size is printed in microns but kept in metres.
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 100.0e-6f);
  for (int32_t r = 1; r <= 4; ++r)
    for (int32_t c = 1; c <= 5; ++c) {
      // The ideal lattice accepted is the measured one, so nothing but float rounding may remain.
      EXPECT_NEAR(t.x_distortion[t.at(c, r)], 0.0f, 1.0e-3f);
      EXPECT_NEAR(t.y_distortion[t.at(c, r)], 0.0f, 1.0e-3f);
    }
}

TEST_F(GridTools, RotatedGridReportsItsAngleAndHasNoDistortionAtThatAngle) {
  GRID_PEAK_TABLE t = lattice(5, 5, 50.0f, 1.0f);
  const std::string text = run_distortion(t, "\n\n\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  for (const std::string label :
       {"INFO: Average rotation based on rows = ", "INFO: Average rotation based on columns = "}) {
    const std::size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos) << text;
    // The number fills the 12 characters after the label, and std::stod skips the blanks that pad
    // it. The tolerance is two units of the sixth decimal, the last one printed.
    EXPECT_NEAR(std::stod(text.substr(at + label.size(), 12)), 1.0, 2.0e-6) << text;
  }
  // The third empty answer accepts the measured rotation, so the ideal lattice turns by the same
  // degree. Against an unrotated lattice through hole (3, 3), hole (5, 5) would be about 1.76
  // pixels out in X.
  for (int32_t r = 1; r <= 5; ++r)
    for (int32_t c = 1; c <= 5; ++c) EXPECT_NEAR(t.x_distortion[t.at(c, r)], 0.0f, 2.0e-3f);
}

// Missing end holes: a row uses its second and last-but-one holes; a table
// with no usable row is refused with the pixel sizes left alone; a missing
// ideal hole is asked again.
TEST_F(GridTools, MissingHolesAreWorkedRoundOrRefused) {
  GRID_PEAK_TABLE t = lattice(5, 5, 50.0f);
  // The marker in x alone makes a hole missing; y keeps its value. Row 3 is left with holes 2, 4
  // and 5, and holes 2 and 4 are 100 pixels apart over two steps, so the pixel size still comes to
  // 100 microns.
  t.x[t.at(1, 3)] = GRID_MISSING;
  t.x[t.at(3, 3)] = GRID_MISSING;
  // Three defaults, then hole (3, 3), which is missing and so is asked for again, then hole (2,
  // 2).
  const std::string text = run_distortion(t, "\n\n\n3\n3\n2\n2\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("WARNING: Specified grid position is missing from data image, please"), std::string::npos);
  EXPECT_NE(text.find("INFO: Average pixel size in X-direction =     100.0000 +-     0.0000"), std::string::npos);
  EXPECT_EQ(t.x_distortion[t.at(3, 3)], 0.0f);

  GRID_PEAK_TABLE sparse = lattice(3, 3, 50.0f);
  // With columns 2 and 3 gone, each row keeps a single hole and no distance along a row can be
  // measured.
  for (int32_t r = 1; r <= 3; ++r) sparse.x[sparse.at(2, r)] = GRID_MISSING;
  for (int32_t r = 1; r <= 3; ++r) sparse.x[sparse.at(3, r)] = GRID_MISSING;
  // A value that this lattice would not give, to show that a refusal leaves it as it was. The
  // script that follows is empty because no answer is needed before the refusal.
  experiment.x_pixel_size = 7.0e-5f;
  const std::string refused = run_distortion(sparse, "");
  // The refusal is a warning only; status does not report it.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(refused.find("WARNING: Too few grid peaks"), std::string::npos);
  EXPECT_EQ(experiment.x_pixel_size, 7.0e-5f);
}

TEST_F(GridTools, SavedFileListsEveryHole) {
  GRID_PEAK_TABLE t = lattice(2, 1, 10.0f);
  t.x_distortion[t.at(2, 1)] = -0.25f;
  t.x[t.at(1, 1)] = GRID_MISSING;
  ScratchFolder folder("grid_tools");
  set_input(folder.path("peaks.dat") + "\n");
  {
    ConsoleCapture console;
    TVO_SAVE2DPEAKS(t, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  std::ifstream in(folder.path("peaks.dat"));
  std::stringstream text;
  text << in.rdbuf();
  // The whole file is compared, so the heading and the column widths are fixed too. A missing hole
  // is still written, with its marker in X and its old Y of 100; hole 2 is at 100 + 10 = 110.
  EXPECT_EQ(text.str(),
            "Peaks positions and estimated distortions for a      2 times      1 grid\n"
            "  X-PEAK   Y_PEAK  X-POSITIONS    Y-POSITIONS   X-DISTORTIONS  Y-DISTORTIONS \n"
            "       1       1 -1.7000000E+38  1.0000000E+02  0.0000000E+00  0.0000000E+00 \n"
            "       2       1  1.1000000E+02  1.0000000E+02 -2.5000000E-01  0.0000000E+00 \n");
}

TEST_F(GridTools, DestroyedHoleIsMissingAfterwards) {
  GRID_PEAK_TABLE t = lattice(3, 3, 10.0f);
  // A non-zero distortion to begin with, so that the zero checked afterwards shows that removing
  // the hole clears it.
  t.x_distortion[t.at(2, 2)] = 0.5f;
  // Hole (2, 2) is shown with its distortion of 0.5 and YES removes it; asking for it again must
  // report it missing, and 0 ends the questions.
  set_input("2\n2\nYES\n2\n2\n0\n");
  ConsoleCapture console;
  TVO_DESTROYPEAKS(t, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(t.found(2, 2));
  EXPECT_EQ(t.x_distortion[t.at(2, 2)], 0.0f);
  EXPECT_NE(text.find("INFO: Position/Distortion =     110.0000    110.0000      0.5000      0.0000"),
            std::string::npos);
  EXPECT_NE(text.find("INFO: Peak is missing"), std::string::npos);
}

// Holes one by one (the next hole offered after each), then a whole row and
// a whole column.
TEST_F(GridTools, ViewingHolesRowsAndColumns) {
  GRID_PEAK_TABLE t = lattice(3, 2, 10.0f);
  t.x[t.at(2, 2)] = GRID_MISSING;
  // Hole (3, 1), then two empty lines for the hole offered next, which after the last of three
  // columns is (1, 2). The 0 ends the single holes; YES, YES, 2 shows row 2, then YES, NO, 1 shows
  // column 1, and the last NO finishes.
  set_input("3\n1\n\n\n0\nYES\nYES\n2\nYES\nNO\n1\nNO\n");
  ConsoleCapture console;
  TVO_VIEW2DPEAKS(t, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  const std::string hole_31 = "INFO: Position/Distortion =     120.0000    100.0000      0.0000      0.0000";
  const std::string hole_12 = "INFO: Position/Distortion =     100.0000    110.0000      0.0000      0.0000";
  // (3, 1), then the defaults (1, 2) and (2, 2).
  const std::size_t first = text.find(hole_31);
  ASSERT_NE(first, std::string::npos) << text;
  // The search starts at the previous match, so the order of the output is checked as well as its
  // content.
  const std::size_t second = text.find(hole_12, first);
  ASSERT_NE(second, std::string::npos);
  const std::size_t missing = text.find("INFO: Peak was not found", second);
  ASSERT_NE(missing, std::string::npos);
  // Row 2: three lines, the middle one missing; column 1: two lines.
  EXPECT_NE(text.find(hole_12 + "\nINFO: Peak was not found\nINFO: Position/Distortion =     120.0000    110.0000"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("INFO: Position/Distortion =     100.0000    100.0000      0.0000      0.0000\n" + hole_12),
            std::string::npos);
}

TEST_F(GridTools, TransferMakesAGridImageOrLeavesASmallMemoryAlone) {
  GRID_PEAK_TABLE t = lattice(21, 21, 10.0f);
  t.y_distortion[t.at(4, 5)] = 1.25f;
  IMAGE_RECORD memory = blank_image(30, 30);
  // NO turns down the X-distortion and so selects Y, as the title below confirms.
  set_input("NO\n");
  TVO_DIST2MEM(t, memory, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Size and region shrink from 30 to the 21 holes, one element a hole.
  EXPECT_EQ(memory.size.x, 21);
  EXPECT_EQ(memory.roi.x_end, 21);
  // The axis gives element centres: hole c is at c - 0.5, so hole 21 is at 20.5.
  EXPECT_FLOAT_EQ(memory.XAXIS[0], 0.5f);
  EXPECT_FLOAT_EQ(memory.XAXIS[20], 20.5f);
  EXPECT_EQ(memory.data[memory.index(4, 5)], 1.25f);
  EXPECT_EQ(memory.title, "2-D Y-Distortion");
  EXPECT_EQ(memory.x_axis_label, "Horizontal Grid Holes");

  // Drawn without a window, nothing is changed and nothing fails.
  set_input("YES\n");
  {
    ConsoleCapture console;
    TVO_DISPLAY2DDISTORTION(t, status);
    EXPECT_EQ(console.text().find("ERROR"), std::string::npos);
  }
  EXPECT_EQ(status, STATUS_GOOD);

  // An image of 10 x 10 cannot take 21 x 21 holes. Its title and axis must survive, so the size
  // has to be checked before they are replaced.
  IMAGE_RECORD small = blank_image(10, 10);
  small.title = "kept";
  set_input("\n");
  {
    ConsoleCapture quiet;
    TVO_DIST2MEM(t, small, status);
  }
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_EQ(small.title, "kept");
  EXPECT_FLOAT_EQ(small.XAXIS[9], 9.5f);
}

// The fitted surface over the region of interest: a region wider than the
// spline's valid region is warned about and only the overlap evaluated.
TEST_F(GridTools, FittedDistortionOverTheValidRegion) {
  const DISTORTION_SPLINE spline =
      patch_spline(RECTANGLE_RECORD{0.0f, 0.0f, 8.0f, 8.0f}, constant_patch(0.75f), constant_patch(-0.5f));
  IMAGE_RECORD current = blank_image(10, 8);
  // The image is 10 wide and the spline is valid up to 8, so columns 9 and 10 lie outside. The 7.0
  // marks pixels that were not evaluated.
  IMAGE_RECORD memory = make_image(10, 8, [](int32_t, int32_t) { return 7.0f; });
  set_input("NO\n");
  ConsoleCapture console;
  TVO_CAL_DISTORTION(spline, current, memory, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("WARNING: Region of Interest (ROI) extends outside valid region of\n"
                      "spline. Pixels outside the valid region will be ignored.\n"
                      "INFO: The valid region of the spline correction function is:\n"
                      "      (    0.00,     0.00) to (    8.00,     8.00)"),
            std::string::npos)
      << text;
  // Pixel (8, 8) covers 7 to 8 on both axes, so it is the last one inside the valid region.
  EXPECT_FLOAT_EQ(memory.data[memory.index(8, 8)], -0.5f);
  EXPECT_EQ(memory.data[memory.index(9, 3)], 7.0f);
  EXPECT_EQ(memory.title, "Y-Distortion Spline Function");
  // The region still spans the 10 columns asked for, not just the 8 evaluated.
  EXPECT_EQ(memory.roi.x_end, 10);
}

TEST(GridKnots, EstimatesFollowTheGridAndTheLimit) {
  struct row {
    int32_t count, limit, estimate;
  };
  // Counts of 5 and 1 show the floor of 8, and 100 against a limit of 20 shows the cap. Between
  // the two the estimate grows more slowly than the count: 11 gives 11 but 21 gives 18.
  for (const row& r : {row{21, 200, 18}, row{5, 200, 8}, row{11, 200, 11}, row{100, 20, 20}, row{1, 200, 8}})
    EXPECT_EQ(TVO_KNOT_ESTIMATE(r.count, r.limit), r.estimate) << r.count;
}

// Provides a spline that has storage and a valid region but no fitted contents, ready for
// TVO_TALVOGRID to fill.
class GridFit : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    spline.allocate(200, 200);
    // The region has to contain the holes that are fitted: nine holes in steps of 20 reach 100 + 8
    // * 20 = 260, inside 300.
    spline.valid = RECTANGLE_RECORD{0.0f, 0.0f, 300.0f, 300.0f};
  }
  DISTORTION_SPLINE spline;
};

// Too few holes: both fits are refused and the spline is not defined.
TEST_F(GridFit, FewerThanSixteenHolesGiveNoSpline) {
  GRID_PEAK_TABLE t = lattice(3, 5, 20.0f);
  // Starts as true so that the test sees the refused fit clear it. The 3 x 5 lattice has 15 holes,
  // one short of sixteen.
  bool defined = true;
  ConsoleCapture console;
  TVO_TALVOGRID(t, 0.1f, spline, defined, status);
  const std::string text = console.text();
  // A refused fit leaves status good; the flag and the warnings tell the caller.
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(defined);
  EXPECT_NE(text.find("WARNING: Spline fit to X-distortion function failed:\n         Invalid calling arguments"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("WARNING: Spline fit to Y-distortion function failed\n"), std::string::npos);
}

// A smooth distortion is fitted; the residual image has one element per
// hole (0 for a missing one); the table turned round twice is the table.
TEST_F(GridFit, FitResidualsAndInversion) {
  GRID_PEAK_TABLE t = lattice(9, 9, 20.0f);
  for (int32_t r = 1; r <= 9; ++r)
    for (int32_t c = 1; c <= 9; ++c) {
      t.x_distortion[t.at(c, r)] = 0.01f * static_cast<float>(c * r);
      t.y_distortion[t.at(c, r)] = 0.5f - 0.02f * static_cast<float>(r);
    }
  // Removed after its distortion of 0.06 was set, so the zero residual expected for it comes from
  // the hole being missing and not from a zero in the table.
  t.x[t.at(2, 3)] = GRID_MISSING;
  bool defined = false;
  {
    ConsoleCapture console;
    TVO_TALVOGRID(t, 0.01f, spline, defined, status);
    const std::string text = console.text();
    ASSERT_TRUE(defined) << text;
    EXPECT_NE(text.find("INFO: Average position discrepancy = "), std::string::npos);
  }
  IMAGE_RECORD memory = blank_image(12, 12);
  set_input("\n");
  TVO_RESIDUALS(t, spline, memory, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory.size.x, 9);
  // The axis here gives hole numbers, 9.0 for the ninth, unlike the half-element centres of
  // TVO_DIST2MEM.
  EXPECT_FLOAT_EQ(memory.XAXIS[8], 9.0f);
  EXPECT_EQ(memory.title, "X-DISTORTION FIT RESIDUALS");
  EXPECT_EQ(memory.data[memory.index(2, 3)], 0.0f);
  EXPECT_NEAR(memory.data[memory.index(5, 5)], 0.0f, 1.0e-3f);

  // Twelve rows are enough for nine holes but 8 columns are one too few, so one short side is
  // sufficient for a refusal.
  IMAGE_RECORD small = blank_image(8, 12);
  set_input("\n");
  TVO_RESIDUALS(t, spline, small, status);
  EXPECT_EQ(status, TVO_BASE + 5);

  // The refused image left its error in status, which is cleared so that the next call starts
  // good.
  status = STATUS_GOOD;
  const GRID_PEAK_TABLE before = t;
  TVO_IDEALSPACE(t, status);
  // The position moves by the distortion, which at (4, 4) is 0.01 * 16 = 0.16. For the second call
  // to come back, the distortion must have changed sign in between.
  EXPECT_NEAR(t.x[t.at(4, 4)], before.x[before.at(4, 4)] + 0.16f, 1.0e-4f);
  TVO_IDEALSPACE(t, status);
  for (int32_t r = 1; r <= 9; ++r)
    for (int32_t c = 1; c <= 9; ++c) {
      EXPECT_NEAR(t.x[t.at(c, r)], before.x[before.at(c, r)], 1.0e-4f);
      // Two changes of sign are exact, so the distortions must be equal, while the positions went
      // through a float addition and subtraction and are compared with a tolerance.
      EXPECT_EQ(t.x_distortion[t.at(c, r)], before.x_distortion[before.at(c, r)]);
    }
}

// Runs a complete grid search on an image. Three outcomes are kept apart: status for errors,
// result for how the search ended, and the table for the holes.
class GridWalk : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    table.allocate(40, 40, status);
  }
  std::string find_peaks(IMAGE_RECORD& image, const std::string& answers) {
    set_input(answers);
    ConsoleCapture console;
    // A new local for each search, so a spacing typed during one search does not become the
    // starting value of the next.
    float spacing = 5000.0f;
    TVO_CALIBRATE2DGRID(image, 600, spacing, experiment, result, table, status);
    return console.text();
  }
  GRID_PEAK_TABLE table;
  EXPERIMENT_RECORD experiment;
  // Not one of the results 0, 1 and 2 that the tests expect from a search, so an untouched value
  // can be told from a written one.
  int32_t result = 7;
};

// Quick settings: whole pixels only, undistorted spots.
const std::string kQuick = "4\n0.3\n1.5\n1\n200\n2000\nNO\n125\n125\n0\n6\n6\n";

std::string clicks(float sx, float sy, float rx, float ry, float ux, float uy) {
  // Each point is typed as a line with 1, then X, then Y. The order is the start hole, its
  // neighbour to the right and the one above; the search vectors run from the first point to the
  // other two.
  auto f = [](float v) { return std::to_string(v) + "\n"; };
  return "1\n" + f(sx) + f(sy) + "1\n" + f(rx) + f(ry) + "1\n" + f(ux) + f(uy);
}

TEST_F(GridWalk, StartRightOfTheCentreIsNumberedFromTheLowerLeft) {
  const grid_layout g;
  IMAGE_RECORD image = grid_image(g, false);
  // Spots lie at 20 + 16k, so the start at (116, 100) has k = 6 and k = 5, which makes it column 7
  // and row 6 when counted from the lower left.
  const std::string text = find_peaks(image, clicks(116, 100, 132, 100, 116, 116) + kQuick);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(result, 0) << text;
  EXPECT_EQ(table.peaks_found, 121);
  // The quick settings measure to whole pixels, so an error of about half a pixel is expected and
  // 0.6 leaves a little room.
  EXPECT_NEAR(table.x[table.at(1, 1)], 20.0f, 0.6f);
  EXPECT_NEAR(table.y[table.at(1, 1)], 20.0f, 0.6f);
  EXPECT_NEAR(table.x[table.at(7, 6)], 116.0f, 0.6f);
}

// A click to the left is refused at once; a spot missing from the cross
// between found ones stops the search with result 2.
TEST_F(GridWalk, WrongClickAndHoleMissingFromTheCross) {
  const grid_layout g;
  IMAGE_RECORD image = grid_image(g, false);
  // Remove the spot two to the right of the centre.
  for (int32_t y = 95; y <= 105; ++y)
    for (int32_t x = 127; x <= 138; ++x) image.data[image.index(x, y)] = g.background;
  // The first set has its second click at X = 84, left of 100, and is refused. The second set is
  // read in its place, and the settings follow only once.
  const std::string text =
      find_peaks(image, clicks(100, 100, 84, 100, 100, 116) + clicks(100, 100, 116, 100, 100, 116) + kQuick);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("WARNING: The horizontal peak search vector must point to the right and\n"
                      "         the vertical peak search vector must point upwards"),
            std::string::npos);
  // The removed spot is at (132, 100) and the one at 148 is still there, so this is a gap in the
  // cross and not its end. Status stays good; result carries the failure.
  EXPECT_EQ(result, 2);
  EXPECT_NE(text.find("ERROR: Peaks are missing from central cross"), std::string::npos);
}

TEST_F(GridWalk, EscapeAtTheFirstClickLeavesTheRegionAndAClearedTable) {
  IMAGE_RECORD image = grid_image();
  image.roi = REGION_RECORD{5, 6, 190, 180};
  // A stale position in the first element, which belongs to hole (1, 1); the table must be cleared
  // even when the user leaves at once.
  table.x[0] = 3.0f;
  // The literal stands for two backslashes and a line end, typed in place of the first click.
  find_peaks(image, "\\\\\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(image.roi.x_start, 5);
  EXPECT_EQ(image.roi.y_end, 180);
  EXPECT_FALSE(table.found(1, 1));
}

// A missing hole next to the cross in the second row above the start: the
// right-hand quadrant searches that row and stops before the next with a
// warning, the left-hand one stops at that row; the lower ones are whole.
TEST_F(GridWalk, MissingHoleBesideTheCrossEndsTheUpperQuadrants) {
  const grid_layout g;
  IMAGE_RECORD image = grid_image(g, false);
  // Clears the spot at (116, 132), hole (7, 8). The start at (100, 100) is hole (6, 6), so the gap
  // is one column to the right of the vertical arm.
  for (int32_t y = 126; y <= 138; ++y)
    for (int32_t x = 110; x <= 122; ++x) image.data[image.index(x, y)] = g.background;
  const std::string text = find_peaks(image, clicks(100, 100, 116, 100, 100, 116) + kQuick);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(result, 0) << text;
  // The search resumes one character after each match; without that step it would find the same
  // warning for ever.
  std::size_t warnings = 0;
  for (std::size_t at = 0;
       (at = text.find("WARNING: Peak search problem, starting cross contains missing peak", at)) != std::string::npos;
       ++at)
    ++warnings;
  EXPECT_EQ(warnings, 2u);
  // One hole is missing, rows 9 to 11 of the upper right and rows 8 to 11 of the upper left are
  // not searched, and each such row has five holes: 121 - 36 = 85.
  EXPECT_EQ(table.peaks_found, 121 - 1 - 3 * 5 - 4 * 5);
  EXPECT_TRUE(table.found(8, 8));    // upper right, row 2 above the start
  EXPECT_FALSE(table.found(7, 8));   // the missing hole
  EXPECT_FALSE(table.found(8, 9));   // upper right, row 3 above: not searched
  EXPECT_TRUE(table.found(5, 7));    // upper left, row 1 above
  EXPECT_FALSE(table.found(5, 8));   // upper left, row 2 above: not searched
  EXPECT_TRUE(table.found(1, 1));    // lower left corner
  EXPECT_TRUE(table.found(11, 1));   // lower right corner
}

// A 21 x 21 lattice clicked at its centre: 441 holes, the starting hole
// numbered (11, 11); in a table of 15 x 15 the lattice does not fit.
TEST_F(GridWalk, CentreOfATwentyOneGridAndATableTooSmall) {
  grid_layout g;
  // The lattice runs from 10 to 10 + 20 * 11 = 230 in an image of 240, and its centre hole, k =
  // 10, is at 120.
  g.holes = 21;
  g.first = 10.0f;
  g.spacing = 11.0f;
  g.size = 240;
  IMAGE_RECORD image = grid_image(g, false);
  // Differs from the quick settings in reporting progress every 20 peaks, and in an ideal lattice
  // of 100 micron pixels through hole (11, 11).
  const std::string kWhole = "4\n0.3\n1.5\n1\n20\n2000\nNO\n100\n100\n0\n11\n11\n";
  std::string text = find_peaks(image, clicks(120, 120, 131, 120, 120, 131) + kWhole);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(result, 0) << text;
  EXPECT_EQ(table.peaks_found, 441);
  EXPECT_EQ(table.columns, 21);
  EXPECT_EQ(table.rows, 21);
  EXPECT_NEAR(table.x[table.at(11, 11)], 120.0f, 0.6f);
  EXPECT_NEAR(table.y[table.at(11, 11)], 120.0f, 0.6f);
  EXPECT_NE(text.find("INFO: Central cross peaks found"), std::string::npos);
  EXPECT_NE(text.find("INFO: Found    400  peaks"), std::string::npos);
  EXPECT_NE(text.find("INFO: Number of grid peaks (X/Y) =     21    21 (     441)"), std::string::npos);
  EXPECT_NE(text.find(" seconds"), std::string::npos);

  table.allocate(15, 15, status);
  // The shadow correction still runs, over the part of the lattice that the
  // table holds.
  text = find_peaks(image,
                    clicks(120, 120, 131, 120, 120, 131) + "4\n0.3\n1.5\n1\n200\n2000\nYES\n255\n140\n120\n120\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // The script stops after the shadow answers, because a search that ends with result 1 does not
  // go on to the ideal lattice.
  EXPECT_EQ(result, 1);
  EXPECT_NE(text.find("ERROR: Peak position arrays are too small"), std::string::npos);
}

// After an image-plate input the search offers the plate's settings.
TEST_F(GridWalk, FirstCallSettingsOfAnImagePlate) {
  int code = 0;
  // Must be set before the search, which chooses its first offers by this key. The 10 is the
  // length of the value.
  IO_SET_KEYVALUE("#INPUT_FORMAT", 10, "IMAGEQUANT", code, status);
  IMAGE_RECORD image = grid_image(grid_layout{}, false);
  // A single backslash leaves at the first settings question, by which time the offers have been
  // made.
  const std::string text = find_peaks(image, clicks(100, 100, 116, 100, 100, 116) + "\\\n");
  EXPECT_NE(text.find("(Range: 1 to 100) [3]"), std::string::npos) << text;
  // Checked in the shared state because the questions for these settings are not reached.
  EXPECT_NE(distortion_state().grid_search.detection_ratio, 0.3f);
  EXPECT_FLOAT_EQ(distortion_state().grid_search.sigma, 1.3f);
  EXPECT_FALSE(distortion_state().grid_search.vignetting);
}

// A mask of 255 microns at 140 mm moves a hole 1000 pixels from the beam
// centre by about 0.91 pixels towards it; the hole at the centre stays.
TEST_F(GridWalk, MaskShadowMovesHolesTowardsTheBeam) {
  table.columns = 3;
  table.rows = 1;
  table.x[table.at(1, 1)] = 0.0f;
  table.y[table.at(1, 1)] = 0.0f;
  table.x[table.at(2, 1)] = 1000.0f;
  table.y[table.at(2, 1)] = 0.0f;
  table.x[table.at(3, 1)] = GRID_MISSING;
  // Mask thickness in microns, distance in millimetres, then the beam centre at (0, 0).
  set_input("255\n140\n0\n0\n");
  {
    ConsoleCapture quiet;
    TVO_VIGNETTING(5000.0f, REGION_RECORD{1, 1, 100, 100}, table, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  // The expected shift is the radius times half the thickness over the distance: 1000 * 255 /
  // 140000 / 2 = 0.9107.
  EXPECT_NEAR(table.x[table.at(2, 1)], 1000.0f - 0.9107f, 1.0e-3f);
  EXPECT_EQ(table.x[table.at(1, 1)], 0.0f);
}

}  // namespace
}  // namespace talvo::test::grid_tools_test
