// End-to-end runs of the KR19 LVP interface with menus typed ("-gmm
// -com"): a flat polar image read from TIFF with its azimuth range, turned
// into a Cartesian image; two raw images and a dark current stacked into a
// composite or refused for want of rows; two raw images of calibrant lines
// made into a composite, calibrated and re-binned into a cake, with the
// set-up square and with it tilted and the beam off the rotation axis; and
// the interface without data.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/kr19_lines.h"
#include "dialogue/records.h"
#include "powder_script.h"
#include "program_run.h"
#include "support/tiff_file.h"
#include "top_menu_script.h"

namespace talvo::test::kr19_run_test {
namespace {

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

// A polar image of 10 counts written as TIFF.
std::string make_polar(int columns) {
  return "CREATE DATA\n" + std::to_string(columns) +
         "\n60\nCADD\n10\nOUTPUT DATA\nTIFF INTEGERS\npolar.tif\n\n\n\nEXIT\nyes\n";
}

TEST_F(ProgramRun, Kr19PolarImageBecomesACartesianImageInTheArraysSize) {
  // The default beam centre lies at column 1024: a polar image 2048 wide
  // has its radius 0 in the middle.
  ASSERT_EQ(run("-nogr -dim2048x200", make_polar(2048)).exit_code, 0);
  const Outcome r = run("-gmm -dim2048x200 -com",
                        "KR19 LVP DATA REDUCTION\nINPUT\npolar.tif\nSTART (DEGREES)\n0\nEND (DEGREES)\n180\nO.K.\n"
                        "CARTESIAN\nOUTPUT\n2-D ASCII\nYES\nNO\n" +
                            kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  const std::string text = read_file(folder_ / "polar.asc");
  EXPECT_NE(text.find("Number of pixels in X direction =       2048"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("Number of pixels in Y direction =        200"), std::string::npos);
  // The half turn of rows becomes rays through the centre (1024, 100):
  // radii within 100 pixels land in the array, each cell a sum of 10s.
  const std::vector<double> values = powder::text_values(text);
  ASSERT_EQ(values.size(), 2048u * 200u);
  int filled = 0;
  for (double v : values) {
    if (v == 0.0) continue;
    ++filled;
    EXPECT_EQ(std::fmod(v, 10.0), 0.0) << v;
  }
  EXPECT_GT(filled, 1000);
  // Far from the centre along X nothing arrives.
  EXPECT_EQ(values[static_cast<std::size_t>(100 * 2048 + 10)], 0.0);
}

TEST_F(ProgramRun, Kr19RawImagesStackOrWarnWhenTheArraysAreTooSmall) {
  ASSERT_EQ(run("-nogr -dim200x200", make_polar(100)).exit_code, 0);
  const std::string raw = "KR19 LVP DATA REDUCTION\nINPUT RAW\n2\npolar.tif\npolar.tif\npolar.tif\nO.K.\n" + kLeave;
  const Outcome fits = run("-gmm -dim200x200 -com", raw);
  EXPECT_EQ(fits.exit_code, 0) << text_of(fits);
  EXPECT_EQ(count_containing(fits.lines, "ARRAYS TOO SMALL FOR COMPOSITE IMAGE"), 0) << text_of(fits);
  EXPECT_EQ(count_containing(fits.lines, "INFO: Full image size =       100 *        60 pixels"), 3)
      << text_of(fits);

  const Outcome small = run("-gmm -dim200x100 -com", raw);
  EXPECT_EQ(small.exit_code, 0) << text_of(small);
  EXPECT_EQ(count_containing(small.lines, "ARRAYS TOO SMALL FOR COMPOSITE IMAGE"), 1) << text_of(small);
}

// Calibrant lines of lanthanum hexaboride on polar images of 450 columns
// and 90 rows: the detector starts 5 mm from the rotation axis, 80 mm from
// the sample, with the beam on the axis and no tilt, so that each line
// stands in one column at every azimuth.
namespace lines {
constexpr double kPixel = 100.0e-6;
constexpr double kDistance = 0.08;
constexpr double kOffset = 0.005;
constexpr double kWavelength = 0.5e-10;
const std::vector<double> kLaB6 = {4.15695,  2.939408, 2.400016, 2.078475, 1.859045, 1.697068, 1.469704, 1.38565,
                                   1.314543, 1.253368, 1.200008, 1.110992, 1.039237, 1.008209, 0.9798025};

// The column position of the line of a d-spacing (Angstroms).
double column(double d) {
  const double two_theta = 2.0 * std::asin(kWavelength / (2.0 * d * 1.0e-10));
  return (kDistance * std::tan(two_theta) - kOffset) / kPixel;
}

// Keyboard commands that write a raw image (background 15 and the lines)
// and a dark current of 5 as TIFF.
std::string make_images() {
  std::ostringstream s;
  s << "CREATE DATA\n450\n90\nCADD\n15\n";
  for (double d : kLaB6)
    s << "GAUSSIAN\n" << column(d) << "\n45\n200\n0\n1.2\n1.0e6\n";
  s << "OUTPUT DATA\nTIFF INTEGERS\nraw.tif\n\n\n\n";
  s << "CREATE DATA\n450\n90\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\ndark.tif\n\n\n\nEXIT\nyes\n";
  return s.str();
}

// The file of 2-D text the run wrote.
std::vector<double> written_text(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".asc") {
      std::vector<double> values = powder::text_values(read_file(entry.path()));
      fs::remove(entry.path());
      return values;
    }
  return {};
}
}  // namespace lines

TEST_F(ProgramRun, Kr19CompositeIsCalibratedAndItsCakeHoldsTheIntensityOfTheRegion) {
  ASSERT_EQ(run("-nogr -dim450x180", lines::make_images()).exit_code, 0);
  // FULL takes the region of interest over both halves.
  const std::string composite = "KR19 LVP DATA REDUCTION\nINPUT RAW\n2\nraw.tif\nraw.tif\ndark.tif\nO.K.\nFULL\n";
  const std::string output = "OUTPUT\n2-D ASCII\nYES\nNO\n";

  // The composite alone: two images of 90 rows minus the dark current,
  // once round the circle in 180 rows.
  const Outcome first = run("-gmm -dim450x180 -com", composite + output + kLeave);
  ASSERT_EQ(first.exit_code, 0) << text_of(first);
  const std::vector<double> polar = lines::written_text(folder_);
  ASSERT_EQ(polar.size(), 450u * 180u) << text_of(first);

  // The calibration starts 2 mm and 0.3 mm off in distance and offset,
  // from clicks on the first two lines, the wavelength held. The cake
  // region: a full turn from the beam centre out to column 323, between
  // lines 11 and 12; re-binned with the total intensity conserved, no
  // geometrical correction and no polarisation correction.
  std::ostringstream calibrate;
  calibrate << "CALIBRANT\nLANTHANUM HEXABORIDE\nDISTANCE\n78\nDETECTOR OFFSET\n5.3\nBEAM X\n0\nBEAM Y\n0\n"
            << "WAVELENGTH\n0.5\nX-PIXEL SIZE\n100\nAZ-PIXEL SIZE\n2\nREFINE WAVELENGTH\nNO\nO.K.\n"
            << "1\n" << lines::column(lines::kLaB6[0]) << "\n45\n1\n" << lines::column(lines::kLaB6[1]) << "\n45\n";
  const std::string cake = "CAKE\n0\n0\n0\n1\n323\n45\nINTEGRATE\nO.K.\nRADIAL BINS\n100\nAZIMUTH BINS\n30\n"
                           "CONSERVE INT.\nYES\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nO.K.\nEXIT\n";
  const Outcome r = run("-gmm -dim450x180 -com", composite + calibrate.str() + cake + output + kLeave);
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "INFO: Detector distance from all rings = "), 1) << text_of(r);
  // The outer limit carries the refined offset (within a pixel of the true one).
  EXPECT_NEAR(std::stod(stored("CAKE_OUTER_LIMIT")), 323.0 * lines::kPixel + lines::kOffset, lines::kPixel);
  const std::vector<double> values = lines::written_text(folder_);
  ASSERT_EQ(values.size(), 100u * 30u) << text_of(r);

