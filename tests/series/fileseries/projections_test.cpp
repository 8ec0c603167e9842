// PROJECTIONS: the same strip of every image of a series projected onto its
// line after the background is subtracted, one row and one curve file per
// image.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogue/database/database.h"
#include "series/fileseries/projections.h"
#include "series_fixture.h"

namespace talvo::test::projections_test {
namespace {

float pixel(int32_t k, int32_t x, int32_t y) { return static_cast<float>(k * 10 + x + (y % 2)); }

TEST_F(SeriesTest, EveryImageIsProjectedAfterTheBackgroundAndSaved) {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  std::vector<std::string> names = write_series("pr", "tvo", 3, 16, 8, pixel, e);
  // The first image is the background too: what is left is 10 (k - 1).
  answers.files = {names.front(), names.back(), names.front()};
  answers.yes_no = {true, true, true};
  answers.integers = {1};
  answers.texts = {"cvo"};
  // The masking menu left; the line along the middle row, the strip over
  // every row; confirmed.
  set_input("EXIT\n2\n0\n4\n16\n4\n2\n8\n0\n8\n8\nYES\n");
  {
    ConsoleCapture out;
    TVO_FSPROJECTIONS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_TRUE(current().defined);
  EXPECT_EQ(current().size.y, 3);
  EXPECT_GE(current().size.x, 15);
  EXPECT_EQ(current().y_axis_label, "Image Number");
  EXPECT_FLOAT_EQ(current().YAXIS[2], 2.5f);
  EXPECT_EQ(current().title, "pr_001.tvo to pr_003.tvo");
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_TRUE(std::filesystem::exists(folder.path("pr_00" + std::to_string(i) + ".cvo"))) << i;
    for (int32_t b = 2; b < current().size.x; ++b)
      EXPECT_NEAR(current().data[current().index(b, i)], 10.0f * static_cast<float>(i - 1), 1e-3f)
          << "image " << i << " bin " << b;
  }
  int length = 0, code = 0;
  std::string stored;
  IO_INQ_KEYVALUE("FS_PROJECTIONS_SAVE_EXT", length, stored, code, status);
  EXPECT_EQ(stored, "cvo");
}

// A curve file that loses its lines (a link to a full device) is named with
// the reason in the warning box, and the other images are projected and
// saved as before.
TEST_F(SeriesTest, ACurveFileThatCannotBeWrittenIsNamedAndTheSeriesGoesOn) {
  EXPERIMENT_RECORD e;
  e.pixel_sizes_defined = true;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  std::vector<std::string> names = write_series("pr", "tvo", 3, 16, 8, pixel, e);
  std::filesystem::create_symlink("/dev/full", folder.path("pr_002.cvo"));
  answers.files = {names.front(), names.back(), names.front()};
  answers.yes_no = {true, true, true};
  answers.integers = {1};
  answers.texts = {"cvo"};
  set_input("EXIT\n2\n0\n4\n16\n4\n2\n8\n0\n8\n8\nYES\n");
  std::string said;
  {
    ConsoleCapture out;
    TVO_FSPROJECTIONS(INPUT_OPTIONS_BLOCK{}, current(), current_experiment(), memory(), memory_experiment(), status);
    said = out.text();
  }
  EXPECT_EQ(status, STATUS_GOOD);
  const std::string file = folder.path("pr_002.cvo");
  EXPECT_EQ(answers.warnings,
            (std::vector<std::vector<std::string>>{
                {"ERROR OCCURRED DURING FILE OUTPUT", file,
                 "It could not be written whole (the disk or the quota is full, or a file size limit was reached)"}}))
      << said;
  EXPECT_EQ(current().size.y, 3);
  for (const char* written : {"pr_001.cvo", "pr_003.cvo"})
    EXPECT_GT(std::filesystem::file_size(folder.path(written)), 0u) << written;
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path("pr_002.cvo")));
}

}  // namespace
}  // namespace talvo::test::projections_test
