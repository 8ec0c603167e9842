// End-to-end runs of the KR19 LVP interface with menus typed ("-gmm
// -com"): a flat polar image read from TIFF with its azimuth range, turned
// into a Cartesian image; two raw images and a dark current stacked into a
// composite or refused for want of rows; and the interface without data.
#include <cmath>
#include <string>
#include <vector>

#include "powder_script.h"
#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test {
namespace {

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

std::string text_of(const Outcome& r) {
  std::string text;
  for (const std::string& line : r.lines) text += line + "\n";
  return text + r.errors;
}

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
}  // namespace talvo::test
