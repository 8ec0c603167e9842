// INPUT (1-D): the chosen row of every file stacked into the current data,
// zeros and a warning for a file that is missing or has no such row; a
// narrower file's row padded with zeros to the first file's width.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "series/fileseries/row_input.h"
#include "series_fixture.h"

namespace talvo::test::row_input_test {
namespace {

float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(k * 100 + x * 10 + y); }

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

TEST_F(SeriesTest, ChosenRowOfEveryFileBecomesOneRow) {
  std::vector<std::string> names = write_series("row", "tvo", 5, 8, 6, pixel);
  std::filesystem::remove(names[2]);
  // File 4 has fewer rows than the one chosen: its row is not taken.
  {
    const IMAGE_RECORD shorter = synthetic_image(8, 2, 4, pixel);
    std::filesystem::remove(names[3]);
    set_input(names[3] + "\n");
    ConsoleCapture quiet;
    int32_t rc = -1;
    FIO_OUT_TALVO(false, "", shorter, EXPERIMENT_RECORD{}, rc, status);
    ASSERT_EQ(rc, 0);
  }
  answers.files = {names.front(), names.back()};
  answers.yes_no = {true};
  answers.integers = {1, 4};  // the increment, then the row
  set_input("EXIT\n");        // the masking menu
  std::vector<std::string> lines;
  {
    ConsoleCapture out;
    TVO_FSINPUT(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
    lines = out.lines();
  }
  ASSERT_EQ(status, STATUS_GOOD);
  // The row is asked within the first file's rows.
  ASSERT_EQ(answers.ranges.size(), 2u);
  EXPECT_EQ(answers.ranges[1], (std::pair<int32_t, int32_t>{1, 6}));
  EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[2]));
  EXPECT_TRUE(has_line(lines, "WARNING: File not input: " + names[3]));
  EXPECT_EQ(current().size.x, 8);
  EXPECT_EQ(current().size.y, 5);
  EXPECT_EQ(current().y_axis_label, "Scan Number");
  EXPECT_FLOAT_EQ(current().YAXIS[4], 4.5f);
  for (int32_t i = 1; i <= 5; ++i)
    for (int32_t x = 1; x <= 8; ++x) {
      const float want = (i == 3 || i == 4) ? 0.0f : pixel(i, x, 4);
      EXPECT_EQ(current().data[current().index(x, i)], want) << "row " << i << " column " << x;
    }
}

// Five native files of 8 x 6 but one of 5 x 6, second, third or last: the
// result is as wide as the first file, with its X-axis values and label,
// wherever the narrower file stands; that file's row holds its 5 values
// and zeros beyond them.
TEST_F(SeriesTest, ANarrowerFileGivesItsRowPaddedToTheFirstFilesWidth) {
  for (const int32_t narrower : {2, 3, 5}) {
    SCOPED_TRACE("narrower file " + std::to_string(narrower));
    std::vector<std::string> names;
    for (int32_t k = 1; k <= 5; ++k) {
      names.push_back(folder.path("narrow" + std::to_string(narrower) + "_00" + std::to_string(k) + ".tvo"));
      IMAGE_RECORD image = synthetic_image(k == narrower ? 5 : 8, 6, k, pixel);
      for (int32_t x = 0; x < image.size.x; ++x) image.XAXIS[static_cast<std::size_t>(x)] = 2.0f * x + k;
      image.x_axis_label = "Columns of file " + std::to_string(k);
      write_image(names.back(), "tvo", image);
    }
    answers.files = {names.front(), names.back()};
    answers.yes_no = {true};
    answers.integers = {1, 4};  // the increment, then the row
    set_input("EXIT\n");        // the masking menu
    {
      ConsoleCapture quiet;
      TVO_FSINPUT(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
    }
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(current().size.x, 8);
    EXPECT_EQ(current().size.y, 5);
    EXPECT_EQ(current().x_axis_label, "Columns of file 1");
    for (int32_t x = 1; x <= 8; ++x) EXPECT_EQ(current().XAXIS[static_cast<std::size_t>(x - 1)], 2.0f * (x - 1) + 1);
    for (int32_t i = 1; i <= 5; ++i)
      for (int32_t x = 1; x <= 8; ++x) {
        const float want = i == narrower && x > 5 ? 0.0f : pixel(i, x, 4);
        EXPECT_EQ(current().data[current().index(x, i)], want) << "row " << i << " column " << x;
      }
  }
}

}  // namespace
}  // namespace talvo::test::row_input_test
