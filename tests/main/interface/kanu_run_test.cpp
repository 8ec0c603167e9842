// End-to-end run of the multiple 1-D fitting interface with menus without a
// window ("-gmm"): a stack of scans is input, a model is built by typed
// clicks, fitted to every row, and the model and the starting residuals
// are written out.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "dialogue/status.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "support/capture.h"
#include "support/tiff_file.h"
#include "top_menu_script.h"

namespace talvo::test::kanu_run_test {
namespace {

bool has_line(const Outcome& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

// Five scans of 200 elements, each a peak of SD 4 at X = 80.3 whose height
// changes slowly from row to row: "scans.tvo".
const std::string kMakeScans =
    "CREATE DATA\n200\n5\nGAUSSIAN\n80.3\n3\n1000\n0\n4\n50\n"
    "OUTPUT DATA\nTALVO STANDARD FORMAT\nscans.tvo\nEXIT\nyes\n";

IMAGE_RECORD read_native(const std::string& path, int32_t x, int32_t y) {
  IMAGE_RECORD image;
  int32_t status = STATUS_GOOD;
  IO_STATUS_RESET(status);
  IO_IMAGE_ALLOCATE(x, y, false, image, status);
  EXPERIMENT_RECORD experiment{};
  std::string file = path;
  ConsoleCapture quiet;
  int32_t rc = -1;
  FIO_IN_TALVO(true, file, image, experiment, rc, status);
  quiet.text();
  EXPECT_EQ(rc, 0) << path;
  return image;
}

TEST_F(ProgramRun, KanuFitsEveryRowOfAStackOfScans) {
  ASSERT_EQ(run("-nogr -dim200x5", kMakeScans).exit_code, 0);
  const std::string script =
      "KANU (MULTIPLE 1-D FITTING)\n"
      "OPTIMISE\nCONSTRAINTS\nRESULTS\n"
      "INPUT\nscans.tvo\nOPTIMISE\n"
      // The row clicked at Y = 3, then the peak top and a point at half
      // height, then a constant background.
      "INITIALISE\n1\n80\n3\nGAUSSIAN\n1\n80.3\n1000\n1\n85.0\n500\nPOLYNOMIAL\n0\n0\nEXIT\n"
      "EXCHANGE\nOUTPUT\nTALVO FORMAT\nNO\nresiduals.tvo\nEXCHANGE\n"
      "OPTIMISE\nRESULTS\nO.K.\n"
      "EXCHANGE\nOUTPUT\nTALVO FORMAT\nNO\nmodel.tvo\nEXCHANGE\n"
      "SET-UP\nDIS. FREQ.\n2\nWARN CLICK\nNO\nO.K.\nEXIT\n"
      // Back in the menu the model is kept: the fit runs at once.
      "KANU (MULTIPLE 1-D FITTING)\nOPTIMISE\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim200x5 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "This menu is designed to work on data stored in horizontal"), 1);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "NO FIT MODEL: USE \"INITIALSE\""), 1) << text_of(r);
  EXPECT_TRUE(has_line(r, "WARNING: No parameters; parameters must be input using \"INITIALISE\"")) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "NO RESULTS DEFINED: USE \"OPTIMISE\""), 1) << text_of(r);
  // One fit per row, each with its statistics, in both runs of "OPTIMISE".
  EXPECT_EQ(count_containing(r.lines, "INFO: Number of function calls = "), 10) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "      RMS mis-fit per data element = "), 10);
  EXPECT_EQ(count_containing(r.lines, "WARNING"), 1) << text_of(r);  // the one of "CONSTRAINTS"
  EXPECT_TRUE(has_line(r, "GAU 1 POS   8.03000E+01")) << text_of(r);
  EXPECT_TRUE(has_line(r, "GAU 1  SD   4.00000E+00")) << text_of(r);
  EXPECT_EQ(stored("KANU_ITERATIONS"), "11.50000");
  EXPECT_EQ(stored("KANU_DIS_FREQUENCY"), "2");
  EXPECT_EQ(stored("KANU_WARNINGS_USER_INPUT"), "FALSE");
  EXPECT_EQ(stored("KANU_MODEL_EVOLUTION"), "TRUE");

  // The model of every row equals its scan; the residuals of the starting
  // model are one row.
  const IMAGE_RECORD scans = read_native((folder_ / "scans.tvo").string(), 200, 5);
  const IMAGE_RECORD model = read_native((folder_ / "model.tvo").string(), 200, 5);
  EXPECT_EQ(model.title, "Fitted Model");
  ASSERT_EQ(model.size.y, 5);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 200; ++x)
      ASSERT_NEAR(model.data[model.index(x, y)], scans.data[scans.index(x, y)], 0.01f) << x << " " << y;
  const IMAGE_RECORD residuals = read_native((folder_ / "residuals.tvo").string(), 200, 5);
  EXPECT_EQ(residuals.title, "RESIDUALS OF INTITIAL FIT MODEL");
  EXPECT_EQ(residuals.size.y, 1);
}

// Detector gaps stored as NaN, and an infinite value, in a stack of scans
// read from a TIFF of reals: each is left out of its row's fit, every row
// is fitted, and the fitted models are written.
TEST_F(ProgramRun, KanuLeavesNonFiniteValuesOutOfEachRowsFit) {
  IMAGE_RECORD scans;
  scans.dim = scans.size = DIM_RECORD{200, 5};
  scans.data.assign(200u * 5u, 0.0f);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 200; ++x) {
      const double dx = (x - 0.5 - 80.3) / 4.0;
      scans.data[scans.index(x, y)] = static_cast<float>(20.0 + 1000.0 * (1.0 - 0.01 * y) * std::exp(-0.5 * dx * dx));
    }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  scans.data[scans.index(82, 4)] = nan;
  scans.data[scans.index(150, 2)] = nan;
  scans.data[scans.index(30, 5)] = std::numeric_limits<float>::infinity();
  write_tiff((folder_ / "gaps.tif").string(), scans, true);

  const std::string script =
      "KANU (MULTIPLE 1-D FITTING)\n"
      "INPUT\ngaps.tif\n"
      "INITIALISE\n1\n80\n3\nGAUSSIAN\n1\n80.3\n1000\n1\n85.0\n500\nPOLYNOMIAL\n0\n0\nEXIT\n"
      "SET-UP\nWARN CLICK\nNO\nO.K.\n"
      "OPTIMISE\n"
      "EXCHANGE\nOUTPUT\nTALVO FORMAT\nNO\nmodel.tvo\nEXCHANGE\nEXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim200x5 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "INFO: Number of function calls = "), 5) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "INFO: Data values that are not finite numbers left out of the fit = 1"), 3)
      << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "WARNING: Problem fitting"), 0) << text_of(r);

  // Every row's model is the scan, the left-out values included.
  const IMAGE_RECORD model = read_native((folder_ / "model.tvo").string(), 200, 5);
  ASSERT_EQ(model.size.y, 5);
  for (int32_t y = 1; y <= 5; ++y)
    for (int32_t x = 1; x <= 200; ++x) {
      const double dx = (x - 0.5 - 80.3) / 4.0;
      ASSERT_NEAR(model.data[model.index(x, y)], 20.0 + 1000.0 * (1.0 - 0.01 * y) * std::exp(-0.5 * dx * dx), 0.05)
          << x << " " << y;
    }
}

}  // namespace
}  // namespace talvo::test::kanu_run_test
