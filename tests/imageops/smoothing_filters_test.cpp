// Box smoothing and median filtering into the memory: hand-worked results,
// the sizes kept in the database, and the dialogue's ends.
#include "dialogue/database/database.h"
#include "geometry_fixture.h"
#include "imageops/smoothing_filters.h"

namespace talvo::test::smoothing_filters_test {
namespace {

// Drives the box blur and the median filter through their typed dialogues and compares the memory
// image with results worked by hand. Each test feeds answer lines to a helper, which runs the
// command on the shared current and memory images and leaves its result in the fixture's status.
// Sizes accepted in one run become the defaults of the next, so the order of calls within a test
// matters.
class SmoothingFilters : public GeometryRun {
 protected:
  // A 9 x 9 spike at (5, 5) inside a 7 x 7 region from (2, 2).
  IMAGE_RECORD current = image(9, 9, true, [](int32_t x, int32_t y) { return x == 5 && y == 5 ? 90.0f : 0.0f; });
  // The fill of -7 cannot come out of either filter on this data, so any element still holding it
  // was not written.
  IMAGE_RECORD memory = filled(9, 9, -7.0f, true);

  // The base set-up runs first. The region then leaves a one-element border, and equal variances
  // of 9 keep the expected blurred variance easy to work out.
  void SetUp() override {
    GeometryRun::SetUp();
    current.roi = REGION_RECORD{2, 2, 8, 8};
    current.variances.assign(current.variances.size(), 9.0f);
  }
  // The answers are the X size and then the Y size, one per line; an empty line accepts the
  // default offered.
  std::string blur(const std::string& answers) {
    return run(answers, [&] { TVO_BLUR(false, current, current_experiment, memory, memory_experiment, status); });
  }
  std::string median(const std::string& answers) {
    return run(answers,
               [&] { TVO_MEDIANFILTER(false, current, current_experiment, memory, memory_experiment, status); });
  }
};

TEST_F(SmoothingFilters, BoxBlurOfASpikeInTheMiddleAndAtACorner) {
  std::string out = blur("3\n3\n");
  EXPECT_TRUE(has(out, "X BLUR SIZE (Range: 1 to 7) [2]:")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  // Every 3 x 3 window that reaches the spike averages 90 over nine elements, giving 10.
  for (int32_t y = 4; y <= 6; ++y)
    for (int32_t x = 4; x <= 6; ++x) EXPECT_FLOAT_EQ(at(memory, x, y), 10.0f) << x << "," << y;
  EXPECT_EQ(at(memory, 7, 5), 0.0f);
  EXPECT_EQ(at(memory, 1, 1), -7.0f);  // outside the region: kept
  // The variance of a mean of nine is the sum over the square of the count: 9 * 9 / 81 = 1.
  EXPECT_FLOAT_EQ(memory.variances[memory.index(5, 5)], 1.0f);
  EXPECT_TRUE(memory.variances_exist);
  EXPECT_EQ(memory.roi.x_start, 2);
  EXPECT_EQ(memory.roi.x_end, 8);
  EXPECT_TRUE(memory.defined);
  EXPECT_EQ(memory_experiment, current_experiment);
  int32_t stored = 0;
  int code = 2;
  IO_INQ_IKEYVALUE("SMOOTH_X_SIZE", stored, code, status);
  EXPECT_EQ(stored, 3);

  // The spike at the region's corner (2, 2).
  current.data.assign(current.data.size(), 0.0f);
  current.data[current.index(2, 2)] = 36.0f;
  // Empty answers reuse the stored 3 x 3, not the first default of 2.
  blur("\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // The window is cut at the region's edge and divided by the elements left: 36 / 4 at the corner,
  // 36 / 6 beside it, 36 / 9 one step inside.
  EXPECT_FLOAT_EQ(at(memory, 2, 2), 9.0f);
  EXPECT_FLOAT_EQ(at(memory, 3, 2), 6.0f);
  EXPECT_FLOAT_EQ(at(memory, 2, 3), 6.0f);
  EXPECT_FLOAT_EQ(at(memory, 3, 3), 4.0f);
}

TEST_F(SmoothingFilters, OneByOneCopiesAndTheDatabaseSeedsTheDefaults) {
  int code = 0;
  IO_SET_IKEYVALUE("SMOOTH_X_SIZE", 1, code, status);
  IO_SET_IKEYVALUE("SMOOTH_Y_SIZE", 1, code, status);
  std::string out = blur("\n\n");
  EXPECT_TRUE(has(out, "[1]")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(at(memory, 5, 5), 90.0f);
  EXPECT_EQ(at(memory, 4, 5), 0.0f);
  out = median("1\n1\n");
  EXPECT_EQ(at(memory, 5, 5), 90.0f);
}

TEST_F(SmoothingFilters, MedianRemovesTheSpikeAndKeepsTheVariances) {
  // A second outlier puts two in the window round (4, 4), still too few among nine to move the
  // median from 0.
  current.data[current.index(3, 3)] = 4.0f;
  std::string out = median("\n\n");
  EXPECT_TRUE(has(out, "MEDIAN FILTER X-SIZE (Range: 1 to 7) [3]:")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t y = 2; y <= 8; ++y)
    for (int32_t x = 2; x <= 8; ++x) EXPECT_EQ(at(memory, x, y), 0.0f) << x << "," << y;
  // Unlike the blur, which gives 1 here, the median passes the variance through unchanged.
  EXPECT_EQ(memory.variances[memory.index(5, 5)], 9.0f);
  EXPECT_TRUE(memory.variances_exist);
  EXPECT_EQ(at(memory, 9, 9), -7.0f);
  int32_t stored = 0;
  int code = 2;
  IO_INQ_IKEYVALUE("MED_FILTER_Y_SIZE", stored, code, status);
  EXPECT_EQ(stored, 3);

  // A 2 x 1 window: the mean of an element and its right neighbour, the last
  // column of the region alone.
  current.data[current.index(8, 5)] = 5.0f;
  median("2\n1\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // With an even count the two middle values are averaged: 0 and 90 give 45.
  EXPECT_FLOAT_EQ(at(memory, 4, 5), 45.0f);
  EXPECT_FLOAT_EQ(at(memory, 5, 5), 45.0f);
  EXPECT_FLOAT_EQ(at(memory, 8, 5), 5.0f);
}

TEST_F(SmoothingFilters, EndOfInputAndBadRecordsLeaveTheMemoryAlone) {
  const IMAGE_RECORD before = memory;
  memory_experiment.wavelength = 7.0f;
  // Input ends after the X size, before the Y size is answered.
  blur("3\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  median("");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(memory.data, before.data);
  EXPECT_EQ(memory_experiment.wavelength, 7.0f);
  IO_STATUS_RESET(status);
  int32_t stored = 0;
  int code = 0;
  IO_INQ_IKEYVALUE("SMOOTH_X_SIZE", stored, code, status);
  // The X size already typed must not have been stored by the abandoned dialogue.
  EXPECT_EQ(code, 2);

  // A 4 x 4 memory cannot hold a region ending at (8, 8); the command refuses before it prompts
  // for a size.
  IMAGE_RECORD small = filled(4, 4, 0.0f);
  std::string out = run("3\n3\n", [&] {
    TVO_BLUR(false, current, current_experiment, small, memory_experiment, status);
  });
  EXPECT_EQ(status, TVO_BASE + 5);
  EXPECT_FALSE(has(out, "BLUR SIZE")) << out;
  IO_STATUS_RESET(status);
  // Row 10 lies beyond the nine rows of the image, which gives a different error status.
  current.roi.y_end = 10;
  median("3\n3\n");
  EXPECT_EQ(status, TVO_BASE + 6);
}

}  // namespace
}  // namespace talvo::test::smoothing_filters_test
