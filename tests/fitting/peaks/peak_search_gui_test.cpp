// The peak search as the user runs it, on the recording window driver: the
// settings of the run, the terminal summary and the peaks file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/stdin_reader.h"
#include "fitting/peaks/peak_fixture.h"
#include "fitting/peaks/peak_search_gui.h"
#include "fitting/peaks/peak_statistics.h"
#include "fitting/peaks/peaks_file.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "support/capture.h"
#include "support/file_text.h"

using namespace talvo;
using talvo::test::peak_experiment;
using talvo::test::peak_image;
using talvo::test::plant_spot;
using talvo::test::fake_x11;

namespace peak_search_gui_test {
namespace {

// TVO_GUI_PEAKSEARCH is run in two ways: here without its form, with settings taken from the
// database, and further down with the form answered from a replaced standard input. Both fixtures
// plant known spots in a small image, pass the length of the peaks vector as the room for the list
// and return the captured terminal lines. Database keys and the settings in peak_search_state
// outlive a single call, so keys must be set before the first run of a test and the database is
// reset around each one. The statistics are tested directly on records, without a search.
class GuiPeakSearch : public talvo::test::GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    database_reset_for_tests();
    image = peak_image(64, 64);
    plant_spot(image, 20.5f, 20.5f, 5000.0f);
    plant_spot(image, 45.5f, 40.5f, 5000.0f);
    experiment = peak_experiment();
  }
  void TearDown() override {
    // The peaks file lands in the current folder, where a leftover would upset the test that
    // expects none. Removing a file that does not exist is no error.
    std::filesystem::remove("frame_001.peaks");
    database_reset_for_tests();
    GsDrawingTest::TearDown();
  }
  // The default path has a directory with a space in it, which must not show up in the name of the
  // peaks file.
  std::vector<std::string> run(const std::string& input_file = "/data/run 7/frame_001.tif") {
    talvo::test::ConsoleCapture console;
    TVO_GUI_PEAKSEARCH(false, input_file, false, image, static_cast<int32_t>(peaks.size()), number, experiment,
                       peaks.data(), draw_bad, status);
    return console.lines();
  }
  void set_int(const char* key, int32_t value) {
    int code = 0;
    IO_SET_IKEYVALUE(key, value, code, status);
  }

  IMAGE_RECORD image;
  EXPERIMENT_RECORD experiment;
  // Its length is the room given to the search, so a test shrinks it to make the list overflow.
  std::vector<TVO_PEAK_RECORD> peaks = std::vector<TVO_PEAK_RECORD>(10);
  int32_t number = 0;
  bool draw_bad = false;
};

TEST_F(GuiPeakSearch, TheFirstCallOfTheRunSetsTheSettings) {
  set_int("PEAK_SEARCH_MIN_SPACING", 9);
  set_int("PEAK_SEARCH_BLUR_SIZE", 1);
  int code = 0;
  // A planted spot rises 5000 / (2 pi 4), about 199, above the background of 100. Its centre pixel
  // is thus near 300, over the level of 250, and the peak comes out saturated.
  IO_SET_RKEYVALUE("#OVERLOAD_VALUE", 250.0f, code, status);
  IO_SET_LKEYVALUE("PEAK_SEARCH_DRAW_BAD", true, code, status);
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  const TVO_PEAK_SEARCH_CONTROL& c = peak_search_state().control;
  EXPECT_EQ(c.minimum_spacing, 9);
  EXPECT_EQ(c.blur_size, 1);
  EXPECT_EQ(c.saturation_level, 250.0f);
  EXPECT_EQ(c.x_box_size, 31);  // absent: default
  EXPECT_TRUE(draw_bad);
  ASSERT_EQ(number, 2);
  EXPECT_EQ(peaks[0].status, PEAK_SATURATED);

  // A later call keeps the run's settings whatever the database says now.
  set_int("PEAK_SEARCH_MIN_SPACING", 20);
  // Spacing 20 and level 65000 differ from the first values, so reading the database again would
  // show at once.
  IO_SET_RKEYVALUE("#OVERLOAD_VALUE", 65000.0f, code, status);
  number = 0;
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(peak_search_state().control.minimum_spacing, 9);
  EXPECT_EQ(peak_search_state().control.saturation_level, 250.0f);
}

