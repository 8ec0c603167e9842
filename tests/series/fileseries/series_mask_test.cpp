// The mask the series definition leaves on the first member is the mask of
// every member of an integrated series: on each road of the integration
// (table, direct and KR19 polar images, each with the distortion step),
// member by member and on several threads, for members whose reader leaves
// the record's mask alone (TIFF) and for those whose reader sets it from
// the file (native format). Identical frames with gap rows then give
// identical scans, which without the distortion step are the scan of the
// frame without gaps. A member whose native-format file carries a mask of
// its own is integrated with that mask joined to the series mask, and no
// member's own mask stays on the record after the series. A member whose
// file's image is of another size than the first file's is left out (a row
// of zeros) whatever the program arrays, also where they hold only a cut
// of it. The distortion step adds to an element only what lands on it: a
// constant series moved partly off the arrays gives no bin above the
// constant, and a spline of no shift leaves the scans of members with
// over-loaded pixels as they are without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_binning.h"
#include "dialogue/files/file_series.h"
#include "distortion/distortion_fixtures.h"
#include "fileio/stream/image_size_watch.h"
#include "series/fileseries/series_integration_engine.h"
#include "series/fileseries/series_integration_steps.h"
#include "series/fileseries/series_run.h"
#include "series_fixture.h"

namespace talvo::test::series_mask_test {
namespace {

constexpr int32_t kSide = 16;
constexpr int32_t kMembers = 4;
constexpr int32_t kGapRows[] = {5, 6};

bool in_gap(int32_t y) { return y == kGapRows[0] || y == kGapRows[1]; }

// Frames of 100 whose gap rows read 0.
float gapped(int32_t, int32_t, int32_t y) { return in_gap(y) ? 0.0f : 100.0f; }
float gapless(int32_t, int32_t, int32_t) { return 100.0f; }

// Members after the first have a block of 5000 that their own mask covers.
bool in_block(int32_t k, int32_t x, int32_t y) { return k > 1 && x >= 10 && x <= 13 && y >= 10 && y <= 13; }
float blocked(int32_t k, int32_t x, int32_t y) { return in_block(k, x, y) ? 5000.0f : gapped(k, x, y); }

EXPERIMENT_RECORD flat_geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = e.wavelength_defined = e.distance_defined = e.beam_centre_defined = true;
  e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.05f;
  e.x_beam = 7.3f;
  e.y_beam = 8.6f;
  return e;
}

// Polar images: 16 radial columns from 10 columns past the rotation axis,
// 16 rows once round the circle.
EXPERIMENT_RECORD polar_geometry() {
  EXPERIMENT_RECORD e = flat_geometry();
  e.sample_distance = 0.01f;
  e.x_beam = e.y_beam = 0.0f;
  e.detector_offset = 10.0f * e.x_pixel_size;
  e.y_pixel_size = REBIN_TWO_PI / 16.0f;
  return e;
}

struct Road {
  const char* name;
  bool kr19;
  bool use_lut;
  bool distortion;
};

const Road kRoads[] = {
    {"table", false, true, false},
    {"direct", false, false, false},
    {"table with distortion", false, true, true},
    {"direct with distortion", false, false, true},
    {"KR19", true, false, false},
    {"KR19 with distortion", true, false, true},
};

series_integration_setup setup_of(const Road& road, const DISTORTION_SPLINE& spline) {
  series_integration_setup setup;
  setup.kr19 = road.kr19;
  setup.use_lut = road.use_lut;
  setup.spline = road.distortion ? &spline : nullptr;
  setup.geometry = road.kr19 ? polar_geometry() : flat_geometry();
  setup.conserve_intensity = false;
  setup.lorentz_type = 0;
  if (road.kr19) {
    setup.scan_type = SCAN_2THETA;
    setup.bins = 16;
    setup.outer_limit = std::tan(16.0f * REBIN_PI / 180.0f) * setup.geometry.sample_distance;
  } else {
    setup.scan_type = SCAN_RADIAL;
    setup.bins = 12;
    setup.bin_width = 0.0001f;
    setup.outer_limit = 0.0012f;
  }
  return setup;
}

class SeriesMask : public SeriesTest {
 protected:
  void TearDown() override {
    calibration_state_reset_for_tests();
    SeriesTest::TearDown();
  }

