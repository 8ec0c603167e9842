// The peaks file: the header line, the fixed-width line of each normal peak,
// and the values read back from the file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fitting/peaks/peaks_file.h"
#include "support/capture.h"
#include "support/file_text.h"
#include "support/scratch_folder.h"

using namespace talvo;

namespace peaks_file_test {
namespace {

// Checks the text file that TVO_PEAKS_FILE makes from a peak list. The first test writes a mixed
// list into a scratch folder, reads the file back as text and cuts the lines into fixed columns to
// compare them with the records. The other two cover an empty list and a target that cannot be
// opened or filled, where the outcome shows in the opened flag and the console warnings while the
// status stays good.
class PeaksFile : public talvo::test::FreshRun {};

// Fields not set here, such as pixel_x and pixel_y, keep the record's defaults.
TVO_PEAK_RECORD peak_at(int32_t status, float x, float y, float intensity, float sigma, float d) {
  TVO_PEAK_RECORD p;
  p.status = status;
  p.x = x;
  p.y = y;
  p.intensity = intensity;
  p.sigma = sigma;
  p.d_spacing = d;
  return p;
}

TEST_F(PeaksFile, WritesTheNormalPeaksAndReadsBack) {
  const std::vector<TVO_PEAK_RECORD> peaks = {
      peak_at(PEAK_NORMAL, 20.34f, 25.71f, 4321.2f, 71.4f, 2.345f),
      peak_at(PEAK_SATURATED, 50.5f, 20.5f, 9000.0f, 95.0f, 3.0f),
      peak_at(PEAK_BAD, 10.5f, 10.5f, 0.0f, 0.0f, 1.0f),
      peak_at(PEAK_BAD + PEAK_SATURATED, 11.5f, 10.5f, 0.0f, 0.0f, 1.0f),
      peak_at(PEAK_NORMAL, 30.0f, 40.0f, -0.5f, 3.0f, 4.0f),  // negative: left out
      peak_at(PEAK_NORMAL, 1023.96f, 0.04f, 0.0f, 0.0f, -1.0f),
  };
  talvo::test::ScratchFolder folder("peaks_file");
  const std::string name = folder.path("image.peaks");
  // The file exists beforehand, so finding the header on the first line below proves that old
  // contents are replaced and not appended to.
  talvo::test::write_file(name, "old contents\n");
  bool opened = false;
  TVO_PEAKS_FILE(name, static_cast<int32_t>(peaks.size()), peaks.data(), opened, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(opened);

  std::istringstream text(talvo::test::read_file(name));
  std::string line;
  ASSERT_TRUE(std::getline(text, line));
  EXPECT_EQ(line, "      X         Y       INTENSITY      SIGMA    D (Angstroms) ");
  EXPECT_EQ(line.size(), 62u);

  // Only a status of exactly PEAK_NORMAL with an intensity that is not negative gets a line.
  // Record 5 marks the edge: zero intensity and a d-spacing of -1 are still written.
  const std::vector<std::size_t> written = {0, 5};
  for (std::size_t k : written) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(std::getline(text, line));
    ASSERT_EQ(line.size(), 53u);
    // The fields are fixed width: 10, 10, 12, 12, 9.
    const TVO_PEAK_RECORD& p = peaks[k];
    // The tolerances are half a unit of the last decimal: 0.05 for one decimal and 0.0005 for the
    // three of the d-spacing. So 1023.96 may read back as 1024.0.
    EXPECT_NEAR(std::stof(line.substr(0, 10)), p.x, 0.05f);
    EXPECT_NEAR(std::stof(line.substr(10, 10)), p.y, 0.05f);
    EXPECT_NEAR(std::stof(line.substr(20, 12)), p.intensity, 0.05f);
    EXPECT_NEAR(std::stof(line.substr(32, 12)), p.sigma, 0.05f);
    EXPECT_NEAR(std::stof(line.substr(44, 9)), p.d_spacing, 0.0005f);
  }
  EXPECT_FALSE(std::getline(text, line));
}

TEST_F(PeaksFile, AnEmptyListGivesTheHeaderAlone) {
  talvo::test::ScratchFolder folder("peaks_empty");
  const std::string name = folder.path("data.peaks");
  bool opened = false;
  // With a count of 0 the list pointer may be null.
  TVO_PEAKS_FILE(name, 0, nullptr, opened, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(opened);
  EXPECT_EQ(talvo::test::read_file(name), std::string(PEAKS_FILE_HEADER) + "\n");
}

TEST_F(PeaksFile, AFileThatCannotBeOpenedLeavesTheStatusGood) {
  talvo::test::ScratchFolder folder("peaks_closed");
  const TVO_PEAK_RECORD peak = peak_at(PEAK_NORMAL, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f);
  // Starts as true, so the false expected below has to come from the call.
  bool opened = true;
  talvo::test::ConsoleCapture console;
  const std::string name = folder.path("no_such_folder/x.peaks");
  TVO_PEAKS_FILE(name, 1, &peak, opened, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(opened);
  // On Linux /dev/full opens normally but refuses the data with a "no space" error, which reaches
  // the failed write instead of the failed open.
  TVO_PEAKS_FILE("/dev/full", 1, &peak, opened, status);
  // Each warning names the kind of file, the failed open's and the failed
  // write's alike.
  const std::string said = console.text();
  EXPECT_NE(said.find("WARNING: The peaks file \"" + name + "\" cannot be written: the folder \""), std::string::npos)
      << said;
  EXPECT_NE(said.find("WARNING: The peaks file \"/dev/full\" cannot be written: it could not be written whole"),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace peaks_file_test