TEST_F(GuiPeakSearch, ReportsTheSearchAndWritesThePeaksFile) {
  int code = 0;
  IO_SET_LKEYVALUE("PEAK_SEARCH_OUTPUT", true, code, status);
  const auto lines = run();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(number, 2);
  // Whole lines are compared, so the padding of the numbers is checked too.
  auto has = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) != lines.end(); };
  EXPECT_TRUE(has("INFO: Number of peaks found =      2"));
  EXPECT_TRUE(has("INFO: Number of saturated peaks found =      0"));
  EXPECT_TRUE(has("INFO: Number of bad \"peaks\" found =      0"));
  // The elapsed time is not under the test's control; either value is accepted.
  EXPECT_TRUE(has("INFO: Time taken for search =    0.00 seconds") ||
              has("INFO: Time taken for search =    1.00 seconds"));
  // Named after the input file, without its directory, in the current folder.
  const std::string text = talvo::test::read_file("frame_001.peaks");
  EXPECT_EQ(text, std::string(PEAKS_FILE_HEADER) + "\n" + TVO_PEAKS_FILE_LINE(peaks[0]) + "\n" +
                      TVO_PEAKS_FILE_LINE(peaks[1]) + "\n");
}

TEST_F(GuiPeakSearch, AnOverflowingListIsReportedAndNotSaved) {
  int code = 0;
  IO_SET_LKEYVALUE("PEAK_SEARCH_OUTPUT", true, code, status);
  // One place for two planted spots.
  peaks.resize(1);
  // The warning box waits for its O.K. button.
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  GS_REGION ok{};
  const std::string warning = "Peak search failed: too many peaks for peak arrays";
  // The box is drawn here once with the same text only to learn where its O.K. button lies. The
  // click is queued afterwards, aimed at the middle of that button.
  GS_DRAW_WARNING(0, gui, 1, 1, {warning}, ok, status);
  fake_x11().events = {talvo::test::press_at((ok.x_min + ok.x_max) / 2.0f, (ok.y_min + ok.y_max) / 2.0f)};
  const auto lines = run();
  // Too many peaks is a warning and not an error: the status stays good and the one peak that
  // fitted is kept.
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(number, 1);
  // An empty queue shows that the click was used, so the box really came up and waited.
  EXPECT_TRUE(fake_x11().events.empty());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "WARNING: " + warning), lines.end());
  EXPECT_FALSE(std::filesystem::exists("frame_001.peaks"));
}

// Pixels 11 to 30 leave out the second spot at (45.5, 40.5), hence one peak. Handing the 31 pixel
// box on unchanged would make the search refuse the region.
TEST_F(GuiPeakSearch, BoxesLargerThanAZoomedRegionAreCutToIt) {
  // A 20 x 20 region round the first spot, under the 31 x 31 default box.
  image.roi = REGION_RECORD{11, 11, 30, 30};
  set_int("PEAK_SEARCH_NUM_MINIMUM", 8);
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(number, 1);
  EXPECT_EQ(peaks[0].pixel_x, 21);
  // The cut holds for this search alone; the run's settings keep the full box.
  EXPECT_EQ(peak_search_state().control.x_box_size, 31);
}

TEST(PeakStatisticsTest, BinsByRatioAndResolution) {
  auto peak = [](int32_t status, float intensity, float sigma, float d) {
    TVO_PEAK_RECORD p;
    p.status = status;
    p.intensity = intensity;
    p.sigma = sigma;
    p.d_spacing = d;
    return p;
  };
  // A ratio on a limit belongs to the upper bin: 9.99 is in bin 5 and 10.0 in bin 6. For the
  // d-spacing a value on the limit goes to the finer side, so 25.0 is in bin 2. Negative ratios
  // are counted in the first bin, and a d-spacing of -1 falls in the last.
  const std::vector<TVO_PEAK_RECORD> peaks = {
      peak(PEAK_NORMAL, -5.0f, 1.0f, 30.0f),   // ratio -5: bin 1; d 30: bin 1
      peak(PEAK_NORMAL, 9.99f, 1.0f, 25.0f),   // bin 5; d 25: bin 2
      peak(PEAK_NORMAL, 10.0f, 1.0f, 2.0f),    // bin 6; d 2: bin 10
      peak(PEAK_NORMAL, 24.9f, 1.0f, 1.5f),    // bin 10; d 1.5: bin 14
      peak(PEAK_NORMAL, 25.0f, 1.0f, -1.0f),   // bin 11; d -1: bin 14
      peak(PEAK_NORMAL, 50.0f, 1.0f, 1.55f),   // bin 16; bin 13
      peak(PEAK_NORMAL, 80.0f, 0.0f, 3.0f),    // no sigma: not counted
      peak(PEAK_SATURATED, 80.0f, 1.0f, 3.0f),  // not normal: not counted
      peak(PEAK_BAD, 80.0f, 1.0f, 3.0f),
  };
  const PeakStatistics s = peak_statistics(static_cast<int32_t>(peaks.size()), peaks.data(), true);
  const std::array<int32_t, 16> ratios = {1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1};
  const std::array<int32_t, 14> resolution = {1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 2};
  EXPECT_EQ(s.ratio_counts, ratios);
  EXPECT_EQ(s.resolution_counts, resolution);
  // Index 13 is bin 14, which holds the ratios 24.9 and 25.0 and so averages 24.95.
  EXPECT_NEAR(s.resolution_averages[13], (24.9 + 25.0) / 2.0, 1.0e-4);
  // Six of the nine records count, the negative ratio among them: 114.89 / 6 is about 19.15. A
  // sigma of zero would have no ratio.
  EXPECT_NEAR(s.average, (-5.0 + 9.99 + 10.0 + 24.9 + 25.0 + 50.0) / 6.0, 1.0e-4);

  // Without a wavelength the resolution table stays empty.
  const PeakStatistics none = peak_statistics(static_cast<int32_t>(peaks.size()), peaks.data(), false);
  EXPECT_EQ(none.resolution_counts, (std::array<int32_t, 14>{}));
  EXPECT_EQ(none.ratio_counts, ratios);

  const auto lines = peak_statistics_lines(PeakStatistics{});
  // The layout is fixed even with no peaks: ratio rows at 3 to 18, resolution rows at 22 to 35 and
  // a closing line at 36. Asterisks stand for the open end of a table.
  ASSERT_EQ(lines.size(), 3u + 16u + 1u + 2u + 14u + 1u);
  EXPECT_EQ(lines[0], "INFO: Average I / Sigma(I) of found peaks =       0.00");
  EXPECT_EQ(lines[3], "       0.0 to   2.0:     0");
  EXPECT_EQ(lines[18], "      50.0 to *****:     0");
  EXPECT_EQ(lines[22], "     ***** to  25.0:      0    0.00");
  EXPECT_EQ(lines[35], "       1.5 to   0.0:      0    0.00");
  EXPECT_EQ(lines[36], " ");
}

}  // namespace

