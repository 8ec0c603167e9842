// The series integration engine on plain values: every member's row is,
// bit for bit, the scan that INTEGRATE gives for that image alone, a member
// that cannot be read leaves a row of zeros, a series longer than the
// result record is cut to its rows, and scans wider than the record are
// refused before anything is read; on several threads the series gives
// the rows, scan files, messages and records of one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/integration/integration_command.h"
#include "calibration/integration/integration_form.h"
#include "dialogue/files/file_series.h"
#include "series/fileseries/series_integration_engine.h"
#include "series/fileseries/series_run.h"
#include "series_fixture.h"

namespace talvo::test::series_integration_engine_test {
namespace {

// Checks integrate_file_series by exact comparison, with no tolerance on the scans. The fixture
// makes reference scans with TVO_INTEGRATE and builds the engine's input from files on disk: the
// sequence is deduced from the first and last names, the first member is read into memory, and the
// integration form is then answered. The tests hand that input to the engine with a record for the
// scans and read the rows back. The helpers work on the program's shared main state, so reference
// scans, which reset it, must be made before the series input.
constexpr int32_t kSide = 16;
// The first O.K. takes the geometry as offered; the rest answers the integration form. Six degrees
// at 10 mm reaches tan(6°) x 10 mm = 1.05 mm, or 10.5 pixels of 100 microns: beyond the image
// edges, 8 pixels from the beam centre, but short of the corners at 11.3 pixels.
const std::string kIntegrationForm = "O.K.\nMAX. ANGLE\n6\nSCAN BINS\n20\nO.K.\n";

// Whole numbers, so that 16-bit TIFF files give back exactly the values that the reference scans
// are made from. For k = 3, x = 1, y = 1 the value is 50 + 60 + 10 % 13 = 120. The pattern adds at
// most 12 and k adds steps of 20, so the value ranges of two members never overlap (70 to 82, then
// 90 to 102) and a row in the wrong place shows.
float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(50 + k * 20 + (x * 7 + y * 3) % 13); }

EXPERIMENT_RECORD series_geometry() {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = e.wavelength_defined = e.distance_defined = e.beam_centre_defined = true;
  e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
  e.wavelength = 1.0e-10f;
  e.sample_distance = 0.01f;
  e.x_beam = e.y_beam = 8.0f;
  return e;
}

// Counts what the engine asks its display to show.
class CountingDisplay : public SeriesIntegrationDisplay {
 public:
  // The name is copied into a string, because a string_view need not stay valid after the call.
  void scan(const IMAGE_RECORD&, int32_t, std::string_view member, int32_t&) override {
    members.emplace_back(member);
  }
  std::vector<std::string> members;
};

class SeriesIntegrationEngine : public SeriesTest {
 protected:
  // The integration setup as the integration form gives it for the image.
  series_integration_setup form_setup() {
    // The form writes its answers straight into the setup through reference arguments. The locals
    // below take the answers that this fixture does not pass on.
    series_integration_setup setup;
    setup.geometry = series_geometry();
    set_input(kIntegrationForm);
    float maximum_2theta = 0.0f;
    float range_end = 0.0f;
    bool geometrical = true;
    bool save = false;
    std::string parameters_file;
    {
      ConsoleCapture quiet;
      TVO_INQ_INTEGRATE(false, "alone", current(), memory(), setup.geometry, 0.0f, setup.outer_limit,
                        setup.scan_type, setup.maximum_d, setup.conserve_intensity, geometrical, maximum_2theta,
                        setup.bins, setup.lorentz_type, setup.bin_width, range_end, save, parameters_file,
                        setup.use_lut, setup.parallax, status);
    }
    // EXPECT rather than ASSERT, here and in the other helpers that return a value: a failing
    // ASSERT returns without a value, which compiles only in a void function.
    EXPECT_EQ(status, STATUS_GOOD);
    return setup;
  }