  // The cake holds what the composite holds out to column 323.
  double region = 0.0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 323; ++x) region += polar[static_cast<std::size_t>(y * 450 + x)];
  double total = 0.0;
  for (double v : values) total += v;
  EXPECT_NEAR(total, region, 0.003 * region) << text_of(r);

  // Calibrated, each line is straight in the cake: the first line (about
  // a quarter of the way out) peaks in the same radial bin in every row.
  std::vector<int> peaks;
  for (int row = 0; row < 30; ++row) {
    const auto from = values.begin() + row * 100 + 15;
    peaks.push_back(15 + static_cast<int>(std::max_element(from, from + 17) - from));
  }
  EXPECT_EQ(std::count(peaks.begin(), peaks.end(), peaks.front()), 30) << peaks.front();
}

// The same lines on a tilted detector (rotation 0.5 radians, angle 0.008
// radians) with the beam 1.5 pixels off the rotation axis in X and -2 in Y:
// each line wanders across the columns with the azimuth. The two halves of
// the turn are written as 16-bit TIFF (a background of 1100 and lines of
// 20000 counts) with a dark current of 100.
namespace tilted {
constexpr double kBeamX = 1.5;
constexpr double kBeamY = -2.0;
constexpr int kRows = 90;  // per image: 2 degrees a row over the composite

EXPERIMENT_RECORD geometry() {
  EXPERIMENT_RECORD e;
  e.x_pixel_size = static_cast<float>(lines::kPixel);
  e.sample_distance = static_cast<float>(lines::kDistance);
  e.detector_offset = static_cast<float>(lines::kOffset);
  e.wavelength = static_cast<float>(lines::kWavelength);
  e.tilt_plane_rotation = 0.5f;
  e.tilt_angle = 0.008f;
  return e;
}

// The column of the line of d-spacing d (Angstroms) at composite row y.
double column(double d, int y) {
  const double azimuth = (y - 0.5) * 2.0 * KR19_PI / (2 * kRows);
  return column_on_cone(geometry(), kBeamX * lines::kPixel, kBeamY * lines::kPixel, d * 1.0e-10, azimuth);
}

void write_images(const fs::path& folder) {
  for (int half = 0; half < 2; ++half) {
    IMAGE_RECORD image;
    image.dim = image.size = DIM_RECORD{450, kRows};
    image.data.assign(450u * kRows, 0.0f);
    for (int y = 1; y <= kRows; ++y) {
      std::vector<double> centres;
      for (double d : lines::kLaB6) centres.push_back(column(d, half * kRows + y));
      for (int x = 1; x <= 450; ++x) {
        double value = 1100.0;
        for (double c : centres) value += 20000.0 * std::exp(-0.5 * (x - 0.5 - c) * (x - 0.5 - c) / 1.44);
        image.data[image.index(x, y)] = static_cast<float>(std::min(std::round(value), 65535.0));
      }
    }
    write_tiff16((folder / (half == 0 ? "raw1.tif" : "raw2.tif")).string(), image);
  }
  IMAGE_RECORD dark;
  dark.dim = dark.size = DIM_RECORD{450, kRows};
  dark.data.assign(450u * kRows, 100.0f);
  write_tiff16((folder / "dark.tif").string(), dark);
}

// The value of the last console line that starts with the text.
double reported(const Outcome& r, const std::string& start) {
  double value = std::nan("");
  for (const std::string& line : r.lines)
    if (line.rfind(start, 0) == 0) value = std::stod(line.substr(start.size()));
  return value;
}
}  // namespace tilted

