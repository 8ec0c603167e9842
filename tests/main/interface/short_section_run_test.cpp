// End-to-end runs with pixel-array detector files whose binary section
// ends before the elements their header gives (the rest of the file being
// the padding of zeros, which decodes as no change): such a file is refused
// with its name and both counts, from the graphical input, and a file
// series leaves it out as it leaves out a file it cannot read, while the
// good members around it are integrated. A series of packed frames written
// by the CBF library's tools leaves out the one whose section has lost its
// last byte in the same way.
#include <fstream>
#include <string>
#include <vector>

#include "cbf_section_edit.h"
#include "pilatus_file.h"
#include "program_run.h"
#include "series_script.h"

namespace talvo::test::short_section_run_test {
namespace {

constexpr int32_t kWidth = 200;
constexpr int32_t kHeight = 200;

class ShortSection : public ProgramRun {
 protected:
  // frame_001.cbf and frame_003.cbf of 100 throughout; frame_002.cbf whose
  // section holds the first 20000 of its 40000 elements.
  void SetUp() override {
    ProgramRun::SetUp();
    const std::vector<int32_t> frame(static_cast<std::size_t>(kWidth) * kHeight, 100);
    const std::string whole = byte_offset_differences(frame);
    const std::string half = byte_offset_differences(std::vector<int32_t>(frame.begin(), frame.begin() + 20000));
    for (int k = 1; k <= 3; ++k) {
      std::ofstream out(folder_ / ("frame_00" + std::to_string(k) + ".cbf"), std::ios::binary);
      out << pilatus_file(kWidth, kHeight, k == 2 ? half : whole);
    }
  }
};

const std::vector<std::string> kRefused = {
    "WARNING: The compressed data of the file frame_002.cbf",
    "         end after 20000 of the 40000 elements its header gives: image not input"};

TEST_F(ShortSection, AFileWhoseSectionEndsEarlyIsRefused) {
  const Outcome r = run("-gmm -dim200x200 -com",
                        "IMAGE PROCESSING (GENERAL)\nINPUT\nframe_002.cbf\nEXIT\nEXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(occurrences(r.lines, kRefused), 1u) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
}

// The table on several threads and direct integration, over the
// pixel-array frames and over packed frames of the library's tools, 200 x
// 200 of 100 throughout, the second without its section's last byte (the
// codec stops there without a count of the elements it decoded).
TEST_F(ShortSection, ASeriesLeavesTheFileOut) {
  const std::string packed =
      read_file(std::string(TALVO_SOURCE_DIR) + "/tests/fileio/data/cbf_tool/flat_packed.cbf");
  struct Kind {
    const char* what;
    bool packed;
    std::vector<std::string> refused;
  };
  const Kind kinds[] = {
      {"pixel-array frames", false, kRefused},
      {"packed frames", true,
       {"WARNING: The compressed data of the file frame_002.cbf",
        "         end before the last of the 40000 elements its header gives: image not input"}},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    if (kind.packed) {
      for (const char* name : {"frame_001.cbf", "frame_003.cbf"})
        std::ofstream(folder_ / name, std::ios::binary) << packed;
      std::ofstream(folder_ / "frame_002.cbf", std::ios::binary) << without_last_byte(packed);
    }
    const SeriesRoad roads[] = {{"table", true, 3}, {"direct", false, 3}};
    std::string script;
    for (const SeriesRoad& road : roads)
      script += integrate_series("frame_001.cbf", "frame_003.cbf", "", road.table, road.table ? "t" : "d");
    const Outcome r = run("-gmm -dim200x200 -com", script + "EXIT TALVO\nYES\n");
    EXPECT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
    EXPECT_EQ(occurrences(r.lines, kind.refused), 2u) << text_of(r);
    EXPECT_EQ(occurrences(r.lines, {"WARNING: File not input: frame_002.cbf"}), 2u) << text_of(r);
    for (const char* scans : {"t", "d"}) {
      SCOPED_TRACE(scans);
      EXPECT_FALSE(fs::exists(folder_ / (std::string("frame_002.") + scans)));
      for (const char* member : {"frame_001.", "frame_003."}) {
        const fs::path scan_file = folder_ / (member + std::string(scans));
        const std::vector<double> scan = spread_sheet_values(read_file(scan_file));
        EXPECT_EQ(scan.size(), static_cast<std::size_t>(kSeriesBins)) << member;
        EXPECT_EQ(bins_off_100(scan), 0) << member;
        fs::remove(scan_file);
      }
    }
  }
}

}  // namespace
}  // namespace talvo::test::short_section_run_test
