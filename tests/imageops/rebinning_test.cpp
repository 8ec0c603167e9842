// Re-binning into the memory: whole factors by block sums, real factors by
// re-sampling, the mask and axes that follow, and the dialogue's ends.
#include "geometry_fixture.h"
#include "imageops/rebinning.h"

namespace talvo::test::rebinning_test {
namespace {

class Rebin : public GeometryRun {
 protected:
  IMAGE_RECORD current = image(5, 5, true, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  IMAGE_RECORD memory = filled(5, 5, -7.0f, true);
  int32_t not_done = 0;

  std::string rebin(const std::string& answers) {
    return run(answers, [&] {
      TVO_REBIN(false, current, current_experiment, memory, memory_experiment, not_done, status);
    });
  }
};

TEST_F(Rebin, WholeFactorsSumBlocksOfTheRampFromTheMemoryStart) {
  for (std::size_t i = 0; i < current.variances.size(); ++i) current.variances[i] = 1.0f;
  // The answer 3 to the start prompt does not move the output.
  std::string out = rebin("2\n2\n3\n\n");
  EXPECT_TRUE(has(out, "X REBIN NUMBER (NUMBER INPUT TO 1 OUTPUT)")) << out;
  EXPECT_TRUE(has(out, "X START OUTPUT")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(not_done, 0);
  const REGION_RECORD expected{1, 1, 2, 2};
  EXPECT_EQ(memory.roi.x_end, expected.x_end);
  EXPECT_EQ(memory.roi.y_end, expected.y_end);
  EXPECT_EQ(memory.roi.x_start, 1);
  EXPECT_EQ(memory.size.x, 2);
  EXPECT_EQ(memory.size.y, 2);
  // Blocks counted from the region's start; the fifth row and column unused.
  EXPECT_EQ(at(memory, 1, 1), 11.0f + 12.0f + 21.0f + 22.0f);
  EXPECT_EQ(at(memory, 2, 1), 13.0f + 14.0f + 23.0f + 24.0f);
  EXPECT_EQ(at(memory, 2, 2), 33.0f + 34.0f + 43.0f + 44.0f);
  EXPECT_EQ(at(memory, 3, 1), -7.0f);  // outside the result: kept
  EXPECT_EQ(memory.variances[memory.index(1, 1)], 4.0f);
  EXPECT_TRUE(memory.variances_exist);
  EXPECT_FLOAT_EQ(memory.XAXIS[0], 1.0f);
  EXPECT_FLOAT_EQ(memory.XAXIS[1], 3.0f);
  EXPECT_FLOAT_EQ(memory_experiment.x_pixel_size, 2.0e-4f);
  EXPECT_FLOAT_EQ(memory_experiment.y_pixel_size, 4.0e-4f);
  EXPECT_TRUE(memory.defined);
  EXPECT_FALSE(memory.mask_defined);
}

TEST_F(Rebin, NearlyWholeFactorsCountAsWholeAndScaleThePixelSizes) {
  rebin("2.000004\n3\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory.roi.x_end, 2);
  EXPECT_EQ(memory.roi.y_end, 1);
  EXPECT_EQ(at(memory, 1, 1), 11.0f + 12.0f + 21.0f + 22.0f + 31.0f + 32.0f);
  EXPECT_FLOAT_EQ(memory_experiment.x_pixel_size, 1.0e-4f * 2.000004f);
}

TEST_F(Rebin, MaskedElementsAreLeftOutAndTheMaskFollowsFromTheRegionStart) {
  // Region from (2, 2): the block of output (1, 1) is (2..3, 2..3).
  current.roi = REGION_RECORD{2, 2, 5, 5};
  current.mask[current.index(3, 3)] = 1;
  current.mask_defined = true;
  rebin("2\n2\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // A partly masked block is scaled to the whole block.
  EXPECT_FLOAT_EQ(at(memory, 1, 1), (22.0f + 23.0f + 32.0f) * 4.0f / 3.0f);
  EXPECT_TRUE(memory.mask_defined);
  EXPECT_EQ(memory.mask[memory.index(1, 1)], 1);  // input (3, 3) under the centre
  EXPECT_EQ(memory.mask[memory.index(2, 1)], 0);
}

TEST_F(Rebin, FactorOneHalfSharesEachPixelInQuarters) {
  current.roi = REGION_RECORD{1, 1, 2, 2};
  IMAGE_RECORD big = filled(8, 8, -7.0f);
  std::string out = run("0.5\n0.5\n0\n0\n\n\n\n\n", [&] {
    TVO_REBIN(false, current, current_experiment, big, memory_experiment, not_done, status);
  });
  EXPECT_TRUE(has(out, "X-REFERENCE POSITION FOR SCALING")) << out;
  EXPECT_TRUE(has(out, "UPPER Y-LIMIT FOR OUTPUT")) << out;
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(not_done, 0);
  for (int32_t y = 1; y <= 2; ++y)
    for (int32_t x = 1; x <= 2; ++x) EXPECT_NEAR(at(big, x, y), 11.0f / 4.0f, 1.0e-4f) << x << "," << y;
  EXPECT_NEAR(at(big, 3, 1), 12.0f / 4.0f, 1.0e-4f);
  EXPECT_EQ(big.roi.x_start, 1);
  EXPECT_FLOAT_EQ(big.XAXIS[0], 0.5f);
  EXPECT_FLOAT_EQ(big.XAXIS[2], 2.5f);
  EXPECT_FLOAT_EQ(memory_experiment.x_pixel_size, 0.5e-4f);
}

double region_sum(const IMAGE_RECORD& r, const REGION_RECORD& g) {
  double sum = 0.0;
  for (int32_t y = g.y_start; y <= g.y_end; ++y)
    for (int32_t x = g.x_start; x <= g.x_end; ++x) sum += r.data[r.index(x, y)];
  return sum;
}

// Enlarging puts the whole region's image into the memory: the far edge is
// not dropped and the intensity is kept, in the data and the variances.
TEST_F(Rebin, EnlargementHoldsTheWholeRegion) {
  struct Case {
    int32_t size;
    REGION_RECORD roi;
    const char* answers;  // factors, reference positions, output limits
    int32_t x_end, y_end;
  };
  const Case cases[] = {
      {100, {1, 1, 100, 100}, "0.5\n0.5\n0\n0\n\n\n\n\n", 200, 200},
      {8, {1, 1, 8, 8}, "0.5\n0.5\n0\n0\n\n\n\n\n", 16, 16},
      {16, {1, 1, 8, 8}, "0.25\n0.5\n0\n0\n\n\n\n\n", 32, 16},
      {16, {3, 5, 10, 12}, "0.5\n0.4\n0\n0\n\n\n\n\n", 20, 30},
      {10, {1, 1, 10, 10}, "0.3\n1.5\n0\n0\n\n\n\n\n", 34, 7},
  };
  for (const Case& c : cases) {
    current = image(c.size, c.size, true, [](int32_t x, int32_t y) { return static_cast<float>(1 + (x * y) % 7); });
    current.variances = current.data;
    current.roi = c.roi;
    memory = filled(240, 240, -7.0f, true);
    std::string out = rebin(c.answers);
    ASSERT_EQ(status, STATUS_GOOD) << out;
    EXPECT_EQ(not_done, 0) << c.answers;
    EXPECT_EQ(memory.roi.x_end, c.x_end) << c.answers;
    EXPECT_EQ(memory.roi.y_end, c.y_end) << c.answers;
    EXPECT_EQ(memory.size.x, c.x_end);
    const double total = region_sum(current, c.roi);
    EXPECT_NEAR(region_sum(memory, memory.roi), total, 1e-5 * total) << c.answers;
    double variances = 0.0;
    for (int32_t y = 1; y <= c.y_end; ++y)
      for (int32_t x = 1; x <= c.x_end; ++x) variances += memory.variances[memory.index(x, y)];
    EXPECT_NEAR(variances, total, 1e-5 * total) << c.answers;
    EXPECT_EQ(at(memory, c.x_end + 1, 1), -7.0f);
  }
}

// An enlarged image that the memory cannot hold whole is refused, with the
// extent it needs, and nothing is stored.
TEST_F(Rebin, EnlargementBeyondTheMemoryIsRefused) {
  current = image(16, 16, false, [](int32_t x, int32_t) { return static_cast<float>(x); });
  current.roi = REGION_RECORD{1, 1, 8, 8};
  memory = filled(16, 16, -7.0f);
  std::string out = rebin("0.25\n0.25\n0\n0\n\n\n\n\n");
  EXPECT_TRUE(has(out, "roi%x_end =       32")) << out;
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(at(memory, 1, 1), -7.0f);
  // About a reference inside the region the image would start before the
  // memory's first pixel.
  IO_STATUS_RESET(status);
  out = rebin("0.5\n0.5\n4\n0\n\n\n\n\n");
  EXPECT_TRUE(has(out, "WARNING: The scaled image would start before the first pixel: nothing stored")) << out;
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(at(memory, 1, 1), -7.0f);
}

TEST_F(Rebin, EndOfInputInTheDialogueStoresNothingButKeepsTheFactor) {
  const image_array<float> before = memory.data;
  const REGION_RECORD roi_before = memory.roi;
  rebin("3\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(memory.data, before);
  EXPECT_EQ(memory.roi.x_end, roi_before.x_end);
  EXPECT_EQ(imageops_state().rebin_x_factor, 3.0f);
  // In the middle of the re-sampling limits as well.
  rebin("1.5\n1.5\n0\n");
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(not_done, 0);
  EXPECT_EQ(memory.data, before);
}

TEST_F(Rebin, BadRegionsAndShortArraysAreRefusedBeforeAnyPrompt) {
  IMAGE_RECORD small = filled(3, 3, 0.0f);
  std::string out = run("2\n2\n\n\n", [&] {
    TVO_REBIN(false, current, current_experiment, small, memory_experiment, not_done, status);
  });
  EXPECT_EQ(status, TVO_BASE + 5);
  EXPECT_NE(not_done, 0);
  EXPECT_FALSE(has(out, "REBIN NUMBER")) << out;

  IO_STATUS_RESET(status);
  current.data.resize(4);
  out = rebin("2\n2\n\n\n");
  EXPECT_EQ(status, TVO_BASE + 1);
  EXPECT_FALSE(has(out, "REBIN NUMBER")) << out;
}

}  // namespace
}  // namespace talvo::test::rebinning_test
