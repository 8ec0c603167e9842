// End-to-end runs with menus typed ("-gmm -com"): two frames in the native
// format that differ only under the mask they store give the same scans and
// cakes, with and without the spatial distortion correction of the
// detector, in a single integration of the powder interface and in a file
// series: what lies under a mask never reaches a scan, also where the
// correction shares it out over the pixels around it. The spline moves
// every pixel by half a pixel in X and in Y.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "distortion/distortion_fixtures.h"
#include "correction_script.h"
#include "program_run.h"
#include "support/capture.h"

namespace talvo::test::masked_correction_run_test {
namespace {

constexpr int kBins = 50;

// The frames, of 100 micron pixels: 200 x 200 of 100 with a 40 x 40 block
// (columns 30-69, rows 130-169) that their stored mask covers, of 5000 in a
// and c, of 9000 in b and d. The over-loaded value is 65532.5 in a and b,
// and 1000 in c and d, whose masked block is over-loaded.
struct Frame {
  const char* name;
  float block;
  float overload;
};
const Frame kFrames[] = {{"a", 5000.0f, 65532.5f}, {"b", 9000.0f, 65532.5f}, {"c", 5000.0f, 1000.0f},
                         {"d", 9000.0f, 1000.0f}};

IMAGE_RECORD frame_image(const Frame& frame) {
  auto in_block = [](int32_t x, int32_t y) { return x >= 30 && x <= 69 && y >= 130 && y <= 169; };
  IMAGE_RECORD image =
      make_image(200, 200, [&](int32_t x, int32_t y) { return in_block(x, y) ? frame.block : 100.0f; });
  image.overload_value = frame.overload;
  image.mask_defined = true;
  for (int32_t y = 1; y <= 200; ++y)
    for (int32_t x = 1; x <= 200; ++x) image.mask[image.index(x, y)] = in_block(x, y) ? 1 : 0;
  return image;
}

// The correction form: nothing, or the spatial distortion correction from
// the spline file.
std::string corrections(bool spline) { return correction_form(spline ? "half" : ""); }

// True when some element of a scan or cake holds the frames' 100.
bool holds_the_frame(const std::vector<double>& values) {
  return std::any_of(values.begin(), values.end(), [](double v) { return std::abs(v - 100.0) < 0.01; });
}

class MaskedCorrection : public ProgramRun {
 protected:
  // The frames, and the spline that moves every pixel by half a pixel;
  // written by the program's writers, which ask for the file name.
  void SetUp() override {
    ProgramRun::SetUp();
    int32_t status = STATUS_GOOD;
    ConsoleCapture quiet;
    for (const Frame& frame : kFrames)
      EXPECT_TRUE(write_native_frame(folder_ / (std::string(frame.name) + ".tvo"), frame_image(frame), status))
          << frame.name;
    write_spline_file(folder_ / "half.spline", shift_spline({0.0f, 0.0f, 200.0f, 200.0f}, 0.5f, 0.5f), status);
    ASSERT_EQ(status, STATUS_GOOD);
  }

  // The frame copied to the name given.
  void copy_frame(const std::string& frame, const std::string& name) {
    fs::copy_file(folder_ / (frame + ".tvo"), folder_ / name, fs::copy_options::overwrite_existing);
  }

