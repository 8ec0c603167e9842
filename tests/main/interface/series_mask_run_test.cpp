// End-to-end runs of the file series integration with menus typed ("-gmm
// -com"): the mask set by THRESHOLD MASK in the series definition's masking
// menu leaves the module gaps (stored as -1) out of the scan of every frame
// of the series, not of the first alone. Frames of 100 with their gaps
// masked must give the scan of gapless frames of 100, which is 100 in every
// bin with the geometrical and polarisation corrections and intensity
// conservation off. The series runs through the look-up table member by
// member (two frames), through the table on several threads (three frames,
// on a machine with more than one processor) and by direct integration;
// with frames as TIFF, whose reader leaves the record's mask alone, and in
// the native format, whose reader sets the record's mask from the file; in
// a fresh program and after a file was read in the powder interface.
//
// A native-format frame that carries a mask of its own is integrated with
// that mask joined to the series mask, and a frame of another size than the
// first is left out with a warning, as a missing file is. No frame's own
// mask stays on the record for the next series, nor after the
// reciprocal-space mapping of a series.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "program_run.h"
#include "series_script.h"

namespace talvo::test::series_mask_run_test {
namespace {

constexpr int kBins = kSeriesBins;

// Three 200 x 200 frames of 100 with gap rows 60-62 and gap columns
// 120-123 of -1, written as 4-byte real TIFF (gap_00k.tif) and in the
// native format (gap_00k.tvo).
std::string make_frames() {
  std::string script =
      "CREATE DATA\n200\n200\nCADD\n100\nROI\n1\n60\n200\n62\nCADD\n-101\nROI\n120\n1\n123\n200\nCADD\n-101\n"
      "FULL REGION\nTHRESHOLD\n-1\n\n";
  for (int k = 1; k <= 3; ++k) {
    const std::string stem = "gap_00" + std::to_string(k);
    script += "OUTPUT DATA\nTIFF\n" + stem + ".tif\n4 BYTE FLOATING POINT REALS\n";
    script += "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + stem + ".tvo\n";
  }
  return script + "EXIT\nyes\n";
}

struct Series {
  std::string path;
  std::string extension;  // of the frames
  int frames;
  bool table;
  std::string scans;  // extension of the scan files
};

// The series table-driven: each member is one integration of the series
// from the menu, its scans saved as spread-sheet text.
const std::vector<Series> kSeries = {
    {"table on several threads, TIFF", "tif", 3, true, "t3"},
    {"table member by member, native", "tvo", 2, true, "p2"},
    {"table on several threads, native", "tvo", 3, true, "n3"},
    {"direct, native", "tvo", 3, false, "d3"},
};

// The gaps masked below -0.5 in the series definition.
const std::string kGapsMasked = "THRESHOLD MASK\nYES\n-0.5\n";

std::string integrate(const Series& s) {
  return integrate_series("gap_001." + s.extension, "gap_00" + std::to_string(s.frames) + "." + s.extension,
                          kGapsMasked, s.table, s.scans);
}

class SeriesMask : public ProgramRun {
 protected:
  void check_every_series(const std::string& before) {
    ASSERT_EQ(run("-nogr -dim200x200", make_frames()).exit_code, 0);
    std::string script = before;
    for (const Series& s : kSeries) script += integrate(s);
    const Outcome r = run("-gmm -dim200x200 -com", script + "EXIT TALVO\nYES\n");
    ASSERT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
    for (const Series& s : kSeries)
      for (int k = 1; k <= s.frames; ++k) {
        const std::string file = "gap_00" + std::to_string(k) + "." + s.scans;
        const std::vector<double> scan = spread_sheet_values(read_file(folder_ / file));
        ASSERT_EQ(scan.size(), static_cast<std::size_t>(kBins)) << s.path << ": " << file;
        EXPECT_EQ(bins_off_100(scan), 0) << s.path << ": " << file;
      }
  }