namespace {

// The control form with no window: the form's clicks are typed.
class PeakSearchForm : public talvo::test::FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    database_reset_for_tests();
    image = peak_image(64, 64);
    plant_spot(image, 20.5f, 20.5f, 5000.0f);
    experiment = peak_experiment();
    // The reader now holds a pointer to a member of this fixture, so TearDown must take it back
    // before the stream is destroyed.
    stdin_substitute(&input_);
  }
  void TearDown() override {
    stdin_substitute(nullptr);
    database_reset_for_tests();
    FreshRun::TearDown();
  }
  std::vector<std::string> run(const std::string& answers) {
    // Setting new text does not reset the end-of-file state of an earlier read; without clear()
    // the next answers could not be read.
    input_.clear();
    input_.str(answers);
    talvo::test::ConsoleCapture console;
    TVO_GUI_PEAKSEARCH(false, "", true, image, static_cast<int32_t>(peaks.size()), number, experiment,
                       peaks.data(), draw_bad, status);
    return console.lines();
  }

  std::istringstream input_;
  IMAGE_RECORD image;
  EXPERIMENT_RECORD experiment;
  std::vector<TVO_PEAK_RECORD> peaks = std::vector<TVO_PEAK_RECORD>(10);
  int32_t number = 0;
  bool draw_bad = false;
};

TEST_F(PeakSearchForm, CancelSearchesNothingAndStoresNothing) {
  number = 1;
  run("BLUR SIZE\n5\nCANCEL\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(peak_search_state().control.blur_size, 3);
  // The -1 is a marker that survives only if the key was not stored. The typed blur of 5 is lost
  // both here and in the run's settings, which still hold 3.
  int32_t stored = -1;
  int code = 0;
  IO_INQ_IKEYVALUE("PEAK_SEARCH_BLUR_SIZE", stored, code, status);
  EXPECT_EQ(stored, -1);
}

TEST_F(PeakSearchForm, ASpacingNotAboveTheBlurIsAskedAgain) {
  // The first O.K. meets spacing 5 with blur 5. Equal is not enough, so the form stays open with
  // the blur kept, and the second O.K. accepts 8.
  run("BLUR SIZE\n5\nMIN. SPACING\n5\nO.K.\nMIN. SPACING\n8\nO.K.\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(peak_search_state().control.blur_size, 5);
  EXPECT_EQ(peak_search_state().control.minimum_spacing, 8);
  int32_t stored = 0;
  int code = 0;
  IO_INQ_IKEYVALUE("PEAK_SEARCH_MIN_SPACING", stored, code, status);
  // A confirmed form also writes its values to the database, which a cancelled one does not.
  EXPECT_EQ(stored, 8);
  EXPECT_EQ(number, 1);  // the search ran with the confirmed settings
}

}  // namespace
}  // namespace peak_search_gui_test