  // The scan of the file alone on the road, with the mask the file
  // carries, if any, and the gap rows masked when asked.
  std::vector<float> scan_alone(const series_integration_setup& setup, const std::string& name,
                                bool gaps_masked = false) {
    IMAGE_RECORD corrected;
    IMAGE_RECORD scan = blank_image(setup.bins, 1);
    std::vector<float> weights(static_cast<std::size_t>(setup.bins), 0.0f);
    ConsoleCapture quiet;
    IMAGE_RECORD& frame = memory();
    frame.mask_defined = false;
    EXPECT_TRUE(series_member_read(INPUT_OPTIONS_BLOCK{}, name, false, frame, memory_experiment(), status));
    if (gaps_masked) {
      if (!frame.mask_defined) std::fill(frame.mask.begin(), frame.mask.end(), uint8_t{0});
      for (int32_t y = 1; y <= frame.size.y; ++y)
        for (int32_t x = 1; x <= frame.size.x; ++x)
          if (in_gap(y)) frame.mask[frame.index(x, y)] = 1;
      frame.mask_defined = true;
    }
    correct_series_distortion(setup, frame, corrected, status);
    integrate_series_image(setup, series_integrated_record(setup, frame, corrected), scan, weights, status);
    EXPECT_EQ(status, STATUS_GOOD);
    return std::vector<float>(scan.data.begin(), scan.data.begin() + setup.bins);
  }