  std::vector<double> scan_of(const std::string& file) { return spread_sheet_values(read_file(folder_ / file)); }

  // The frames with masks of their own and the frame of another size made,
  // then the series that series(k) gives for each road k integrated in one
  // run, which must end well.
  Outcome run_on_every_road(const std::function<std::string(int)>& series);
};

TEST_F(SeriesMask, EveryFrameOfTheSeriesIsMaskedInAFreshProgram) { check_every_series(""); }

TEST_F(SeriesMask, EveryFrameOfTheSeriesIsMaskedAfterAPowderInput) {
  check_every_series("POWDER DIFFRACTION (2-D)\nINPUT\ngap_002.tif\nO.K.\nEXIT\n");
}

// Frames of 200 x 200 of 100 with the gaps of -1 in the native format:
// own_001.tvo, and wide_001.tvo and wide_003.tvo like it; own_002.tvo and
// own_003.tvo with a 40 x 40 block of 5000 (columns 30-69, rows 130-169)
// that their stored mask covers, and block_001.tif to block_003.tif with
// the block unmasked; wide_002.tvo of 260 x 260, 100 with 9000 in the
// columns past 200.
std::string make_own_masks() {
  std::string script =
      "KEYBOARD INTERFACE\nCREATE DATA\n200\n200\nCADD\n100\nROI\n1\n60\n200\n62\nCADD\n-101\nROI\n120\n1\n123\n200\n"
      "CADD\n-101\nFULL REGION\nTHRESHOLD\n-1\n\n";
  for (const char* name : {"own_001", "wide_001", "wide_003"})
    script += "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + std::string(name) + ".tvo\n";
  script += "ROI\n30\n130\n69\n169\nCADD\n4900\nFULL REGION\n";
  for (const char* name : {"block_001", "block_002", "block_003"})
    script += "OUTPUT DATA\nTIFF\n" + std::string(name) + ".tif\n4 BYTE FLOATING POINT REALS\n";
  script += "GUI\nIMAGE PROCESSING (GENERAL)\nMASK\nTHRESHOLD MASK\nNO\n1000\nEXIT\nEXIT\nKEYBOARD INTERFACE\n";
  for (const char* name : {"own_002", "own_003"})
    script += "OUTPUT DATA\nTALVO STANDARD FORMAT\n" + std::string(name) + ".tvo\n";
  script +=
      "CREATE DATA\n260\n260\nCADD\n100\nROI\n201\n1\n260\n260\nCADD\n8900\nFULL REGION\n"
      "OUTPUT DATA\nTALVO STANDARD FORMAT\nwide_002.tvo\n";
  return script + "EXIT\nEXIT TALVO\nYES\n";
}

// The roads of the integration: the table on several threads (three
// frames, on a machine with more than one processor), the table member by
// member (two frames) and direct integration.
using Road = SeriesRoad;
const Road kRoads[] = {
    {"table on several threads", true, 3}, {"table member by member", true, 2}, {"direct", false, 3}};

std::string frame(const std::string& stem, int k) { return stem + "_00" + std::to_string(k) + ".tvo"; }
std::string scans_of(int road, const std::string& kind) { return kind + std::to_string(road); }
std::string scan_file(const std::string& stem, int k, const std::string& scans) {
  return stem + "_00" + std::to_string(k) + "." + scans;
}

Outcome SeriesMask::run_on_every_road(const std::function<std::string(int)>& series) {
  EXPECT_EQ(run("-gmm -dim260x260 -com", make_own_masks()).exit_code, 0);
  std::string script;
  for (int k = 0; k < 3; ++k) script += series(k);
  Outcome r = run("-gmm -dim260x260 -com", script + "EXIT TALVO\nYES\n");
  EXPECT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  return r;
}

// The block and the gaps masked: 100 in every bin of every frame.
TEST_F(SeriesMask, ANativeFrameIsIntegratedWithItsOwnMaskJoinedToTheSeriesMask) {
  run_on_every_road([](int k) {
    return integrate_series(frame("own", 1), frame("own", kRoads[k].frames), kGapsMasked, kRoads[k].table,
                     scans_of(k, "m"));
  });
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kRoads[k].path);
    for (int f = 1; f <= kRoads[k].frames; ++f) {
      const std::vector<double> scan = scan_of(scan_file("own", f, scans_of(k, "m")));
      ASSERT_EQ(scan.size(), static_cast<std::size_t>(kBins)) << "frame " << f;
      EXPECT_EQ(bins_off_100(scan), 0) << "frame " << f;
    }
  }
}

