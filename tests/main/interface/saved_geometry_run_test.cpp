// End-to-end runs with menus typed ("-gmm -com"): a reduction (the file
// series integration, the powder interface's INTEGRATE and its cake) leaves
// the detector geometry as the user set it. The defaults file written at the
// end of the run keeps the pixel sizes, the next run proposes the same outer
// limit, and a later series integration offers the image's pixel sizes.
#include <algorithm>
#include <string>
#include <vector>

#include "powder_script.h"
#include "program_run.h"

namespace talvo::test::saved_geometry_run_test {
namespace {

const std::string kLeave = "EXIT TALVO\nYES\n";
// 200-micron pixels, set by the ring command that drew the images.
const std::string kPixel = "2.000000E-04";

// The ring image written twice as TIFF (which holds no pixel sizes), as a
// series of two.
std::string make_series() {
  std::string script = powder::make_tiff("rings_001.tif");
  script.resize(script.size() - std::string("EXIT\nyes\n").size());
  return script + "OUTPUT DATA\nTIFF INTEGERS\nrings_002.tif\n\n\n\nEXIT\nyes\n";
}

// The series definition (first file, its confirmation, the masking menu
// left at once, last file, increment), then the correction form, the
// geometry form and the integration form as they are, and no scan files.
const std::string kSeriesIntegrate =
    "FILE SERIES\nINTEGRATE\nrings_001.tif\nYES\nEXIT\nrings_002.tif\n1\nO.K.\nO.K.\nO.K.\nNO\nEXIT\n";
const std::string kPowderInput = "POWDER DIFFRACTION (2-D)\n" + powder::input("rings_001.tif");
// The geometry form and the integration form as they are.
const std::string kPowderIntegrate = kPowderInput + "INTEGRATE\nO.K.\nO.K.\nEXIT\n";
// The beam centre typed, no start or end azimuth or inner limit clicked, the
// outer limit 69.7 pixels out; then the cake with the forms as they are.
const std::string kCake =
    kPowderInput + "CAKE\nKEYBOARD\n100.3\n98.7\n0\n0\n0\n1\n170\n98.7\nINTEGRATE\nO.K.\nO.K.\nEXIT\nEXIT\n";

std::string line_starting(const Outcome& r, const std::string& start) {
  for (const std::string& line : r.lines)
    if (line.rfind(start, 0) == 0) return line;
  return "(none)";
}

class SavedGeometry : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    ASSERT_EQ(run("-nogr -dim200x200", make_series()).exit_code, 0);
    ASSERT_EQ(stored("X_PIXEL_SIZE"), kPixel);
    ASSERT_EQ(stored("Y_PIXEL_SIZE"), kPixel);
    saved_ = read_file(defaults_file());
  }
  // The defaults as the image run left them.
  void restore_defaults() {
    std::ofstream out(defaults_file(), std::ios::binary);
    out << saved_;
  }
  // The outer limit that INTEGRATE proposes for the image from the defaults.
  std::string proposed_outer_limit() {
    const Outcome r = run("-gmm -dim200x200 -com", kPowderIntegrate + kLeave);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    return line_starting(r, "TVO_INQ_INTEGRATE: outer_limit =");
  }
  std::string saved_;
};

TEST_F(SavedGeometry, AReductionLeavesTheSavedPixelSizesAndTheNextRunsProposal) {
  restore_defaults();
  const std::string proposal = proposed_outer_limit();
  ASSERT_NE(proposal, "(none)");
  const std::vector<std::pair<std::string, std::string>> reductions = {
      {"series integration", kSeriesIntegrate}, {"powder INTEGRATE", kPowderIntegrate}, {"cake", kCake}};
  for (const auto& [what, script] : reductions) {
    SCOPED_TRACE(what);
    restore_defaults();
    time_limit_seconds_ = 120;
    const Outcome r = run("-gmm -dim200x200 -com", script + kLeave);
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
    EXPECT_EQ(stored("X_PIXEL_SIZE"), kPixel);
    EXPECT_EQ(stored("Y_PIXEL_SIZE"), kPixel);
    EXPECT_EQ(proposed_outer_limit(), proposal);
  }
}

// INTEGRATE and EXCHANGE leave the scan in the memory; the series read
// into the memory then starts from the image's geometry, not from the
// scan's bins.
TEST_F(SavedGeometry, SeriesIntegrationAfterAPowderScanOffersTheImagesPixelSizes) {
  restore_defaults();
  time_limit_seconds_ = 120;
  const std::string script = kPowderInput + "INTEGRATE\nO.K.\nO.K.\nEXCHANGE\nEXIT\n" +
                             "FILE SERIES\nINTEGRATE\nrings_001.tif\nYES\nEXIT\nrings_002.tif\n1\nO.K.\n"
                             "X-PIXEL SIZE\n\nY-PIXEL SIZE\n\nO.K.\nO.K.\nNO\nEXIT\n" +
                             kLeave;
  const Outcome r = run("-gmm -dim200x200 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), " (Range: 1.000000E-03 to 10000.00) [200.0000]: "), 2)
      << text_of(r);
  EXPECT_EQ(stored("X_PIXEL_SIZE"), kPixel);
  EXPECT_EQ(stored("Y_PIXEL_SIZE"), kPixel);
}

}  // namespace
}  // namespace talvo::test::saved_geometry_run_test