  // The rows of the series integrated on the road, its first member masked
  // on the gap rows as the series definition leaves it (or left with the
  // mask its file gave it), and the console's lines. The memory has the
  // arrays given, else those of the fixture; mask_kept tells whether the
  // series left it with the mask it began with.
  struct program_arrays {
    DIM_RECORD dim;
    image_file_size first_file;  // the size of the first file's image, as the series definition notes it
  };
  std::vector<std::vector<float>> rows_of(const std::vector<std::string>& names, const series_integration_setup& setup,
                                          bool gaps_masked = true, std::vector<std::string>* console = nullptr,
                                          const program_arrays* arrays = nullptr) {
    calibration_state().integration_lut.built = false;
    SeriesIntegrationInput input;
    TVO_FILE_SERIES& s = input.series;
    s.first_file = names.front();
    s.last_file = names.back();
    int deduced = -1;
    IO_FILESEQUENCE(s.first_file, s.last_file, deduced, s.start, s.end, s.step, s.prefix, s.variable, s.num_chars,
                    s.postfix, s.extension, status);
    EXPECT_EQ(deduced, 0);
    input.setup = setup;
    IMAGE_RECORD corrected;
    IMAGE_RECORD scans;
    IO_IMAGE_ALLOCATE(64, 16, false, scans, status);
    EXPERIMENT_RECORD scans_experiment;
    SeriesIntegrationDisplay display;
    SeriesIntegrationResult result;
    {
      ConsoleCapture capture;
      if (arrays != nullptr) {
        IO_IMAGE_ALLOCATE(arrays->dim.x, arrays->dim.y, false, memory(), status);
        input.first_file_size = arrays->first_file;
      }
      memory().mask_defined = false;
      EXPECT_TRUE(series_member_read(input.options, names.front(), false, memory(), memory_experiment(), status));
      IMAGE_RECORD& first = memory();
      if (gaps_masked) {
        for (int32_t y = 1; y <= first.size.y; ++y)
          for (int32_t x = 1; x <= first.size.x; ++x) first.mask[first.index(x, y)] = in_gap(y) ? 1 : 0;
        first.mask_defined = true;
      }
      const bool began_defined = first.mask_defined;
      const image_array<uint8_t> began = first.mask;
      correct_series_distortion(setup, first, corrected, status);
      integrate_file_series(input, display, memory(), memory_experiment(), corrected, scans, scans_experiment, result,
                            status);
      mask_kept = memory().mask_defined == began_defined && memory().mask == began;
      if (console != nullptr) *console = capture.lines();
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(result.rows, static_cast<int32_t>(names.size()));
    std::vector<std::vector<float>> rows;
    for (int32_t i = 1; i <= result.rows; ++i) {
      std::vector<float>& row = rows.emplace_back();
      for (int32_t b = 1; b <= setup.bins; ++b) row.push_back(scans.data[scans.index(b, i)]);
    }
    return rows;
  }

  // Members 1 to 3 of the stem in the native format, of the values given
  // and the over-loaded value given.
  std::vector<std::string> overload_series(const std::string& stem, float overload, const pixel_values& f) {
    std::vector<std::string> names;
    for (int32_t k = 1; k <= 3; ++k) {
      IMAGE_RECORD image = synthetic_image(kSide, kSide, k, f);
      image.overload_value = overload;
      names.push_back(folder.path(stem + "_00" + std::to_string(k) + ".tvo"));
      write_image(names.back(), "tvo", image);
    }
    return names;
  }

  bool mask_kept = false;
};

TEST_F(SeriesMask, EveryMemberOnEveryRoadIsIntegratedWithTheFirstMembersMask) {
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, 0.0f, 0.0f);
  for (const std::string ext : {"tif", "tvo"}) {
    const std::vector<std::string> names = write_series("gap_" + ext, ext, kMembers, kSide, kSide, gapped);
    const std::string whole = write_series("whole_" + ext, ext, 1, kSide, kSide, gapless).front();
    for (const Road& road : kRoads) {
      const series_integration_setup setup = setup_of(road, spline);
      const std::vector<float> want = scan_alone(setup, whole);
      double total = 0.0;
      for (float v : want) total += v;
      ASSERT_GT(total, 0.0) << road.name;
      for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(std::string(road.name) + ", " + ext + ", " + std::to_string(threads) + " threads");
        calibration_state().integration_threads = threads;
        const std::vector<std::vector<float>> rows = rows_of(names, setup);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kMembers));
        // The distortion step moves the data but leaves the mask where it
        // was drawn, so there the first member's scan is the reference.
        if (!road.distortion) {
          for (std::size_t b = 0; b < want.size(); ++b)
            EXPECT_NEAR(rows[0][b], want[b], 1.0e-4f * want[b]) << "bin " << b + 1;
        }
        for (int32_t i = 2; i <= kMembers; ++i)
          EXPECT_EQ(rows[static_cast<std::size_t>(i - 1)], rows[0]) << "member " << i;
      }
    }
  }
}

// A constant series moved partly off the arrays by the distortion step,
// along X, along Y or both, either way: no bin of any member's scan rises
// above the constant, and the bin at the beam centre holds it (for polar
// images, a bin within the image, where every row is covered), on each road
// with the step, plain and on 3 threads.
TEST_F(SeriesMask, AConstantSeriesMovedOffTheArraysGivesNoBinAboveIt) {
  const std::vector<std::string> names =
      overload_series("flat", 1.0e30f, [](int32_t, int32_t, int32_t) { return 1000.0f; });
  const std::pair<float, float> shifts[] = {{-0.5f, 0.0f}, {0.0f, -0.5f}, {-0.3f, -0.3f}, {0.5f, 0.25f}};
  for (const auto& [dx, dy] : shifts) {
    const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, dx, dy);
    for (const Road& road : kRoads)
      for (const int32_t threads : {1, 3}) {
        if (!road.distortion) continue;
        SCOPED_TRACE(std::string(road.name) + ", shift " + std::to_string(dx) + ", " + std::to_string(dy) + ", " +
                     std::to_string(threads) + " threads");
        calibration_state().integration_threads = threads;
        const std::vector<std::vector<float>> rows = rows_of(names, setup_of(road, spline), false);
        ASSERT_EQ(rows.size(), names.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
          // A polar image's bin is the mean over its rows, the azimuths:
          // its first bins lie inside the rotation axis's offset, and a
          // shift along the rows empties part of one row. With every row
          // covered, a bin within the image holds the constant.
          if (!road.kr19)
            EXPECT_NEAR(rows[i][0], 1000.0f, 0.01f) << "member " << i + 1;
          else if (dy == 0.0f)
            EXPECT_NEAR(*std::max_element(rows[i].begin(), rows[i].end()), 1000.0f, 0.01f) << "member " << i + 1;
          for (std::size_t b = 0; b < rows[i].size(); ++b)
            EXPECT_LE(rows[i][b], 1000.01f) << "member " << i + 1 << ", bin " << b + 1;
        }
      }
  }
}

