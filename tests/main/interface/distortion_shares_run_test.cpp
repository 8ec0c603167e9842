// End-to-end runs with menus typed ("-gmm -com"): the spatial distortion
// correction of the detector, in a single integration of the powder
// interface and in a file series, adds to a pixel only what lands on it.
// A constant frame moved partly off the detector gives no bin above the
// constant, whichever way it moves; a spline of no shift leaves the scans
// of a frame with over-loaded pixels as they are without it.
#include <algorithm>
#include <string>
#include <vector>

#include "correction_script.h"
#include "distortion/distortion_fixtures.h"
#include "program_run.h"
#include "support/capture.h"

namespace talvo::test::distortion_shares_run_test {
namespace {

constexpr int kBins = 60;

// The splines, each a uniform shift of the pixels in X and Y.
struct Spline {
  const char* name;
  float dx, dy;
};
const Spline kShifts[] = {{"left", -0.5f, 0.0f}, {"down", 0.0f, -0.5f}, {"both", -0.3f, -0.3f}, {"up", 0.25f, 0.5f}};
const Spline kZero = {"zero", 0.0f, 0.0f};

class DistortionShares : public ProgramRun {
 protected:
  // The frames of 100 micron pixels, 200 x 200: "flat" of 1000 and "spots"
  // of 100 with over-loaded pixels of 60000 (the over-loaded value 50000)
  // inside, beside one another and on the edges; and the splines. Written
  // by the program's writers, which ask for the file name.
  void SetUp() override {
    ProgramRun::SetUp();
    int32_t status = STATUS_GOOD;
    ConsoleCapture quiet;
    auto spot = [](int32_t x, int32_t y) {
      return (x == 51 && y == 50) || (x == 120 && (y == 80 || y == 81)) || (x == 1 && y == 140) ||
             (x == 170 && y == 200);
    };
    IMAGE_RECORD flat = make_image(200, 200, [](int32_t, int32_t) { return 1000.0f; });
    IMAGE_RECORD spots = make_image(200, 200, [&](int32_t x, int32_t y) { return spot(x, y) ? 60000.0f : 100.0f; });
    spots.overload_value = 50000.0f;
    EXPECT_TRUE(write_native_frame(folder_ / "flat.tvo", flat, status));
    EXPECT_TRUE(write_native_frame(folder_ / "spots.tvo", spots, status));
    std::vector<Spline> splines(std::begin(kShifts), std::end(kShifts));
    splines.push_back(kZero);
    for (const Spline& s : splines)
      write_spline_file(folder_ / (std::string(s.name) + ".spline"),
                        shift_spline({0.0f, 0.0f, 200.0f, 200.0f}, s.dx, s.dy), status);
    ASSERT_EQ(status, STATUS_GOOD);
  }

  void run_script(const std::string& script) {
    const Outcome r = run("-gmm -dim200x200 -com", script + "EXIT TALVO\nYES\n");
    ASSERT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  }