  // The scan that INTEGRATE gives for image k alone.
  std::vector<float> scan_alone(int32_t k) {
    current() = synthetic_image(kSide, kSide, k, pixel);
    current_experiment() = series_geometry();
    set_input(kIntegrationForm);
    int32_t lorentz = 1;
    {
      ConsoleCapture quiet;
      TVO_INTEGRATE("alone", lorentz, status);
    }
    EXPECT_EQ(status, STATUS_GOOD);
    // The scan is the current record after the swap.
    const IMAGE_RECORD& scan = current();
    // Copied out before the reset below, since scan refers to a record of the main state that the
    // reset and the new allocation change.
    std::vector<float> values(scan.data.begin(), scan.data.begin() + scan.size.x);
    main_state_reset_for_tests();
    // Allocated again at 64 by 64, so that the next image or series starts with empty records that
    // have room for 16 by 16 pixels and 20 bins.
    for (IMAGE_RECORD& r : main_state().data_records) IO_IMAGE_ALLOCATE(64, 64, false, r, status);
    return values;
  }

  // The input of the series of the names, the first of them read into the
  // memory.
  SeriesIntegrationInput series_input(const std::vector<std::string>& names) {
    SeriesIntegrationInput input;
    bool read = false;
    input.series.first_file = names.front();
    input.series.last_file = names.back();
    TVO_FILE_SERIES& s = input.series;
    // Starts at -1 so that the check for 0 below passes only if the call has set it.
    int deduced = -1;
    IO_FILESEQUENCE(s.first_file, s.last_file, deduced, s.start, s.end, s.step, s.prefix, s.variable, s.num_chars,
                    s.postfix, s.extension, status);
    EXPECT_EQ(deduced, 0);
    {
      ConsoleCapture quiet;
      // The engine expects the first member to be in memory already, and form_setup passes the
      // same record to the form, so this read comes before both.
      read = series_member_read(input.options, names.front(), false, memory(), memory_experiment(), status);
    }
    EXPECT_TRUE(read);
    input.setup = form_setup();
    return input;
  }
};

TEST_F(SeriesIntegrationEngine, EveryRowIsTheScanOfItsImageAloneAndAMissingImageGivesZeros) {
  std::vector<std::vector<float>> alone;
  // All reference scans come first: scan_alone resets the main state and would wipe the member
  // that series_input reads into memory.
  for (int32_t k = 1; k <= 4; ++k) alone.push_back(scan_alone(k));
  // Guards against an empty comparison: if the reference were all zeros, a row that was never
  // filled would match it.
  ASSERT_GT(*std::max_element(alone[0].begin(), alone[0].end()), 0.0f);
  const std::vector<std::string> names = write_series("run", "tif", 4, kSide, kSide, pixel, series_geometry());
  std::filesystem::remove(names[2]);

  SeriesIntegrationInput input = series_input(names);
  ASSERT_EQ(input.setup.bins, static_cast<int32_t>(alone[0].size()));
  IMAGE_RECORD corrected;
  IMAGE_RECORD& scans = current();
  EXPERIMENT_RECORD scans_experiment;
  CountingDisplay display;
  SeriesIntegrationResult result;
  {
    ConsoleCapture quiet;
    integrate_file_series(input, display, memory(), memory_experiment(), corrected, scans, scans_experiment, result,
                          status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result.outcome, SeriesIntegrationOutcome::DONE);
  // The missing third member still counts as a row and as handled, so the row number stays equal
  // to the member's place in the series.
  EXPECT_EQ(result.rows, 4);
  EXPECT_EQ(result.handled, 4);
  EXPECT_EQ(result.last_member, names.back());
  // The display is called only for members that were read, so names[2] is absent.
  EXPECT_EQ(display.members, (std::vector<std::string>{names[0], names[1], names[3]}));
  EXPECT_EQ(scans.size.x, input.setup.bins);
  EXPECT_EQ(scans.size.y, 4);
  EXPECT_EQ(scans_experiment, input.setup.geometry);
  for (int32_t i = 1; i <= 4; ++i) {
    std::vector<float> row;
    // Bins and rows count from 1 in index, which also allows for the record being allocated wider
    // than the 20 bins in use.
    for (int32_t b = 1; b <= input.setup.bins; ++b) row.push_back(scans.data[scans.index(b, i)]);
    const std::vector<float> want = i == 3 ? std::vector<float>(row.size(), 0.0f) : alone[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(row, want) << "member " << i;
  }
}

TEST_F(SeriesIntegrationEngine, ALongSeriesIsCutToTheRowsAndWideScansAreRefused) {
  const std::vector<std::string> names = write_series("run", "tif", 3, kSide, kSide, pixel, series_geometry());
  SeriesIntegrationInput input = series_input(names);
  IMAGE_RECORD corrected;
  EXPERIMENT_RECORD scans_experiment;
  SeriesIntegrationDisplay display;
  SeriesIntegrationResult result;

  IMAGE_RECORD two_rows;
  // Wide enough at 64 for the 20 bins, so the two rows are the only limit that the three members
  // meet.
  IO_IMAGE_ALLOCATE(64, 2, false, two_rows, status);
  std::vector<std::string> lines;
  {
    ConsoleCapture out;
    integrate_file_series(input, display, memory(), memory_experiment(), corrected, two_rows, scans_experiment, result,
                          status);
    lines = out.lines();
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(result.last_member, names[1]);
  EXPECT_EQ(two_rows.size.y, 2);
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "WARNING: Only the first 2 files of the series fit the program arrays; the others are not "
                      "integrated"),
            lines.end());

  IMAGE_RECORD narrow;
  // One bin short of the scan, 19 for 20, while eight rows are plenty for three members: only the
  // width can cause the refusal.
  IO_IMAGE_ALLOCATE(input.setup.bins - 1, 8, false, narrow, status);
  integrate_file_series(input, display, memory(), memory_experiment(), corrected, narrow, scans_experiment, result,
                        status);
  // The refusal is told by the outcome alone; status stays good, so a caller has to look at both.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result.outcome, SeriesIntegrationOutcome::SCANS_TOO_LONG);
  // The result record still holds the values of the run before, so a 0 here also shows that the
  // engine sets it anew.
  EXPECT_EQ(result.handled, 0);
  EXPECT_FALSE(narrow.defined);
}

// What a run leaves: the console (times of day and processor times taken
// out), the rows, the scan files, the members shown and the last image.
struct SeriesRun {
  std::vector<std::string> lines;
  std::vector<std::vector<float>> rows;
  // The whole content of each member's scan file, empty where there is none.
  std::vector<std::string> files;
  std::vector<std::string> shown;
  std::vector<float> last_image;
  SeriesIntegrationResult result;
};

TEST_F(SeriesIntegrationEngine, SeveralThreadsGiveWhatOneGives) {
  // Nine members: the fourth missing, the seventh smaller (left out); the
  // first integrated over a region inside the image, so that the table is
  // made anew for the second; a dark current subtracted from each; every
  // scan saved.
  std::vector<std::string> names = write_series("run", "tif", 9, kSide, kSide, pixel, series_geometry());
  std::filesystem::remove(names[3]);
  write_tiff16(names[6], synthetic_image(12, 12, 7, pixel));
  // Values from 0 to 4, below the smallest pixel value of 70, so no corrected pixel turns
  // negative. The setup keeps only a pointer to this image, which therefore has to outlive every
  // run.
  const IMAGE_RECORD dark = synthetic_image(kSide, kSide, 0, [](int32_t, int32_t x, int32_t y) {
    return static_cast<float>((x + 2 * y) % 5);
  });

  auto run = [&](int32_t threads) {
    calibration_state().integration_threads = threads;
    // The table outlives a run in the calibration state. Marked as not built, it is calculated
    // again each time, so every run prints the same messages.
    calibration_state().integration_lut.built = false;
    // Without this, scan files of an earlier run could stand in for ones that this run failed to
    // write.
    for (const std::string& name : names) std::filesystem::remove(series_output_name(name, "int", status));
    SeriesIntegrationInput input = series_input(names);
    // Columns and rows 2 to 15 only. It is set after series_input, whose read has just filled the
    // record, and affects the first member alone.
    memory().roi = REGION_RECORD{2, 2, kSide - 1, kSide - 1};
    input.setup.dark_current = &dark;
    input.save_scans = true;
    input.format = "CURVO";
    input.scan_extension = "int";
    {
      ConsoleCapture quiet;
      series_integration_progress progress;
      // The first member is already in memory, so its dark current is subtracted here, before the
      // engine starts; the dark current must be in the setup by then.
      correct_series_image(input.setup, true, memory(), progress, status);
    }
    IMAGE_RECORD corrected;
    IMAGE_RECORD scans;
    IO_IMAGE_ALLOCATE(64, 16, false, scans, status);
    EXPERIMENT_RECORD scans_experiment;
    CountingDisplay display;
    SeriesRun out;
    {
      ConsoleCapture console;
      integrate_file_series(input, display, memory(), memory_experiment(), corrected, scans, scans_experiment,
                            out.result, status);
      out.lines = console.lines();
    }
    EXPECT_EQ(status, STATUS_GOOD);
    // Everything from the equals sign on is cut, so the label and the position of a timing line
    // are still compared but its value is not.
    for (std::string& line : out.lines)
      if (line.find("Elapse time") != std::string::npos || line.find("CPU Time") != std::string::npos)
        line.erase(line.find('='));
    for (int32_t i = 1; i <= out.result.rows; ++i) {
      std::vector<float>& row = out.rows.emplace_back();
      for (int32_t b = 1; b <= input.setup.bins; ++b) row.push_back(scans.data[scans.index(b, i)]);
    }
    for (const std::string& name : names) {
      // A file that cannot be opened gives an empty string, which is how the checks below
      // recognise a member without a scan file.
      std::ifstream file(series_output_name(name, "int", status), std::ios::binary);
      out.files.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    out.shown = display.members;
    const IMAGE_RECORD& last = memory();
    for (int32_t y = 1; y <= last.size.y; ++y)
      for (int32_t x = 1; x <= last.size.x; ++x) out.last_image.push_back(last.data[last.index(x, y)]);
    return out;
  };

  const SeriesRun one = run(1);
  ASSERT_EQ(one.result.rows, 9);
  // Nine members less the missing one and the smaller one.
  EXPECT_EQ(one.shown.size(), 7u);
  EXPECT_TRUE(one.files[3].empty());
  EXPECT_TRUE(one.files[6].empty());
  EXPECT_EQ(std::count(one.lines.begin(), one.lines.end(),
                       "WARNING: The file " + names[6] + " is 12 by 12 pixels, not " + std::to_string(kSide) +
                           " by " + std::to_string(kSide) + " as the first file of the series"),
            1);
  // One table for the first member's region and one for the full image, which the six other
  // integrated members share.
  EXPECT_EQ(std::count(one.lines.begin(), one.lines.end(),
                       "INFO: Starting to calculate look-up table (this may take some time)"),
            2);
  // Eight threads are more than the seven members that give a scan, so the list also covers
  // threads outnumbering the scans.
  for (int32_t threads : {2, 3, 8}) {
    const SeriesRun several = run(threads);
    // Whole vectors are compared, so the order of the messages counts as well as their text.
    EXPECT_EQ(several.lines, one.lines) << threads << " threads";
    EXPECT_EQ(several.rows, one.rows) << threads << " threads";
    EXPECT_EQ(several.files, one.files) << threads << " threads";
    EXPECT_EQ(several.shown, one.shown) << threads << " threads";
    EXPECT_EQ(several.last_image, one.last_image) << threads << " threads";
    EXPECT_EQ(several.result.handled, one.result.handled);
    EXPECT_EQ(several.result.last_member, one.result.last_member);
  }
  // The thread count lives in the shared calibration state, where the last run left 8.
  calibration_state().integration_threads = 0;
}

}  // namespace
}  // namespace talvo::test::series_integration_engine_test