// Without a series mask each frame with a mask of its own gives the scan
// it gives alone, as a series of one, which keeps the mask its file
// carries.
TEST_F(SeriesMask, ANativeFrameKeepsItsOwnMaskWithoutASeriesMask) {
  run_on_every_road([](int k) {
    return integrate_series(frame("own", 1), frame("own", kRoads[k].frames), "", kRoads[k].table, scans_of(k, "u")) +
           integrate_series(frame("own", 2), frame("own", 2), "", kRoads[k].table, scans_of(k, "r"));
  });
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(kRoads[k].path);
    const std::vector<double> alone = scan_of(scan_file("own", 2, scans_of(k, "r")));
    ASSERT_EQ(alone.size(), static_cast<std::size_t>(kBins));
    for (int f = 2; f <= kRoads[k].frames; ++f) {
      const std::vector<double> scan = scan_of(scan_file("own", f, scans_of(k, "u")));
      ASSERT_EQ(scan.size(), alone.size()) << "frame " << f;
      for (std::size_t b = 0; b < scan.size(); ++b)
        EXPECT_NEAR(scan[b], alone[b], 1.0e-3) << "frame " << f << ", bin " << b + 1;
    }
  }
}

// The 260 x 260 frame between two of 200 x 200 is named with both sizes and
// left out as a missing file is: no scan file, and the others integrated
// with the series mask.
TEST_F(SeriesMask, AFrameOfAnotherSizeIsLeftOutWithAWarning) {
  const Outcome r = run_on_every_road([](int k) {
    return integrate_series(frame("wide", 1), frame("wide", kRoads[k].frames), kGapsMasked, kRoads[k].table,
                     scans_of(k, "w"));
  });
  const std::vector<std::string> left_out = {
      "WARNING: The file wide_002.tvo is 260 by 260 pixels, not 200 by 200 as the first file of the series",
      "WARNING: File not input: wide_002.tvo"};
  EXPECT_EQ(occurrences(r.lines, left_out), 3u) << text_of(r);
  for (int k = 0; k < 3; ++k) {
    const Road& road = kRoads[k];
    SCOPED_TRACE(road.path);
    EXPECT_FALSE(fs::exists(folder_ / scan_file("wide", 2, scans_of(k, "w"))));
    for (int f = 1; f <= road.frames; f += 2) {
      const std::vector<double> scan = scan_of(scan_file("wide", f, scans_of(k, "w")));
      ASSERT_EQ(scan.size(), static_cast<std::size_t>(kBins)) << "frame " << f;
      EXPECT_EQ(bins_off_100(scan), 0) << "frame " << f;
    }
  }
}