  // The scan of a file written by a run.
  std::vector<double> scan(const std::string& file, int headings) {
    const std::vector<double> values = values_after(read_file(folder_ / file), headings);
    EXPECT_EQ(values.size(), std::size_t{kBins}) << file;
    return values;
  }
};

// In the powder interface: the frame input (copied to the name given, so
// that its scan is written under that name) with the correction from the
// spline, integrated from the beam centre at (90.5, 110.5), 50 mm from the
// sample, through the look-up table or directly, the scan written as 2-D
// text.
std::string single_scan(const std::string& name, const std::string& spline, bool table) {
  return "INPUT\n" + name + ".tvo\n" + correction_form(spline) +
         "INTEGRATE\nX-BEAM CENTRE\n90.5\nY-BEAM CENTRE\n110.5\nDISTANCE\n50\nO.K.\nGEOMETRY COR.\nNO\n"
         "POLARISATION\nNO\nSCAN BINS\n" +
         std::to_string(kBins) + "\nUSE LOOK-UP TABLE\n" + (table ? "YES" : "NO") +
         "\nO.K.\nOUTPUT\n2-D ASCII\nYES\nNO\n";
}

// The series of the stem's three frames with the correction from the
// spline, the same geometry, through the look-up table (on several threads,
// on a machine with more than one processor) or directly, the scans saved
// as spread-sheet text with the extension given.
std::string series_scans(const std::string& stem, const std::string& spline, bool table, const std::string& ext) {
  return "FILE SERIES\nINTEGRATE\n" + stem + "_001.tvo\nYES\nEXIT\n" + stem + "_003.tvo\n1\n" +
         correction_form(spline) +
         "X-PIXEL SIZE\n100\nY-PIXEL SIZE\n100\nDISTANCE\n50\nWAVELENGTH\n1\nX-BEAM CENTRE\n90.5\n"
         "Y-BEAM CENTRE\n110.5\nO.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nCONSERVE INT.\nNO\nUSE LOOK-UP TABLE\n" +
         (table ? "YES" : "NO") + "\nSCAN BINS\n" + std::to_string(kBins) + "\nO.K.\nYES\nSPREAD SHEET\n" + ext +
         "\nEXIT\n";
}

void copy(const fs::path& folder, const std::string& from, const std::string& to) {
  fs::copy_file(folder / from, folder / to, fs::copy_options::overwrite_existing);
}

// The constant frame, moved off the detector by each spline: every bin of
// the single scans and of every member's scan in a series holds 1000 at
// most, and the bins wholly inside hold it.
TEST_F(DistortionShares, AConstantFrameMovedOffTheDetectorGivesNoBinAboveIt) {
  std::string single;
  std::string series;
  for (const Spline& s : kShifts)
    for (const bool table : {true, false}) {
      const std::string name = std::string(s.name) + (table ? "_table" : "_direct");
      copy(folder_, "flat.tvo", name + ".tvo");
      single += single_scan(name, s.name, table);
      for (int f = 1; f <= 3; ++f) copy(folder_, "flat.tvo", name + "_00" + std::to_string(f) + ".tvo");
      series += series_scans(name, s.name, table, "sp");
    }
  run_script("POWDER DIFFRACTION (2-D)\n" + single + "EXIT\n" + series);
  for (const Spline& s : kShifts)
    for (const bool table : {true, false}) {
      const std::string name = std::string(s.name) + (table ? "_table" : "_direct");
      SCOPED_TRACE(name);
      for (const std::string& file : {name + ".asc", name + "_001.sp", name + "_002.sp", name + "_003.sp"}) {
        const std::vector<double> values = scan(file, file.ends_with(".asc") ? 6 : 1);
        ASSERT_FALSE(values.empty());
        EXPECT_NEAR(values.front(), 1000.0, 1.0e-3) << file;
        for (std::size_t b = 0; b < values.size(); ++b)
          EXPECT_LE(values[b], 1000.0 + 1.0e-3) << file << ", bin " << b + 1;
      }
    }
}

// The frame with over-loaded pixels and a spline of no shift: the single
// scans and every member's scan in a series are those made without the
// correction.
TEST_F(DistortionShares, ASplineOfNoShiftLeavesTheScansOfOverloadedFramesAlone) {
  std::string single;
  std::string series;
  for (const bool table : {true, false})
    for (const std::string spline : {"", "zero"}) {
      const std::string name = std::string(table ? "table" : "direct") + (spline.empty() ? "_plain" : "_zero");
      copy(folder_, "spots.tvo", name + ".tvo");
      single += single_scan(name, spline, table);
      for (int f = 1; f <= 3; ++f) copy(folder_, "spots.tvo", name + "_00" + std::to_string(f) + ".tvo");
      series += series_scans(name, spline, table, "sp");
    }
  run_script("POWDER DIFFRACTION (2-D)\n" + single + "EXIT\n" + series);
  for (const std::string road : {"table", "direct"}) {
    SCOPED_TRACE(road);
    for (const std::string& end : {std::string(".asc"), std::string("_001.sp"), std::string("_002.sp"), std::string("_003.sp")}) {
      const int headings = end == ".asc" ? 6 : 1;
      const std::vector<double> plain = scan(road + "_plain" + end, headings);
      const std::vector<double> corrected = scan(road + "_zero" + end, headings);
      EXPECT_GT(*std::max_element(plain.begin(), plain.end()), 100.0) << end;
      EXPECT_EQ(corrected, plain) << end;
    }
  }
}

}  // namespace
}  // namespace talvo::test::distortion_shares_run_test
