// End-to-end runs of the file series with menus typed ("-gmm -com"): a
// member whose file holds an image of another size than the first file's
// is left out with a warning that names the file's own size, whether the
// program arrays are the size of the first file (a larger file is then
// read cut to them; every road), larger (the table on several threads) or
// smaller (the first file read cut, and every file of its size; direct
// integration); so also by the statistics, the projections, the row input
// (which takes a smaller file's row) and the reciprocal-space mapping of a
// series. Frames of 200 x 180 of 100: size_001 and
// size_005; size_002 of 260 x 260 (larger), size_003 of 180 x 200 (the
// first turned), size_004 of 150 x 120 (smaller); each in TIFF and in the
// native format.
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "fileio/native/native_format.h"
#include "program_run.h"
#include "series_script.h"
#include "support/capture.h"
#include "top_menu_script.h"

namespace talvo::test::series_sizes_run_test {
namespace {

struct Frame {
  int number;
  int x, y;
};
const Frame kFrames[] = {{1, 200, 180}, {2, 260, 260}, {3, 180, 200}, {4, 150, 120}, {5, 200, 180}};

std::string name_of(int number, const std::string& extension) {
  return "size_00" + std::to_string(number) + "." + extension;
}

std::string make_frames() {
  std::string script;
  for (const Frame& f : kFrames)
    script += "CREATE DATA\n" + std::to_string(f.x) + "\n" + std::to_string(f.y) + "\nCADD\n100\nOUTPUT DATA\nTIFF\n" +
              name_of(f.number, "tif") + "\n4 BYTE FLOATING POINT REALS\nOUTPUT DATA\nTALVO STANDARD FORMAT\n" +
              name_of(f.number, "tvo") + "\n";
  return script + "EXIT\nyes\n";
}

// The integration roads: the table on several threads (five frames, on a
// machine with more than one processor), the table member by member (two
// frames) and direct integration.
const SeriesRoad kRoads[] = {
    {"table on several threads", true, 5}, {"table member by member", true, 2}, {"direct", false, 5}};

// The warnings that leave a frame out.
std::vector<std::string> left_out(const Frame& f, const std::string& extension) {
  const std::string name = name_of(f.number, extension);
  return {"WARNING: The file " + name + " is " + std::to_string(f.x) + " by " + std::to_string(f.y) +
              " pixels, not 200 by 180 as the first file of the series",
          "WARNING: File not input: " + name};
}

class SeriesSizes : public ProgramRun {};

// The arrays of a run and the roads taken with them.
struct Arrays {
  const char* option;
  std::vector<int> roads;
};
const Arrays kArrays[] = {{"-dim200x180", {0, 1, 2}}, {"-dim300x300", {0}}, {"-dim200x170", {2}}};

// Each size of the arrays in a run of its own; the parameter is its index.
class EveryArrays : public ProgramRun, public ::testing::WithParamInterface<int> {};

TEST_P(EveryArrays, AFrameOfAnotherSizeIsLeftOut) {
  ASSERT_EQ(run("-nogr -dim300x300", make_frames()).exit_code, 0);
  const int a = GetParam();
  const std::string arrays = kArrays[a].option;
  const std::vector<int>& roads = kArrays[a].roads;
  SCOPED_TRACE(arrays);
  // The scans of each run, format and road have an extension of their own.
  const auto scans_of = [a](const std::string& extension, int road) {
    return extension.substr(0, 1) + std::to_string(a) + std::to_string(road);
  };
  std::string script;
  for (const std::string extension : {"tif", "tvo"})
    for (const int k : roads)
      script += integrate_series(name_of(1, extension), name_of(kRoads[k].frames, extension), "",
                                 kRoads[k].table, scans_of(extension, k));
  const Outcome r = run("-gmm -com " + arrays, script + "EXIT TALVO\nYES\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const std::string extension : {"tif", "tvo"}) {
    SCOPED_TRACE(extension);
    // Frame 2 is left out on every road, frames 3 and 4 on the roads of
    // five frames.
    const auto roads_with = [&](int frame) {
      std::size_t n = 0;
      for (const int k : roads) n += kRoads[k].frames >= frame ? 1 : 0;
      return n;
    };
    for (const Frame& f : {kFrames[1], kFrames[2], kFrames[3]})
      EXPECT_EQ(occurrences(r.lines, left_out(f, extension)), roads_with(f.number)) << text_of(r);
    for (const int k : roads) {
      SCOPED_TRACE(kRoads[k].path);
      const std::string scans = scans_of(extension, k);
      for (int f = 1; f <= kRoads[k].frames; ++f) {
        const fs::path scan_file = folder_ / name_of(f, scans);
        if (f > 1 && f < 5) {
          EXPECT_FALSE(fs::exists(scan_file)) << "frame " << f;
          continue;
        }
        const std::vector<double> scan = spread_sheet_values(read_file(scan_file));
        ASSERT_EQ(scan.size(), static_cast<std::size_t>(kSeriesBins)) << "frame " << f;
        EXPECT_EQ(bins_off_100(scan), 0) << "frame " << f;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SeriesSizes, EveryArrays, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kArrays[info.param].option + 1);
                         });

// The sum of a series leaves out a frame larger than the first file, also
// where the arrays hold only the first file's size, and adds a smaller one.
TEST_F(SeriesSizes, ASumLeavesOutAFrameLargerThanTheFirstWhateverTheArrays) {
  ASSERT_EQ(run("-nogr -dim300x300", make_frames()).exit_code, 0);
  for (const char* arrays : {"-dim200x180", "-dim300x300"}) {
    SCOPED_TRACE(arrays);
    const std::string script =
        "FILE SERIES\nSUMMATION\nsize_001.tvo\nYES\nEXIT\nsize_005.tvo\n1\nEXIT\nEXIT TALVO\nYES\n";
    const Outcome r = run(std::string("-gmm -com ") + arrays, script);
    ASSERT_EQ(r.exit_code, 0) << text_of(r);
    for (const Frame& f : {kFrames[1], kFrames[2]}) {
      const std::string name = name_of(f.number, "tvo");
      EXPECT_EQ(occurrences(r.lines, {"WARNING: The file " + name + " is " + std::to_string(f.x) + " by " +
                                          std::to_string(f.y) +
                                          " pixels, larger than the 200 by 180 of the first file of the series",
                                      "WARNING: File not input: " + name}),
                1u)
          << text_of(r);
    }
    EXPECT_EQ(occurrences(r.lines, {"INFO: Number of correctly input images =      3"}), 1u) << text_of(r);
  }
}

// STATISTICS, PROJECTIONS, INPUT (1-D) and the reciprocal-space mapping of
// a series leave out a frame of another size than the first file, also
// where the arrays hold only the first file's size and a larger frame would
// be read cut; INPUT (1-D) takes the row of the smaller frame over its own
// width and leaves out only the larger ones. The arrays are the parameter.
class EverySeries : public ProgramRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(EverySeries, LeavesOutAFrameOfAnotherSize) {
  ASSERT_EQ(run("-nogr -dim300x300", make_frames()).exit_code, 0);
  const std::vector<std::string> extensions = {"tif", "tvo"};
  const std::string arrays = GetParam();
  std::string series;
  std::string mapped;
  for (const std::string& extension : extensions) {
    const std::string first = name_of(1, extension) + "\nYES\nEXIT\n" + name_of(5, extension) + "\n1\n";
    // Statistics written; projections along row 90 over every row, saved
    // with the extension p and the format's letter; row 90 of each frame
    // written as one image.
    series += series_statistics(name_of(1, extension), name_of(5, extension), "statistics_" + extension + ".cvo") +
              "PROJECTIONS\n" + first + "NO\np" + extension.substr(1, 1) +
              "\n2\n20\n90\n180\n90\n2\n100\n0\n100\n180\nYES\nINPUT (1-D)\n" + first +
              "90\nOUTPUT\nTALVO\nNO\nrows_" + extension + ".tvo\n";
    mapped += map_series(name_of(1, extension), name_of(5, extension));
  }
  const Outcome r = run("-gmm -com " + arrays, "FILE SERIES\n" + series + "EXIT\n" + reciprocal_map_set_up() +
                                                   mapped + kLeaveReciprocalMap + "EXIT TALVO\nYES\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(count_containing(r.lines, "does not correspond to any of the available choices"), 0) << text_of(r);
  // No frame is read cut to the arrays.
  EXPECT_EQ(count_containing(r.lines, "pixels are input"), 0) << text_of(r);
  for (const std::string& extension : extensions) {
    SCOPED_TRACE(extension);
    // Frames 2 to 4 left out of the statistics, the projections and the
    // map; frames 2 and 3 of the rows.
    for (const Frame& f : {kFrames[1], kFrames[2], kFrames[3]}) {
      const std::string name = name_of(f.number, extension);
      const std::vector<std::string> warning = {left_out(f, extension)[0]};
      EXPECT_EQ(occurrences(r.lines, warning), f.number < 4 ? 4u : 3u) << name;
      EXPECT_EQ(occurrences(r.lines, left_out(f, extension)), f.number < 4 ? 2u : 1u) << name;
      EXPECT_EQ(count_containing(r.lines, "INFO: Processing " + name), 0) << name;
      EXPECT_FALSE(fs::exists(folder_ / name_of(f.number, "p" + extension.substr(1, 1)))) << name;
    }
    for (const int frame : {1, 5}) {
      const std::string name = name_of(frame, extension);
      EXPECT_EQ(count_containing(r.lines, "INFO: Processing " + name), 1) << name;
      EXPECT_TRUE(fs::exists(folder_ / name_of(frame, "p" + extension.substr(1, 1)))) << name;
    }

    // The totals of the frames of 200 x 180 of 100, none for the others.
    const std::vector<std::vector<double>> statistics =
        vector_rows(read_file(folder_ / ("statistics_" + extension + ".cvo")));
    ASSERT_EQ(statistics.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
      ASSERT_EQ(statistics[k].size(), 8u) << "frame " << k + 1;
      EXPECT_EQ(statistics[k][4], k == 0 || k == 4 ? 200.0 * 180.0 * 100.0 : 0.0) << "frame " << k + 1;
    }

    // Rows of 100, zeros for the frames left out; the smaller frame's row
    // is 150 wide.
    IMAGE_RECORD rows;
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(300, 300, false, rows, status);
    EXPERIMENT_RECORD experiment;
    std::string name = (folder_ / ("rows_" + extension + ".tvo")).string();
    int32_t rc = -1;
    {
      ConsoleCapture quiet;
      FIO_IN_TALVO(true, name, rows, experiment, rc, status);
    }
    ASSERT_EQ(rc, 0) << name;
    ASSERT_EQ(rows.size.x, 200);
    ASSERT_EQ(rows.size.y, 5);
    for (int32_t k = 1; k <= 5; ++k) {
      const int32_t width = k == 4 ? 150 : 200;
      for (int32_t x = 1; x <= width; ++x)
        ASSERT_EQ(rows.data[rows.index(x, k)], k == 2 || k == 3 ? 0.0f : 100.0f) << "frame " << k << ", " << x;
    }
  }
}

// Arrays the size of the first file, where a larger frame would be read
// cut, and larger ones.
INSTANTIATE_TEST_SUITE_P(WhateverTheArrays, EverySeries, ::testing::Values("-dim200x180", "-dim300x300"));

}  // namespace
}  // namespace talvo::test::series_sizes_run_test
