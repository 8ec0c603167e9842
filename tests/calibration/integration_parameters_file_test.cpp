// The integration parameters file: its 22 lines with their fields, the note
// on the console, and the quiet return when the file cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "calibration/integration/integration_parameters_file.h"
#include "integration_fixture.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

namespace talvo::test::integration_parameters_file_test {
namespace {

// Adds no state of its own to FreshRun; it gives the three tests below one suite name.
class ParametersFile : public FreshRun {};

TEST_F(ParametersFile, WritesTheTwentyTwoLines) {
  ScratchFolder folder("parameters_file");
  // Lengths go in as metres and angles as radians, while the file shows millimetres and degrees:
  // 0.2 becomes 200.0000 mm, 0.5 becomes 28.6479 degrees, 0.02 becomes 1.145916 and the rotation
  // of -0.01 becomes -0.572958.
  EXPERIMENT_RECORD e = geometry(0.2f, 1024.5f, 1030.25f, 0.5f, 0.02f);
  e.detector_rotation = -0.01f;
  e.correct_polarisation = true;
  const std::string name = folder.path("scan.par");
  std::string console;
  {
    ConsoleCapture out;
    // The blanks after the image name must be gone in the file. The two flags differ, so swapping
    // them would show: false is the Conserve Intensity line, true the Geometric Correction line.
    // Correct Polarisation comes from the record instead.
    TVO_SAVE_INTEGRATION_PARAMETERS("image.tif   ", e, REGION_RECORD{1, 2, 2048, 2047}, 0.1f, 1, 20.0f, false, true,
                                    30.0f * 3.1415925f / 180.0f, 1000, 1, 0.0005f, 0.5f, name, status);
    // The text has to be taken inside the block, because the capture object ends with it.
    console = out.text();
  }
  ASSERT_EQ(status, STATUS_GOOD);
  // Equality, not a search, so a further console line would fail the test too.
  EXPECT_EQ(console, "NOTE: Writing " + name + "\n");
  // The whole file is compared byte for byte: column widths, spelling, the single space on each
  // empty line and the final newline all count.
  EXPECT_EQ(read_file(name),
            "INTEGRATION PARAMETERS\n"
            " \n"
            "Last input file = image.tif\n"
            " \n"
            "Region of interest from (    1,    2) to ( 2048, 2047)\n"
            " \n"
            "X/Y pixel sizes =   100.00,  100.00 microns\n"
            "Sample to detector distance =   200.0000 mm\n"
            "Wavelength =     1.000000 Angstroms\n"
            "X/Y pixel position of beam =   1024.500,   1030.250\n"
            "Angle of tilt plane =    28.6479 degrees\n"
            "Angle of tilt =     1.145916 degrees\n"
            "Detector rotation angle =    -0.572958 degrees\n"
            "Polarisation factor =       0.9900\n"
            " \n"
            "Scan type = 2-THETA\n"
            "Conserve Intensity = NO\n"
            "Correct Polarisation = YES\n"
            "Geometric Correction = YES\n"
            "Maximum 2-theta Angle =   30.00000 degrees\n"
            "Mumber of scan bins =     1000\n"
            "Maximum D-Spacing =   20.00000 Angstroms\n");
}

TEST_F(ParametersFile, ScanTypeLineFollowsTheTypeAndIsLeftOutForOthers) {
  ScratchFolder folder("parameters_types");
  const EXPERIMENT_RECORD e = geometry(0.2f, 0.0f, 0.0f);
  const struct {
    int32_t type;
    const char* line;
  } cases[] = {{0, "Scan type = RADIAL\n"},
               {1, "Scan type = 2-THETA\n"},
               {2, "Scan type = Q-SPACE\n"},
               {3, "Scan type = D-SPACING\n"},
               {7, nullptr}};
  // Each type writes to a file of its own, so no text from an earlier case can satisfy a later
  // search.
  for (const auto& c : cases) {
    const std::string name = folder.path("t" + std::to_string(c.type) + ".par");
    {
      ConsoleCapture quiet;
      TVO_SAVE_INTEGRATION_PARAMETERS("x", e, REGION_RECORD{1, 1, 2, 2}, 0.1f, c.type, 20.0f, true, false, 0.5f, 10,
                                      0, 0.1f, 1.0f, name, status);
    }
    const std::string text = read_file(name);
    // The flags are the reverse of those in the test above, so between them both lines are seen as
    // YES and as NO.
    EXPECT_EQ(text.find("Conserve Intensity = YES\nCorrect Polarisation = NO\nGeometric Correction = NO\n") !=
                  std::string::npos,
              true);
    if (c.line != nullptr) {
      // Searching with both neighbours pins the place of the line as well as its words: straight
      // after an empty line and straight before Conserve Intensity.
      EXPECT_NE(text.find(std::string(" \n") + c.line + "Conserve"), std::string::npos) << c.type;
    } else {
      // For type 7 the empty line stays but nothing stands between it and Conserve Intensity.
      EXPECT_NE(text.find("Polarisation factor =       0.9900\n \nConserve"), std::string::npos);
    }
  }
}

TEST_F(ParametersFile, AFileThatCannotBeOpenedWritesNothing) {
  const EXPERIMENT_RECORD e = geometry(0.2f, 0.0f, 0.0f);
  std::string console;
  {
    ConsoleCapture out;
    TVO_SAVE_INTEGRATION_PARAMETERS("x", e, REGION_RECORD{1, 1, 2, 2}, 0.1f, 1, 20.0f, true, false, 0.5f, 10, 0,
                                    0.1f, 1.0f, "/no/such/folder/x.par", status);
    console = out.text();
  }
  // A failed open is reported on the console only; the caller's status stays good.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(console.find("NOTE: Writing"), std::string::npos);
  // The search stops at the colon, so the reason that follows is left unchecked.
  EXPECT_NE(console.find("WARNING: The integration parameters file \"/no/such/folder/x.par\" cannot be written: "),
            std::string::npos)
      << console;
}

}  // namespace
}  // namespace talvo::test::integration_parameters_file_test
