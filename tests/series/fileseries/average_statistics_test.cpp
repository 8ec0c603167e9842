// AVERAGE, SUMMATION and STATISTICS over synthetic series in two formats,
// with a missing and a damaged member that must be reported and left out.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "series/fileseries/average_statistics.h"
#include "series_fixture.h"

namespace talvo::test::average_statistics_test {
namespace {

// Gives whole numbers from 0 to 96, which a float holds exactly, so small sums can be compared for
// equality. The x * y * k term makes members differ in pattern and not just by an offset. For
// example, pixel(1, 2, 3) is 37 + 22 + 15 + 6 = 80.
float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>((k * 37 + x * 11 + y * 5 + x * y * k) % 97); }

// The whole line must match, so a message that shares its line with a prompt is not found.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Answers reach the commands by two routes: `set_input` holds the typed lines for the masking
// menu, while `answers` queues the file choices, yes or no replies and integers. Both must be
// filled before the command runs.
class SeriesReduction : public SeriesTest {
 protected:
  // Defines the series from its first and last name with the increment;
  // the masking menu is left at once.
  void define(const std::string& first, const std::string& last, int32_t step = 1) {
    set_input("EXIT\n");
    answers.files = {first, last};
    answers.yes_no = {true};
    answers.integers = {step};
  }
};

TEST_F(SeriesReduction, AverageAndSumEqualTheRunningSumInBothFormats) {
  constexpr int32_t nx = 12, ny = 9;
  for (const std::string ext : {"tif", "tvo"}) {
    for (const bool average : {true, false}) {
      // The series is written afresh on every pass, because the steps below delete one file and
      // cut another.
      std::vector<std::string> names = write_series("img", ext, 5, nx, ny, pixel);
      // Member 3 is missing, member 4 is damaged: neither may reach the sum.
      std::filesystem::remove(names[2]);
      // A third of the file remains, so the member can be found but not read in full, a different
      // failure from the missing one.
      std::filesystem::resize_file(names[3], std::filesystem::file_size(names[3]) / 3);
      define(names.front(), names.back());
      std::vector<std::string> lines;
      {
        // The inner block ends the capture before the assertions, so their messages reach the real
        // console.
        ConsoleCapture out;
        TVO_AVERAGE(INPUT_OPTIONS_BLOCK{}, average, current(), current_experiment(), memory(), memory_experiment(),
                    status);
        lines = out.lines();
      }
      ASSERT_EQ(status, STATUS_GOOD) << ext;
      EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[2])) << ext;
      EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[3])) << ext;
      // Five members less the missing and the damaged one leave 3, which is also the divisor of
      // the average.
      EXPECT_TRUE(has_line(lines, "INFO: Number of correctly input images =      3")) << ext;
      EXPECT_EQ(current().title, "img_001." + ext + " to img_005." + ext);
      ASSERT_TRUE(current().defined);
      for (int32_t y = 1; y <= ny; ++y)
        for (int32_t x = 1; x <= nx; ++x) {
          float sum = pixel(1, x, y);
          sum += pixel(2, x, y);
          sum += pixel(5, x, y);
          // The comparison is exact, so the average is formed by multiplying with the rounded 1/3;
          // dividing by 3 could differ in the last bit.
          const float expected = average ? sum * (1.0f / 3.0f) : sum;
          ASSERT_EQ(current().data[current().index(x, y)], expected) << ext << " " << x << "," << y;
        }
      // An emptied folder keeps the files of one pass out of the next.
      std::filesystem::remove_all(folder.root());
      std::filesystem::create_directories(folder.root());
    }
  }
}

