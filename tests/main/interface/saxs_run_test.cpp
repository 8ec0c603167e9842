// End-to-end runs of the SAXS / GISAXS interface with menus typed
// ("-gmm -com"): a strip of a uniform image is projected through the beam
// centre into a radial scan, which is written as text.
#include <string>
#include <vector>

#include "powder_script.h"
#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::saxs_run_test {
namespace {

const std::string kLeave = "EXIT\nEXIT TALVO\nYES\n";

TEST_F(ProgramRun, SaxsProjectionOfAStripIsWrittenAsAScan) {
  ASSERT_EQ(run("-nogr -dim40x30",
                "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nstrip.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  // Beam centre typed on pixel (21, 16); the line's end 15 pixels to the
  // right, the region 5 pixels across; 100 micron pixels, radial scan.
  const std::string projection =
      "PROJECTION\n1\n35.5\n15.5\n2\n20.5\n13\n20.5\n18\nYES\n"
      "X-PIXEL SIZE\n100\nY-PIXEL SIZE\n100\nDISTANCE\n300\nWAVELENGTH\n1\nO.K.\n"
      "SCAN TYPE\nRADIAL\nGEOM. CORR.\nNO\nO.K.\nO.K.\n";
  const Outcome r = run("-gmm -dim40x30 -com", "SAXS / GISAXS\nINPUT\nstrip.tif\nBEAM CENTRE\nKEYBOARD\n20.5\n15.5\n" +
                                                   projection + "OUTPUT\n2-D ASCII\nYES\nNO\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  const std::string text = read_file(folder_ / "strip.asc");
  // A line of 30 pixels gives 32 bins; the pixels reach all but the last.
  EXPECT_NE(text.find("Number of pixels in X direction =         32"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("Number of pixels in Y direction =          1"), std::string::npos);
  const std::vector<double> scan = powder::text_values(text);
  ASSERT_EQ(scan.size(), 32u);
  for (std::size_t k = 0; k < 31; ++k) EXPECT_NEAR(scan[k], 5.0, 1e-5) << k;
  EXPECT_EQ(scan[31], 0.0);
}

TEST_F(ProgramRun, SaxsModulationAndTransformsOfTheScan) {
  ASSERT_EQ(run("-nogr -dim40x30",
                "CREATE DATA\n40\n30\nCADD\n5\nOUTPUT DATA\nTIFF INTEGERS\nstrip.tif\n\n\n\nEXIT\nyes\n")
                .exit_code,
            0);
  // A meridian straight above the centre; the transforms refuse the image
  // and then turn the projected q scan into I * q^2. Remembering the
  // region carries it to the next image.
  const Outcome r = run("-gmm -dim40x30 -com",
                        "SAXS / GISAXS\nINPUT\nstrip.tif\nBEAM CENTRE\nKEYBOARD\n20.5\n15.5\n"
                        "SPHERICAL MOD\n1\n20.5\n25.5\n1-D TRANSFORMS\n"
                        "PROJECTION\n1\n35.5\n15.5\n2\n20.5\n13\n20.5\n18\nYES\nO.K.\nSCAN TYPE\nQ-SPACE\nO.K.\nO.K.\n"
                        "1-D TRANSFORMS\nCoeff. b\n2\nO.K.\nREMEMBER ROI\nINPUT\nstrip.tif\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "STATUS:"), 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "Meridian angle (degrees) =     90.00000"), 1) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "THE DATA IS NOT 1-D !"), 1) << text_of(r);
}

TEST_F(ProgramRun, SaxsInterfaceWithoutData) {
  const Outcome r = run("-gmm -dim20x20 -com",
                        "SAXS / GISAXS\nPROJECTION\nSPHERICAL MOD\n1-D TRANSFORMS\nNORMALISE\nREMEMBER ROI\n?\nO.K.\n"
                        "FORGET ROI\n?\nO.K.\nHELP\nO.K.\n" + kLeave);
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "DATA NEEDED, BUT NONE IS DEFINED"), 3) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "NOT YET IMPLEMENTED"), 1);
  EXPECT_EQ(count_containing(r.lines, "FORGET ROI: Don't remember region of interest between input images"), 1);
  EXPECT_EQ(count_containing(r.lines, "REMEMBER ROI: Remember region of interest between input images"), 1);
  EXPECT_EQ(count_containing(r.lines, "      Welcome to the TALVO SAXS and"), 1) << text_of(r);
}

}  // namespace

}  // namespace talvo::test::saxs_run_test