// A native series whose last frame carries a mask of its own, then a series
// of TIFF frames (whose reader keeps the record's mask as it finds it) with
// the block unmasked: the TIFF frames give the scans the same series gives
// first in the program, the block counted, on the table on several threads
// and by direct integration. A mask the user then sets on the first TIFF
// frame (the block and the gaps) still applies, to that series and, kept
// on the record, to the next.
TEST_F(SeriesMask, NoFramesOwnMaskOutlivesItsSeries) {
  const auto block = [](int k) { return "block_00" + std::to_string(k) + ".tif"; };
  const int roads[] = {0, 2};
  ASSERT_EQ(run("-gmm -dim260x260 -com", make_own_masks()).exit_code, 0);
  std::string script;
  for (const int k : roads)
    script += integrate_series(block(1), block(kRoads[k].frames), "", kRoads[k].table, scans_of(k, "f"));
  for (const int k : roads)
    script += integrate_series(frame("own", 1), frame("own", kRoads[k].frames), "", kRoads[k].table,
                               scans_of(k, "o")) +
              integrate_series(block(1), block(kRoads[k].frames), "", kRoads[k].table, scans_of(k, "b"));
  const std::string user_mask = "THRESHOLD MASK\nNO\n1000\n" + kGapsMasked;
  script += integrate_series(block(1), block(3), user_mask, true, "um") +
            integrate_series(block(1), block(3), "", true, "uk");
  const Outcome r = run("-gmm -dim260x260 -com", script + "EXIT TALVO\nYES\n");
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  for (const int k : roads) {
    SCOPED_TRACE(kRoads[k].path);
    for (int f = 1; f <= kRoads[k].frames; ++f) {
      const std::vector<double> want = scan_of(scan_file("block", f, scans_of(k, "f")));
      ASSERT_EQ(want.size(), static_cast<std::size_t>(kBins)) << "frame " << f;
      EXPECT_GT(bins_off_100(want), 0) << "frame " << f;
      const std::vector<double> scan = scan_of(scan_file("block", f, scans_of(k, "b")));
      ASSERT_EQ(scan.size(), want.size()) << "frame " << f;
      for (std::size_t b = 0; b < scan.size(); ++b)
        EXPECT_NEAR(scan[b], want[b], 1.0e-3) << "frame " << f << ", bin " << b + 1;
    }
  }
  for (const char* kind : {"um", "uk"})
    for (int f = 1; f <= 3; ++f) {
      const std::vector<double> scan = scan_of(scan_file("block", f, kind));
      ASSERT_EQ(scan.size(), static_cast<std::size_t>(kBins)) << kind << ", frame " << f;
      EXPECT_EQ(bins_off_100(scan), 0) << kind << ", frame " << f;
    }
}

// The reciprocal-space mapping of a native series whose last frame carries
// a mask of its own leaves the current data with the mask the series began
// with: the statistics of a series of TIFF frames (whose reader keeps the
// record's mask as it finds it) read there next are those the same series
// gives before the mapping, the block of 5000 counted.
TEST_F(SeriesMask, NoMappedFramesOwnMaskOutlivesItsSeries) {
  ASSERT_EQ(run("-gmm -dim260x260 -com", make_own_masks()).exit_code, 0);
  const std::string script =
      "FILE SERIES\n" + series_statistics("block_001.tif", "block_003.tif", "before.cvo") + "EXIT\n" +
      reciprocal_map_set_up() + map_series(frame("own", 1), frame("own", 3)) + kLeaveReciprocalMap + "FILE SERIES\n" +
      series_statistics("block_001.tif", "block_003.tif", "after.cvo") + "EXIT\nEXIT TALVO\nYES\n";
  const Outcome r = run("-gmm -dim260x260 -com", script);
  ASSERT_EQ(r.exit_code, 0) << text_of(r);
  EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  EXPECT_EQ(occurrences(r.lines, {"INFO: Processing own_003.tvo"}), 1u) << text_of(r);
  const std::vector<std::vector<double>> before = vector_rows(read_file(folder_ / "before.cvo"));
  ASSERT_EQ(before.size(), 3u) << text_of(r);
  for (const std::vector<double>& frame : before) {
    ASSERT_EQ(frame.size(), 8u);
    EXPECT_EQ(frame[1], 5000.0) << "frame " << frame[0];
  }
  EXPECT_EQ(vector_rows(read_file(folder_ / "after.cvo")), before);
}

}  // namespace
}  // namespace talvo::test::series_mask_run_test