// Members with over-loaded pixels, inside, side by side and on the edges
// (and members whose every pixel is over-loaded): with a spline of no
// shift, each road with the distortion step gives the scans of the same
// road without it, plain and on 3 threads.
TEST_F(SeriesMask, ASplineOfNoShiftLeavesTheScansOfOverloadedMembersAlone) {
  auto spots = [](int32_t, int32_t x, int32_t y) {
    return (x == 5 && y == 7) || (x == 11 && (y == 3 || y == 4)) || (x == 1 && y == 9) || (x == 13 && y == kSide)
               ? 60000.0f
               : 100.0f + static_cast<float>(x + y);
  };
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, 0.0f, 0.0f);
  for (const float overload : {50000.0f, 0.0f}) {
    const std::vector<std::string> names =
        overload_series(overload > 0.0f ? "spots" : "all", overload, spots);
    for (const bool table : {true, false})
      for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(std::string(table ? "table" : "direct") + ", over-loaded value " + std::to_string(overload) +
                     ", " + std::to_string(threads) + " threads");
        calibration_state().integration_threads = threads;
        const Road& plain = kRoads[table ? 0 : 1];
        const Road& corrected = kRoads[table ? 2 : 3];
        ASSERT_TRUE(corrected.distortion);
        EXPECT_EQ(rows_of(names, setup_of(corrected, spline), false), rows_of(names, setup_of(plain, spline), false));
      }
  }
}

// Member 1 gapped; members 2 and 4 gapped with a block of 5000 that their
// native-format files mask; member 3 of 20 x 20. Members 2 and 4 give the
// scan of member 2 alone with its own mask, joined to the gap rows when
// the series masks them; member 3 is left out with its warning and a row
// of zeros. On every road, plain and on 3 threads.
TEST_F(SeriesMask, EveryMemberOnEveryRoadIsMaskedByItsOwnFileToo) {
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, 0.0f, 0.0f);
  const std::vector<std::string> names = write_series("own", "tvo", kMembers, kSide, kSide, blocked, {}, in_block);
  const std::string wide = write_series("wide", "tvo", 1, kSide + 4, kSide + 4, gapless).front();
  std::filesystem::rename(wide, names[2]);
  const std::vector<std::string> left_out = {
      "WARNING: The file " + names[2] + " is 20 by 20 pixels, not 16 by 16 as the first file of the series",
      "WARNING: File not input: " + names[2]};
  for (const Road& road : kRoads) {
    const series_integration_setup setup = setup_of(road, spline);
    for (const bool gaps_masked : {true, false})
      for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(std::string(road.name) + (gaps_masked ? ", gaps masked, " : ", no series mask, ") +
                     std::to_string(threads) + " threads");
        calibration_state().integration_threads = threads;
        std::vector<std::string> console;
        const std::vector<std::vector<float>> rows = rows_of(names, setup, gaps_masked, &console);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kMembers));
        const std::vector<float> want = scan_alone(setup, names[1], gaps_masked);
        for (const int32_t i : {2, 4})
          for (std::size_t b = 0; b < want.size(); ++b)
            EXPECT_NEAR(rows[static_cast<std::size_t>(i - 1)][b], want[b], 1.0e-4f * std::abs(want[b]) + 1.0e-6f)
                << "member " << i << ", bin " << b + 1;
        EXPECT_EQ(rows[2], std::vector<float>(want.size(), 0.0f));
        EXPECT_NE(std::search(console.begin(), console.end(), left_out.begin(), left_out.end()), console.end());
      }
  }
}