TEST_F(SeriesReduction, StatisticsOfEveryMemberGoToSevenVectors) {
  constexpr int32_t nx = 10, ny = 7;
  for (const std::string ext : {"tif", "tvo"}) {
    std::vector<std::string> names = write_series("st", ext, 4, nx, ny, pixel);
    std::filesystem::remove(names[1]);
    RESULTS_VECTORS_RECORD& results = main_state().results;
    // Filling every value first proves that the zeros expected for the missing member were written
    // by the command and were not there already.
    const float earlier = -123.0f;  // what an earlier series stored
    for (float& v : results.values) v = earlier;
    define(names.front(), names.back());
    std::vector<std::string> lines;
    {
      ConsoleCapture out;
      TVO_FSSTATISTICS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), results,
                       status);
      lines = out.lines();
    }
    ASSERT_EQ(status, STATUS_GOOD) << ext;
    EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[1]));
    EXPECT_EQ(results.num_in_use, 7);
    const std::vector<std::string> titles = {"Maximums",          "Minimums",           "Means",     "Totals",
                                             "Root Mean Squares", "Standard Deviations", "Skewnesses"};
    // Vector numbers count from 1 and the arrays from 0. The order of the titles fixes which
    // statistic each vector number means in the checks below.
    for (int32_t j = 1; j <= 7; ++j) {
      EXPECT_EQ(results.titles[static_cast<std::size_t>(j - 1)], titles[static_cast<std::size_t>(j - 1)]);
      EXPECT_EQ(results.first_index[static_cast<std::size_t>(j - 1)], 1);
      // The last index is 4 although three members were read: a missing member keeps its place, so
      // an index always equals the member's number.
      EXPECT_EQ(results.last_index[static_cast<std::size_t>(j - 1)], 4);
    }
    for (int32_t k = 1; k <= 4; ++k) {
      if (k == 2) {
        // The missing member's values are zero, whatever was stored there.
        for (int32_t j = 1; j <= 7; ++j) EXPECT_EQ(results.values[results.index(k, j)], 0.0f);
        continue;
      }
      // The starting extremes lie far outside 0 to 96, so the first pixel replaces both.
      double sum = 0.0, sum2 = 0.0, mx = -1e30, mn = 1e30;
      const double count = nx * ny;
      for (int32_t y = 1; y <= ny; ++y)
        for (int32_t x = 1; x <= nx; ++x) {
          const double v = pixel(k, x, y);
          sum += v;
          sum2 += v * v;
          mx = std::max(mx, v);
          mn = std::min(mn, v);
        }
      const double mean = sum / count;
      // This is the sample standard deviation: the 10 by 7 image has 70 pixels and the divisor is
      // 69.
      const double sd = std::sqrt((sum2 - count * mean * mean) / (count - 1.0));
      // Extremes are pixel values themselves and must match exactly, while the statistics built
      // from sums are allowed a rounding tolerance.
      EXPECT_EQ(results.values[results.index(k, 1)], static_cast<float>(mx)) << ext << k;
      EXPECT_EQ(results.values[results.index(k, 2)], static_cast<float>(mn)) << ext << k;
      EXPECT_NEAR(results.values[results.index(k, 3)], mean, 1e-4 * std::abs(mean)) << ext << k;
      EXPECT_NEAR(results.values[results.index(k, 4)], sum, 1e-5 * sum) << ext << k;
      EXPECT_NEAR(results.values[results.index(k, 5)], std::sqrt(sum2 / count), 1e-4 * sum2 / count) << ext << k;
      EXPECT_NEAR(results.values[results.index(k, 6)], sd, 1e-3 * sd) << ext << k;
    }
    std::filesystem::remove_all(folder.root());
    std::filesystem::create_directories(folder.root());
  }
}

TEST_F(SeriesReduction, DefinitionThatFailsLeavesNothingDone) {
  std::vector<std::string> names = write_series("nd", "tif", 2, 4, 4, pixel);
  // The last name carries no number the first shares.
  answers.files = {names.front(), folder.path("other.tif")};
  set_input("EXIT\n");
  answers.yes_no = {true};
  {
    ConsoleCapture out;
    TVO_AVERAGE(INPUT_OPTIONS_BLOCK{}, true, current(), current_experiment(), memory(), memory_experiment(), status);
  }
  // A sequence that cannot be deduced is reported by a warning alone: the status stays good, so a
  // caller cannot tell from it that nothing was averaged.
  EXPECT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(answers.warnings.size(), 1u);
  EXPECT_EQ(answers.warnings[0], std::vector<std::string>{"COULD NOT DEDUCE REQUIRED FILE SEQUENCE"});
  // A finished series titles its result "first to last", so the absence of " to " shows that no
  // result was stored.
  EXPECT_EQ(current().title.find(" to "), std::string::npos);
}

TEST_F(SeriesReduction, DescendingSeriesAsksItsStepInAnAnswerableRange) {
  std::vector<std::string> names = write_series("ds", "tvo", 3, 4, 4, pixel);
  // Choosing the last file first makes the series run downwards from member 3 to member 1.
  answers.files = {names.back(), names.front()};
  set_input("EXIT\n");
  answers.yes_no = {true};
  // The step is given as a positive number even though the series descends.
  answers.integers = {1};
  {
    ConsoleCapture out;
    TVO_AVERAGE(INPUT_OPTIONS_BLOCK{}, false, current(), current_experiment(), memory(), memory_experiment(), status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_FALSE(answers.ranges.empty());
  // The step question must offer 1 to 3 for these three members; a range with its ends reversed
  // would accept no answer.
  EXPECT_EQ(answers.ranges.back(), (std::pair<int32_t, int32_t>{1, 3}));
  // At (2, 3) the members hold 69, 26 and 80, so the sum is exactly 175.
  EXPECT_EQ(current().data[current().index(2, 3)], pixel(3, 2, 3) + pixel(2, 2, 3) + pixel(1, 2, 3));
  EXPECT_EQ(current().title, "ds_003.tvo to ds_001.tvo");
}

}  // namespace
}  // namespace talvo::test::average_statistics_test
