// End-to-end runs of the reciprocal-space mapping interface with menus
// without a window ("-gmm"): the map is set up with a typed orientation
// matrix, a section is transferred and saved, the volume written, and the
// map kept or released on leaving.
#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "top_menu_script.h"

namespace talvo::test::reciprocal_run_test {
namespace {

void expect_clean_end(const Outcome& r) {
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const std::string& line : r.lines) EXPECT_EQ(line.find("STATUS:"), std::string::npos) << line;
}

// Set-up of a new map: the offered size, no CIF file, the geometry form
// as offered, UB = 0.2 times the unit matrix, and a volume aligned with h,
// k and l from 0 to 2 with sections one spacing thick.
const std::string kSetUp =
    "RECIPROCAL SPACE MAPPING\n"
    "O.K.\n"
    "NO\n"
    "O.K.\n"
    "ENTER UB MATRIX ELEMENT VALUES\nUB(1, 1)\n0.2\nUB(2, 2)\n0.2\nUB(3, 3)\n0.2\nO.K.\n"
    "YES\nUPPER H\n2\nUPPER K\n2\nUPPER L\n2\nO.K.\n1\n";

TEST_F(ProgramRun, ReciprocalMapIsSetUpSectionedSavedAndKeptBetweenVisits) {
  const std::string script = kSetUp +
                             "?\nO.K.\n"
                             "INITIALISE MAP\n"
                             "TRANSFER SECTION\n2\n"
                             "OUTPUT\nTALVO\nNO\nsection.tvo\n"
                             "SAVE VOLUME\nout.vol\n"
                             "EXIT\nNO\n"
                             // The map is kept: straight to the menu.
                             "RECIPROCAL SPACE MAPPING\nEXIT\nYES\n"
                             // Released: the size is asked again.
                             "RECIPROCAL SPACE MAPPING\nCANCEL\n"
                             "EXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim64x64 -com", script);
  expect_clean_end(r);
  const std::string text = text_of(r);
  EXPECT_EQ(count_containing(r.lines, "This interface is under development, incomplete and likely to change"), 3)
      << text;
  EXPECT_EQ(count_containing(r.lines, "USE CIF/CBF TO INPUT EXPERIMENTAL DETAILS"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "DESTROY RECIPROCAL MAP ARRAYS"), 2) << text;
  EXPECT_EQ(count_containing(r.lines, "TRANSFER SECTION: Transfer plane of map to data array"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "SECTION TO TRANSFER (Range: 1 to 5) [1]:2"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "INFO: Size of section (X/Y) =    256   256"), 1) << text;

  // Five sections of 256 by 256 voxels, and the sizes beside them.
  EXPECT_EQ(fs::file_size(folder_ / "out.vol"), 256u * 256u * 5u * 4u);
  const std::vector<std::string> info = split_lines(read_file(folder_ / "out.vol.info"));
  ASSERT_EQ(info.size(), 4u) << read_file(folder_ / "out.vol.info");
  EXPECT_EQ(info[1], "NUM_X =      256");
  EXPECT_EQ(info[3], "NUM_Z =        5");
  EXPECT_TRUE(fs::exists(folder_ / "section.tvo")) << text;
  EXPECT_EQ(stored("RMAP_X_DIMENSION"), "256") << read_file(defaults_file());
  EXPECT_EQ(stored("RMAP_Z_DIMENSION"), "16");
}

TEST_F(ProgramRun, CancelledMatrixKeepsTheMapForAVisitThatEntersItAndAnImage) {
  // A 64 by 64 image, "image.tvo".
  ASSERT_EQ(run("-nogr -dim64x64",
                "CREATE DATA\n64\n64\nGAUSSIAN\n30\n34\n500\n20\n3\n2\n"
                "OUTPUT DATA\nTALVO STANDARD FORMAT\nimage.tvo\nEXIT\nyes\n")
                .exit_code,
            0);
  const std::string script =
      "RECIPROCAL SPACE MAPPING\nO.K.\nNO\nO.K.\nCANCEL\n"
      // The menu at once; the matrix entered there and the volume defined.
      "RECIPROCAL SPACE MAPPING\n"
      "UB MATRIX\nENTER UB MATRIX ELEMENT VALUES\nUB(1, 1)\n0.2\nUB(2, 2)\n0.2\nUB(3, 3)\n0.2\nO.K.\n"
      "YES\nUPPER H\n2\nUPPER K\n2\nUPPER L\n2\nO.K.\n1\n"
      // An image with its setting angles.
      "INPUT\nimage.tvo\nPHI\n10\nO.K.\n"
      "EXIT\nNO\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim64x64 -com", script);
  expect_clean_end(r);
  const std::string text = text_of(r);
  EXPECT_EQ(count_containing(r.lines, "USE CIF/CBF TO INPUT EXPERIMENTAL DETAILS"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "SIMPLE DEFINITION OF VOLUME"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "INFO: Size of section (X/Y) =    256   256"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "DESTROY RECIPROCAL MAP ARRAYS"), 1) << text;
  EXPECT_EQ(count_containing(r.lines, "Enter Phi angle (degrees) of crystal for image"), 1) << text;
}

}  // namespace
}  // namespace talvo::test::reciprocal_run_test
