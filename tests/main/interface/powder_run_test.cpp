// End-to-end runs of the powder diffraction interface with menus typed
// ("-gmm -com"): a calibrant image of known geometry in TIFF and in CBF is
// input, centred, calibrated and integrated, and the scan written as text
// matches the scan the known geometry predicts; a second run integrates
// from the geometry saved at the end of the first. And the interface
// without data.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "powder_script.h"
#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::powder_run_test {
namespace {

using namespace powder;

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

void expect_clean(const Outcome& r) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  for (const std::string& line : r.lines) {
    EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
    EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
  }
}

// The written scan against the prediction: the background level between
// the rings, each ring's peak in the bin of its 2-theta, and the intensity
// under each peak.
void expect_scan_matches(const std::vector<double>& scan, const std::string& what) {
  ASSERT_EQ(scan.size(), static_cast<std::size_t>(kBins)) << what;
  const std::vector<double> predicted = predicted_scan();
  for (std::size_t ring = 0; ring < kLaB6.size(); ++ring) {
    const double degrees = two_theta(kLaB6[ring]) * 180.0 / M_PI;
    if (degrees > kBins * kBinDegrees - 1.0) continue;
    const int bin = static_cast<int>(degrees / kBinDegrees);
    // Peak within a bin of its place.
    int peak = bin;
    for (int i = bin - 3; i <= bin + 3; ++i)
      if (i >= 0 && i < kBins && scan[static_cast<std::size_t>(i)] > scan[static_cast<std::size_t>(peak)]) peak = i;
    EXPECT_LE(std::abs(peak - bin), 1) << what << ": ring " << ring + 1 << " at " << degrees << " degrees";
    // The area over the background within 1.2 degrees of the ring.
    double area = 0.0;
    double expected = 0.0;
    for (int i = bin - 6; i <= bin + 6; ++i) {
      area += scan[static_cast<std::size_t>(i)] - kBackground;
      expected += predicted[static_cast<std::size_t>(i)] - kBackground;
    }
    EXPECT_NEAR(area, expected, 0.04 * expected) << what << ": ring " << ring + 1;
  }
  // Between the first two rings the background alone.
  const int quiet = static_cast<int>(0.5 * (two_theta(kLaB6[0]) + two_theta(kLaB6[1])) * 180.0 / M_PI / kBinDegrees);
  EXPECT_NEAR(scan[static_cast<std::size_t>(quiet)], predicted[static_cast<std::size_t>(quiet)], 0.3) << what;
}

TEST_F(ProgramRun, PowderRoadFromTiffAndCbfGivesThePredictedScan) {
  ASSERT_EQ(run("-nogr -dim200x200", make_tiff("rings.tif")).exit_code, 0);
  // The CBF copy is written from the interface itself.
  const Outcome copy = run("-gmm -dim200x200 -com", "POWDER DIFFRACTION (2-D)\n" + input("rings.tif") +
                                                         "OUTPUT\nCBF INTEGERS\nrings.cbf\n" + kLeave);
  expect_clean(copy);
  ASSERT_TRUE(fs::exists(folder_ / "rings.cbf"));

  for (const char* file : {"rings.tif", "rings.cbf"}) {
    fs::remove(defaults_file());
    // EXCHANGE twice leaves the scan current for the output; the image
    // comes back with a third before the end, so that its geometry is what
    // the run saves.
    const Outcome r =
        run("-gmm -dim200x200 -com", "POWDER DIFFRACTION (2-D)\n" + input(file) + calibrate() + integrate() +
                                         "EXCHANGE\nEXCHANGE\n" + output_text() + "EXCHANGE\n" + kLeave);
    expect_clean(r);
    EXPECT_EQ(count_containing(r.lines, "INFO: Refined sample to detector distance ="), 2) << text_of(r);
    const fs::path written = folder_ / (fs::path(file).stem().string() + ".asc");
    expect_scan_matches(text_values(read_file(written)), file);
    EXPECT_NEAR(std::stod(stored("DETECTOR_DISTANCE")), kDistance, kDistance * 0.002) << file;
    EXPECT_NEAR(std::stod(stored("X_PIXEL_SIZE")), kPixel, 1e-9) << file;
    fs::remove(written);
  }

  // A second run from the saved geometry: no calibrant, the same scan.
  const Outcome again = run("-gmm -dim200x200 -com", "POWDER DIFFRACTION (2-D)\n" + input("rings.cbf") +
                                                         integrate() + output_text() + kLeave);
  expect_clean(again);
  EXPECT_EQ(count_containing(again.lines, "INFO: Refined"), 0);
  expect_scan_matches(text_values(read_file(folder_ / "rings.asc")), "saved geometry");
}

