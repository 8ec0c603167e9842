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
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "program_run.h"

namespace talvo::test::series_mask_run_test {
namespace {

constexpr int kBins = 50;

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

// The series definition with the gaps masked below -0.5, the geometry and
// the integration form, and the scans saved.
std::string integrate(const Series& s) {
  const std::string last = "gap_00" + std::to_string(s.frames) + "." + s.extension;
  return "FILE SERIES\nINTEGRATE\ngap_001." + s.extension + "\nYES\nTHRESHOLD MASK\nYES\n-0.5\nEXIT\n" + last +
         "\n1\nO.K.\nX-PIXEL SIZE\n100\nY-PIXEL SIZE\n100\nDISTANCE\n50\nWAVELENGTH\n1\nX-BEAM CENTRE\n90.5\n"
         "Y-BEAM CENTRE\n110.5\nO.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nCONSERVE INT.\nNO\nUSE LOOK-UP TABLE\n" +
         (s.table ? "YES" : "NO") + "\nSCAN BINS\n" + std::to_string(kBins) + "\nO.K.\nYES\nSPREAD SHEET\n" +
         s.scans + "\nEXIT\n";
}

// The values of a spread-sheet file after its heading line.
std::vector<double> values_of(const std::string& text) {
  std::istringstream in(text);
  std::string heading;
  std::getline(in, heading);
  std::vector<double> values;
  double v = 0.0;
  while (in >> v) values.push_back(v);
  return values;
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
        const std::vector<double> scan = values_of(read_file(folder_ / file));
        ASSERT_EQ(scan.size(), static_cast<std::size_t>(kBins)) << s.path << ": " << file;
        int wrong = 0;
        for (double v : scan) wrong += std::abs(v - 100.0) > 1.0e-3;
        EXPECT_EQ(wrong, 0) << s.path << ": " << file << " has " << wrong << " bins off 100";
      }
  }
};

TEST_F(SeriesMask, EveryFrameOfTheSeriesIsMaskedInAFreshProgram) { check_every_series(""); }

TEST_F(SeriesMask, EveryFrameOfTheSeriesIsMaskedAfterAPowderInput) {
  check_every_series("POWDER DIFFRACTION (2-D)\nINPUT\ngap_002.tif\nO.K.\nEXIT\n");
}

}  // namespace
}  // namespace talvo::test::series_mask_run_test