// Calibrated and then caked, the tilted set-up with the beam off the axis
// has its beam centre back in pixels in X and in Y, and every line on its
// Bragg column in every azimuth bin.
TEST_F(ProgramRun, Kr19TiltedCompositeWithTheBeamOffTheAxisIsCalibratedAndCakedWithEveryLineOnItsColumn) {
  tilted::write_images(folder_);
  std::ostringstream script;
  script << "KR19 LVP DATA REDUCTION\nINPUT RAW\n2\nraw1.tif\nraw2.tif\ndark.tif\nO.K.\nFULL\n"
         << "CALIBRANT\nLANTHANUM HEXABORIDE\nDISTANCE\n78\nDETECTOR OFFSET\n5.3\nBEAM X\n0\nBEAM Y\n0\n"
         << "WAVELENGTH\n0.5\nX-PIXEL SIZE\n100\nAZ-PIXEL SIZE\n2\nREFINE WAVELENGTH\nNO\nO.K.\n"
         << "1\n" << tilted::column(lines::kLaB6[0], 45) << "\n45\n1\n" << tilted::column(lines::kLaB6[1], 45)
         << "\n45\n"
         // A full turn from the beam centre out to 400 columns plus the
         // offset, in 450 bins of 2-theta and 12 azimuth bins, each bin the
         // mean of what it takes.
         << "CAKE\n0\n0\n0\n1\n400\n45\nINTEGRATE\nO.K.\nRADIAL BINS\n450\nAZIMUTH BINS\n12\n"
         << "CONSERVE INT.\nNO\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nO.K.\nEXIT\n"
         << "OUTPUT\n2-D ASCII\nYES\nNO\n" << kLeave;
  const Outcome r = run("-gmm -dim450x180 -com", script.str());
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_NEAR(tilted::reported(r, "INFO: X beam centre (pixels) from all rings = "), tilted::kBeamX, 0.05)
      << text_of(r);
  EXPECT_NEAR(tilted::reported(r, "INFO: Y beam centre (pixels) from all rings = "), tilted::kBeamY, 0.05);
  const std::vector<double> values = lines::written_text(folder_);
  ASSERT_EQ(values.size(), 450u * 12u) << text_of(r);

  // A 2-theta cake: bin m spans (m - 1) w ... m w from the beam, w being the
  // 2-theta of the outer limit over the bins.
  const double w = std::atan2(std::stod(stored("CAKE_OUTER_LIMIT")), lines::kDistance) / 450.0;
  int checked = 0;
  for (double d : lines::kLaB6) {
    const double two_theta = 2.0 * std::asin(lines::kWavelength / (2.0 * d * 1.0e-10));
    const double expected = two_theta / w;
    if (expected > 440.0) continue;
    ++checked;
    for (int row = 0; row < 12; ++row) {
      double total = 0.0;
      double moment = 0.0;
      for (int m = 1; m <= 450; ++m) {
        if (std::fabs(m - 0.5 - expected) > 6.5) continue;
        const double net = values[static_cast<std::size_t>(row * 450 + m - 1)] - 1000.0;
        total += net;
        moment += (m - 0.5) * net;
      }
      EXPECT_NEAR(moment / total, expected, 0.05) << "line of " << d << " A, azimuth bin " << row + 1;
    }
  }
  EXPECT_GE(checked, 12);
}

TEST_F(ProgramRun, Kr19InterfaceWithoutDataRefusesTheCommandsOnData) {
  std::string script = "KR19 LVP DATA REDUCTION\n";
  for (const char* choice : {"CAKE", "CALIBRANT", "OUTPUT", "MASK", "MATHS", "PRINT", "ZOOM IN", "Z-SCALING"})
    script += std::string(choice) + "\n";
  script += "FULL\nUN-ZOOM\nEXCHANGE\n?\nO.K.\nINPUT\n\n" + kLeave;
  const Outcome r = run("-gmm -dim20x20 -com", script);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 8) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "CARTESIAN: Convert polar data to Cartesian image"), 1) << text_of(r);
}

}  // namespace
}  // namespace talvo::test::kr19_run_test
