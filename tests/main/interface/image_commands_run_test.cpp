// End-to-end runs of image commands on simulated data: the console read back
// and the values the commands report.
#include <cmath>
#include <string>

#include "program_run.h"

namespace talvo::test::image_commands_run_test {
namespace {

std::string joined(const Outcome& r) {
  std::string text;
  for (const std::string& line : r.lines) text += line + "\n";
  return text;
}

// The value after the text on its line, or NaN when the line is missing.
double reported(const Outcome& r, const std::string& label) {
  for (const std::string& line : r.lines) {
    const std::size_t at = line.find(label);
    if (at != std::string::npos) return std::stod(line.substr(at + label.size()));
  }
  return std::nan("");
}

TEST_F(ProgramRun, MarkersAndInfinitiesInStatisticsAndHistogram) {
  // An 8 x 8 image of zeros with the division marker and -100; multiplied by
  // 10 the marker becomes an infinity, multiplied by 0 a NaN.
  const Outcome r = run("-nogr -dim16x16",
                        "CREATE DATA\n8\n8\nSET PIXEL VALUE\n3\n3\n1.7e38\nSET PIXEL VALUE\n4\n4\n-100\n"
                        "HISTOGRAM\n\n\n\nCMULTIPLY\n10\nSTATISTICS\nCMULTIPLY\n0\nSTATISTICS\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  // The default number of bins is the memory's width.
  EXPECT_NE(text.find("NUMBER OF HISTOGRAM BINS (Range: 1 to 16) [16]:"), std::string::npos) << text;
  // The infinity, then the NaN, is left out and counted: the figures are
  // those of the 63 finite pixels, never Infinity or NaN.
  std::size_t counted = 0;
  for (const std::string& line : r.lines) {
    if (line == "INFO:  Non-finite data values left out =          1") ++counted;
    if (line.rfind("INFO:  ", 0) == 0) {
      EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
      EXPECT_EQ(line.find("Infinity"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(counted, 2u) << text;
  for (const char* line : {"INFO:  Average (mean) data value =  -15.873", "INFO:  Average (mean) data value =   0.0000"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(ProgramRun, SetPixelValueWithoutDataWarnsAndTheRunGoesOn) {
  // Without data the command warns as the other data commands do; the lines
  // that follow are commands again, and the run ends with a good status.
  const Outcome r = run("-nogr -dim16x16", "SET PIXEL VALUE\nCREATE DATA\n4\n4\nSET PIXEL VALUE\n2\n3\n7\n"
                                           "STATISTICS\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  std::size_t warnings = 0;
  for (const std::string& line : r.lines)
    if (line.find("WARNING: No data exists at the moment, you must \"INPUT DATA\" or \"CREATE DATA\"") !=
        std::string::npos)
      ++warnings;
  EXPECT_EQ(warnings, 1u) << text;
  for (const char* fault : {"First array dimension illegally defined", "TVO_PIXEL_VALUE", "RESET"})
    EXPECT_EQ(text.find(fault), std::string::npos) << fault << "\n" << text;
  EXPECT_EQ(reported(r, "INFO:  Maximum data value = "), 7.0) << text;
}

TEST_F(ProgramRun, PowderRingAsksItsGeometry) {
  const fs::path geometry = folder_ / "ring.geo";
  const Outcome r = run("-nogr -dim512x512",
                        "CREATE DATA\n400\n1\nRING (ADD POWDER RING)\n50\n60\n10.5\n0.5\n200\n0\n0\n5\n40\n3\n"
                        "STATISTICS\nSAVE GEOMETRY\n" +
                            geometry.string() + "\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  EXPECT_EQ(text.find("is not available in this version"), std::string::npos) << text;
  std::size_t from = 0;
  for (const char* prompt : {"X-DIRECTION PIXEL SIZE (MICRONS)", "Y-DIRECTION PIXEL SIZE (MICRONS)",
                             "X-PIXEL COORDINATE OF BEAM CENTRE", "Y-PIXEL COORDINATE OF BEAM CENTRE",
                             "SAMPLE TO DETECTOR DISTANCE (MILLIMETRES)", "TILT PLANE ROTATION ANGLE (DEGREES)",
                             "DETECTOR TILT ANGLE (DEGREES)", "OPENING ANGLE OF DIFFRACTION RING (DEGREES)",
                             "PEAK MAXIMUM INTENSITY", "STANDARD DEVIATION WIDTH (X-PIXELS) OF RADIAL PROFILE"}) {
    from = text.find(prompt, from);
    ASSERT_NE(from, std::string::npos) << prompt << "\n" << text;
  }
  // The ring of 40 lies 349.95 pixels of 50 microns from the beam, within
  // the 400 columns.
  EXPECT_NEAR(reported(r, "INFO:  Maximum data value = "), 40.0, 0.01);
  const std::string saved = read_file(geometry);
  for (const char* line : {"SAMPLE_DISTANCE =  0.20000", "X_BEAM_CENTRE =   10.500", "X_PIXEL_SIZE =  0.50000E-04",
                           "Y_PIXEL_SIZE =  0.60000E-04"})
    EXPECT_NE(saved.find(line), std::string::npos) << line << "\n" << saved;
}

TEST_F(ProgramRun, PoissonNoiseKeepsTheMean) {
  // 512 x 512 counts of mean 50: the sample mean within four standard errors
  // (50 / 262144) ** 0.5 of 50, the standard deviation near 50 ** 0.5.
  const Outcome r =
      run("-nogr -dim512x512", "CREATE DATA\n512\n512\nCADD\n50\nPOISSONIAN NOISE\nSTATISTICS\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NEAR(reported(r, "INFO:  Average (mean) data value = "), 50.0, 4.0 * std::sqrt(50.0 / 262144.0));
  EXPECT_NEAR(reported(r, "INFO:  Standard deviation value = "), std::sqrt(50.0), 0.03);
}

TEST_F(ProgramRun, RegionTakesLimitsInAxisUnits) {
  // Pixel i of created data spans i - 1 to i: 2.2 lies in pixel 3. A limit
  // beyond the data is asked again.
  const Outcome r = run("-nogr -dim16x16", "CREATE DATA\n8\n8\nREGION\n9\n2.2\n3.2\n5.2\n6.2\n"
                                           "PIXEL REGION\n\n\n\n\nEXIT\nyes\n");
  EXPECT_EQ(r.exit_code, 0);
  const std::string text = joined(r);
  EXPECT_EQ(text.find("is not available in this version"), std::string::npos) << text;
  for (const char* prompt :
       {"X-MINIMUM VALUE (Range: 0.0 to 8.000000) [0.500000]:", "Y-MINIMUM VALUE (Range: 0.0 to 8.000000) [0.500000]:",
        "X-MAXIMUM VALUE (Range: 2.200000 to 8.000000) [7.500000]:", "X-LOWER LIMIT (Range: 1 to 8) [3]:",
        "Y-LOWER LIMIT (Range: 1 to 8) [4]:", "X-UPPER LIMIT (Range: 3 to 8) [6]:", "Y-UPPER LIMIT (Range: 4 to 8) [7]:"})
    EXPECT_NE(text.find(prompt), std::string::npos) << prompt << "\n" << text;
}

}  // namespace
}  // namespace talvo::test::image_commands_run_test