// Members 2 and 4 carry masks of their own in their native-format files:
// the record is left with the mask the series began with, the gap rows of
// the series or none, on every road, plain and on 3 threads, so that
// neither mask is handed to what is read next.
TEST_F(SeriesMask, NoMembersOwnMaskOutlivesTheSeries) {
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, 0.0f, 0.0f);
  const std::vector<std::string> names = write_series("own", "tvo", kMembers, kSide, kSide, blocked, {}, in_block);
  for (const Road& road : kRoads)
    for (const bool gaps_masked : {true, false})
      for (const int32_t threads : {1, 3}) {
        SCOPED_TRACE(std::string(road.name) + (gaps_masked ? ", gaps masked, " : ", no series mask, ") +
                     std::to_string(threads) + " threads");
        calibration_state().integration_threads = threads;
        rows_of(names, setup_of(road, spline), gaps_masked);
        EXPECT_TRUE(mask_kept);
      }
}

// Members of 16 x 12 (the first and the last), 20 x 16, 12 x 16 (the
// first turned) and 12 x 10, in TIFF and in the native format, integrated
// with arrays the size of the first file, larger, and one row short of it
// (the first file then read cut, as every member of its size): the three
// of other sizes are left out, each with a warning naming the size of its
// file, and the last gives the first's scan. On every road, plain and on 3
// threads.
TEST_F(SeriesMask, AMemberOfAnotherSizeIsLeftOutWhateverTheArrays) {
  const DISTORTION_SPLINE spline = shift_spline({0.0f, 0.0f, float(kSide), float(kSide)}, 0.0f, 0.0f);
  struct Member {
    int32_t x, y;
  };
  const Member members[] = {{16, 12}, {20, 16}, {12, 16}, {12, 10}, {16, 12}};
  for (const std::string ext : {"tif", "tvo"}) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::size(members); ++i) {
      const std::string alone = write_series("one", ext, 1, members[i].x, members[i].y, gapped).front();
      names.push_back(folder.path("size_00" + std::to_string(i + 1) + "." + ext));
      std::filesystem::rename(alone, names.back());
    }
    std::vector<std::vector<std::string>> left_out;
    for (const std::size_t i : {1, 2, 3})
      left_out.push_back({"WARNING: The file " + names[i] + " is " + std::to_string(members[i].x) + " by " +
                              std::to_string(members[i].y) + " pixels, not 16 by 12 as the first file of the series",
                          "WARNING: File not input: " + names[i]});
    for (const DIM_RECORD dim : {DIM_RECORD{16, 12}, DIM_RECORD{64, 64}, DIM_RECORD{16, 11}})
      for (const Road& road : kRoads)
        for (const int32_t threads : {1, 3}) {
          SCOPED_TRACE(ext + ", arrays " + std::to_string(dim.x) + " x " + std::to_string(dim.y) + ", " + road.name +
                       ", " + std::to_string(threads) + " threads");
          const program_arrays arrays{dim, {16, 12}};
          calibration_state().integration_threads = threads;
          std::vector<std::string> console;
          const std::vector<std::vector<float>> rows =
              rows_of(names, setup_of(road, spline), true, &console, &arrays);
          ASSERT_EQ(rows.size(), names.size());
          EXPECT_NE(rows[0], std::vector<float>(rows[0].size(), 0.0f));
          EXPECT_EQ(rows[4], rows[0]);
          for (const std::size_t i : {1, 2, 3}) {
            EXPECT_EQ(rows[i], std::vector<float>(rows[i].size(), 0.0f)) << "member " << i + 1;
            EXPECT_NE(std::search(console.begin(), console.end(), left_out[i - 1].begin(), left_out[i - 1].end()),
                      console.end())
                << "member " << i + 1;
          }
        }
  }
}

}  // namespace
}  // namespace talvo::test::series_mask_test