TEST_F(ProgramRun, CakeOfTheRingImageHasStraightRingColumns) {
  ASSERT_EQ(run("-nogr -dim200x200", make_tiff("rings.tif")).exit_code, 0);
  fs::remove(defaults_file());
  // The beam centre typed; the start and end azimuths and the inner limit
  // from the prompt box (a full turn from the centre); the outer limit 69.7
  // pixels out. EXCHANGE twice is the identity. The geometry is the
  // program's default: 100 micron pixels, 0.3 m.
  const Outcome r = run("-gmm -dim200x400 -com",
                        "POWDER DIFFRACTION (2-D)\n" + input("rings.tif") +
                            "CAKE\nKEYBOARD\n100.3\n98.7\n0\n0\n0\n1\n170\n98.7\nEXCHANGE\nEXCHANGE\n"
                            "INTEGRATE\nO.K.\nRADIAL BINS\n60\nAZIMUTH BINS\n36\nGEOMETRY COR.\nNO\n"
                            "POLARISATION\nNO\nO.K.\nEXIT\n" +
                            output_text() + kLeave);
  expect_clean(r);
  EXPECT_EQ(stored("CAKE_START_AZIMUTH"), "0.0");
  EXPECT_EQ(stored("CAKE_END_AZIMUTH"), "6.283185");
  EXPECT_EQ(stored("CAKE_INNER_LIMIT"), "0.0");
  EXPECT_NEAR(std::stod(stored("CAKE_OUTER_LIMIT")), 69.7e-4, 1e-7);

  const std::string text = read_file(folder_ / "rings.asc");
  EXPECT_NE(text.find("Number of pixels in X direction =         60"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("Number of pixels in Y direction =         36"), std::string::npos);
  const std::vector<double> cake = text_values(text);
  ASSERT_EQ(cake.size(), 60u * 36u);
  // The first ring (39.0 pixels out at the image's own geometry) lies in
  // one column of 2-theta in every row.
  const double width = std::atan2(69.7e-4, 0.3) / 60.0;
  const double ring = std::atan2(radius_pixels(two_theta(kLaB6[0])) * 100.0e-6, 0.3);
  const int column = static_cast<int>(ring / width);
  for (int row = 0; row < 36; ++row) {
    int peak = column - 3;
    for (int i = column - 3; i <= column + 3; ++i)
      if (cake[static_cast<std::size_t>(row * 60 + i)] > cake[static_cast<std::size_t>(row * 60 + peak)]) peak = i;
    EXPECT_EQ(peak, column) << "row " << row;
  }
}

TEST_F(ProgramRun, PowderInterfaceWithoutDataRefusesTheCommandsOnData) {
  const std::vector<std::string> on_data = {"BEAM CENTRE", "OUTPUT",    "CAKE",  "TILT", "CORRECTION", "INTEGRATE",
                                            "Z-SCALING",   "PRINT",     "MASK",  "ZOOM IN", "CALIBRANT"};
  std::string script = "POWDER DIFFRACTION (2-D)\n";
  for (const std::string& choice : on_data) script += choice + "\n";
  // The others act; a cancelled input leaves no data.
  script += "FULL\nUN-ZOOM\nEXCHANGE\n?\nO.K.\nHELP\nO.K.\nINPUT\n\n" + kLeave;
  const Outcome r = run("-gmm -dim20x20 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 11) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "CALIBRANT: Refine wavelength, distance, tilt, etc from powder"), 1);
  EXPECT_EQ(count_containing(r.lines, "           Welcome to the TALVO Powder"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "WELCOME TO THE POWDER"), 0) << "no window, no prompt page";
}

// A flat field of dead pixels (all zero here) does not end the correction
// after input: the pixels are counted and marked bad, and the interface
// goes on with its next choice.
TEST_F(ProgramRun, DeadFlatFieldPixelsLeaveTheUserInTheInterface) {
  ASSERT_EQ(run("-nogr -dim40x30",
                "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nimage.tif\n\n\n\n"
                "CREATE DATA\n40\n30\nOUTPUT DATA\nTIFF INTEGERS\nzero.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  const Outcome r = run("-gmm -dim40x30 -com",
                        "POWDER DIFFRACTION (2-D)\nINPUT\nimage.tif\n"
                        "FLAT-FIELD\nYES\nFF FILE\nzero.tif\nSPATIAL DIS.\nNO\nO.K.\n?\nO.K.\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines,
                             "INFO: Number of flat-field pixels of zero or non-finite value, set bad and masked = 1200"),
            1)
      << text_of(r);
  // The powder menu's own help: the user is still in the interface.
  EXPECT_EQ(count_containing(r.lines, "CORRECTION: Spatial distortion correction"), 1) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::powder_run_test