  // The script run in the program with arrays of the size given.
  void run_script(const std::string& script, const std::string& arrays = "200x200") {
    const Outcome r = run("-gmm -dim" + arrays + " -com", script + "EXIT TALVO\nYES\n");
    ASSERT_EQ(r.exit_code, 0) << text_of(r);
    EXPECT_EQ(tail(r.lines, kTrailerEnd.size()), kTrailerEnd) << text_of(r);
  }
};

// The roads of a single integration in the powder interface: the scan
// through the look-up table and directly, and the cake; each with the
// frames a and b, or c and d, whose masked block the correction takes as
// over-loaded.
enum class Integration { table, direct, cake };
struct SingleRoad {
  const char* path;
  bool spline;
  Integration integration;
  bool overloaded;
};
const SingleRoad kSingleRoads[] = {
    {"table", false, Integration::table, false},
    {"direct", false, Integration::direct, false},
    {"cake", false, Integration::cake, false},
    {"table, spline", true, Integration::table, false},
    {"direct, spline", true, Integration::direct, false},
    {"cake, spline", true, Integration::cake, false},
    {"table, spline, over-loaded block", true, Integration::table, true},
    {"cake, spline, over-loaded block", true, Integration::cake, true},
};

// The beam centre at (90.5, 110.5), 50 mm from the sample; the cake over
// the full circle out to 79.5 pixels.
std::string integrate(Integration integration) {
  if (integration == Integration::cake)
    return "CAKE\nKEYBOARD\n90.5\n110.5\n0\n0\n0\n1\n170\n110.5\nINTEGRATE\nO.K.\nRADIAL BINS\n30\n"
           "AZIMUTH BINS\n18\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nO.K.\nEXIT\n";
  return "INTEGRATE\nX-BEAM CENTRE\n90.5\nY-BEAM CENTRE\n110.5\nDISTANCE\n50\nO.K.\nGEOMETRY COR.\nNO\n"
         "POLARISATION\nNO\nSCAN BINS\n" +
         std::to_string(kBins) + "\nUSE LOOK-UP TABLE\n" + (integration == Integration::table ? "YES" : "NO") +
         "\nO.K.\n";
}

// The scans of a run follow one another; a cake is made in a run of its
// own, since the cake menu keeps its region for the run.
TEST_F(MaskedCorrection, FramesDifferingUnderTheirMaskGiveTheSameSingleIntegration) {
  std::string scans;
  for (std::size_t k = 0; k < std::size(kSingleRoads); ++k)
    for (int f = 0; f < 2; ++f) {
      const SingleRoad& road = kSingleRoads[k];
      const std::string name = "s" + std::to_string(k) + "ab"[f];
      copy_frame(kFrames[(road.overloaded ? 2 : 0) + f].name, name + ".tvo");
      const std::string script = "INPUT\n" + name + ".tvo\n" + corrections(road.spline) +
                                 integrate(road.integration) + "OUTPUT\n2-D ASCII\nYES\nNO\n";
      if (road.integration == Integration::cake)
        run_script("POWDER DIFFRACTION (2-D)\n" + script + "EXIT\n");
      else
        scans += script;
    }
  run_script("POWDER DIFFRACTION (2-D)\n" + scans + "EXIT\n");
  for (std::size_t k = 0; k < std::size(kSingleRoads); ++k) {
    const SingleRoad& road = kSingleRoads[k];
    SCOPED_TRACE(road.path);
    const std::string stem = "s" + std::to_string(k);
    const std::vector<double> a = values_after(read_file(folder_ / (stem + "a.asc")), 6);
    const std::vector<double> b = values_after(read_file(folder_ / (stem + "b.asc")), 6);
    ASSERT_EQ(a.size(), road.integration == Integration::cake ? 30u * 18u : std::size_t{kBins});
    ASSERT_EQ(b.size(), a.size());
    EXPECT_TRUE(holds_the_frame(a));
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "element " << i + 1;
  }
}

// The roads of a series: the table on several threads (three frames, on a
// machine with more than one processor), the table member by member (two
// frames) and direct integration; or the KR19 integration, member by member.
struct SeriesRoad {
  const char* path;
  bool spline;
  bool table;
  int frames;
  bool kr19 = false;
};
const SeriesRoad kSeriesRoads[] = {
    {"table on several threads", false, true, 3}, {"table member by member", false, true, 2},
    {"direct", false, false, 3},
    {"table on several threads, spline", true, true, 3}, {"table member by member, spline", true, true, 2},
    {"direct, spline", true, false, 3},
};

// The series of the stem from member 1 to the last, its scans saved as
// spread-sheet text with the extension "sp".
// The KR19 integration takes the rows as azimuths of one degree.
std::string integrate_series(const std::string& stem, const SeriesRoad& road) {
  return std::string("FILE SERIES\n") + (road.kr19 ? "KR19 INTEGRATE\n" : "INTEGRATE\n") + stem +
         "_001.tvo\nYES\nEXIT\n" + stem + "_00" + std::to_string(road.frames) + ".tvo\n1\n" +
         corrections(road.spline) + "X-PIXEL SIZE\n100\n" + (road.kr19 ? "AZ-PIXEL SIZE\n1\n" : "Y-PIXEL SIZE\n100\n") +
         "DISTANCE\n50\nWAVELENGTH\n1\nX-BEAM CENTRE\n90.5\n"
         "Y-BEAM CENTRE\n110.5\nO.K.\nGEOMETRY COR.\nNO\nPOLARISATION\nNO\nCONSERVE INT.\nNO\n" +
         (road.kr19 ? "" : std::string("USE LOOK-UP TABLE\n") + (road.table ? "YES" : "NO") + "\n") + "SCAN BINS\n" +
         std::to_string(kBins) + "\nO.K.\nYES\nSPREAD SHEET\nsp\nEXIT\n";
}

// Members 1 and 3 are the first frame, member 2 the second: every member
// gives the scan of the first.
TEST_F(MaskedCorrection, FramesDifferingUnderTheirMaskGiveTheSameScansInASeries) {
  std::string script;
  for (std::size_t k = 0; k < std::size(kSeriesRoads); ++k) {
    const std::string stem = "m" + std::to_string(k);
    for (int f = 1; f <= 3; ++f) copy_frame(f == 2 ? "b" : "a", stem + "_00" + std::to_string(f) + ".tvo");
    script += integrate_series(stem, kSeriesRoads[k]);
  }
  run_script(script);
  for (std::size_t k = 0; k < std::size(kSeriesRoads); ++k) {
    const SeriesRoad& road = kSeriesRoads[k];
    SCOPED_TRACE(road.path);
    const std::string stem = "m" + std::to_string(k);
    const std::vector<double> first = values_after(read_file(folder_ / (stem + "_001.sp")), 1);
    ASSERT_EQ(first.size(), std::size_t{kBins});
    EXPECT_TRUE(holds_the_frame(first));
    for (int f = 2; f <= road.frames; ++f) {
      const std::string member = stem + "_00" + std::to_string(f) + ".sp";
      const std::vector<double> scan = values_after(read_file(folder_ / member), 1);
      ASSERT_EQ(scan.size(), first.size()) << member;
      for (std::size_t i = 0; i < scan.size(); ++i) EXPECT_EQ(scan[i], first[i]) << member << ", bin " << i + 1;
    }
  }
}

// Frames larger than the arrays are read cut to them, their masks with
// them: the frames that differ only under their mask give the same scans in
// a single integration, with arrays narrower, lower, or both, than the
// frames, and in a series whose every member is cut (arrays narrower and
// lower). Each size is one run.
TEST_F(MaskedCorrection, FramesCutToTheArraysKeepTheirMasks) {
  const char* const arrays[] = {"100x170", "100x200", "200x170"};
  const SingleRoad single[] = {kSingleRoads[0], kSingleRoads[1], kSingleRoads[3], kSingleRoads[4]};
  const SeriesRoad series[] = {kSeriesRoads[0], kSeriesRoads[1], kSeriesRoads[2], {"KR19", false, false, 3, true}};
  const auto single_stem = [](std::size_t road) { return "c" + std::to_string(road); };
  const auto series_stem = [](std::size_t road) { return "k" + std::to_string(road); };
  for (std::size_t k = 0; k < std::size(single); ++k)
    for (int f = 0; f < 2; ++f) copy_frame(kFrames[f].name, single_stem(k) + "ab"[f] + ".tvo");
  for (std::size_t k = 0; k < std::size(series); ++k)
    for (int f = 1; f <= 3; ++f) copy_frame(f == 2 ? "b" : "a", series_stem(k) + "_00" + std::to_string(f) + ".tvo");
  for (const char* size : arrays) {
    SCOPED_TRACE(size);
    std::string script = "POWDER DIFFRACTION (2-D)\n";
    for (std::size_t k = 0; k < std::size(single); ++k)
      for (const char f : {'a', 'b'})
        script += "INPUT\n" + single_stem(k) + f + ".tvo\n" + corrections(single[k].spline) +
                  integrate(single[k].integration) + "OUTPUT\n2-D ASCII\nYES\nNO\n";
    script += "EXIT\n";
    const bool with_series = size == arrays[0];
    if (with_series)
      for (std::size_t k = 0; k < std::size(series); ++k) script += integrate_series(series_stem(k), series[k]);
    run_script(script, size);
    for (std::size_t k = 0; k < std::size(single); ++k) {
      SCOPED_TRACE(single[k].path);
      const std::vector<double> a = values_after(read_file(folder_ / (single_stem(k) + "a.asc")), 6);
      const std::vector<double> b = values_after(read_file(folder_ / (single_stem(k) + "b.asc")), 6);
      ASSERT_EQ(a.size(), std::size_t{kBins});
      ASSERT_EQ(b.size(), a.size());
      EXPECT_TRUE(holds_the_frame(a));
      for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "bin " << i + 1;
    }
    for (std::size_t k = 0; with_series && k < std::size(series); ++k) {
      SCOPED_TRACE(series[k].path);
      const std::vector<double> first = values_after(read_file(folder_ / (series_stem(k) + "_001.sp")), 1);
      ASSERT_EQ(first.size(), std::size_t{kBins});
      EXPECT_TRUE(holds_the_frame(first));
      for (int f = 2; f <= series[k].frames; ++f) {
        const std::string member = series_stem(k) + "_00" + std::to_string(f) + ".sp";
        const std::vector<double> scan = values_after(read_file(folder_ / member), 1);
        ASSERT_EQ(scan.size(), first.size()) << member;
        for (std::size_t i = 0; i < scan.size(); ++i) EXPECT_EQ(scan[i], first[i]) << member << ", bin " << i + 1;
      }
    }
    // The next size's run writes its scans anew.
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().extension() == ".asc" || entry.path().extension() == ".sp") fs::remove(entry.path());
  }
}

}  // namespace
}  // namespace talvo::test::masked_correction_run_test
