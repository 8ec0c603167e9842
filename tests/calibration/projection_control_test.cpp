/*
 * Checks the two steps around a projection: choosing the number and size of bins from the region's
 * corners, and completing the one-row result record. The region comes as five corners, the fifth
 * repeating the first; corner 1 to corner 2 is the scan line, corner 2 to corner 3 the width. No
 * rebinning runs here, so the second test writes the row of values itself.
 */
#include "calibration/integration/projection_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace projection_control_test {
namespace {

class ProjectionControlTest : public test::FreshRun {
 protected:
  void SetUp() override {
    test::FreshRun::SetUp();
    // One pixel subtends 1.0e-4 / 0.1 = 0.001 radians at the sample, which is what the angular and
    // q bin sizes expected below are worked out from.
    experiment.x_pixel_size = 1.0e-4f;
    experiment.y_pixel_size = 1.0e-4f;
    experiment.sample_distance = 0.1f;
    experiment.wavelength = 1.0e-10f;
  }
  EXPERIMENT_RECORD experiment;
};

TEST_F(ProjectionControlTest, ProposedBins) {
  struct Case {
    float length;  // pixels from corner 1 to corner 2
    int32_t max_bins;
    int32_t n;
  };
  // Each expected n is the smallest even number above the length, cut to max_bins: 9 gives 10, 10
  // gives 12, 1.5 gives 2, and 300 stops at 100.
  for (const Case c : {Case{9.0f, 100, 10}, Case{10.0f, 100, 12}, Case{300.0f, 100, 100}, Case{1.5f, 100, 2}}) {
    // A vertical line, and a line at 3-4-5 slope of the same length.
    const float cx[5] = {20.0f, 20.0f, 0.0f, 0.0f, 20.0f};
    const float cy[5] = {30.0f, 30.0f - c.length, 0.0f, 0.0f, 30.0f};
    const float sx[5] = {20.0f, 20.0f + 0.6f * c.length, 0.0f, 0.0f, 20.0f};
    const float sy[5] = {30.0f, 30.0f + 0.8f * c.length, 0.0f, 0.0f, 30.0f};
    // A sloped length meant to be 10 can come out just below it and give 10 bins instead of 12,
    // hence the allowance of one pair.
    const int32_t sloped = propose_projection_bins(0, 50.0f, experiment, sx, sy, c.max_bins).n;
    EXPECT_TRUE(sloped == c.n || sloped == c.n - 2) << c.length;  // rounding of the corners
    EXPECT_EQ(propose_projection_bins(0, 50.0f, experiment, cx, cy, c.max_bins).n, c.n) << c.length;
  }
  const float cx[5] = {0.0f, 9.0f, 9.0f, 0.0f, 0.0f};
  const float cy[5] = {5.0f, 5.0f, 8.0f, 8.0f, 5.0f};
  EXPECT_FLOAT_EQ(propose_projection_bins(0, 50.0f, experiment, cx, cy, 100).bin_size, 1.0e-4f);
  EXPECT_NEAR(propose_projection_bins(1, 50.0f, experiment, cx, cy, 100).bin_size, 0.0572958, 1e-6);
  // 2 pi * 0.001 / 0.1 nm = 0.0628318, so q is in inverse nanometres.
  EXPECT_NEAR(propose_projection_bins(2, 50.0f, experiment, cx, cy, 100).bin_size, 0.0628318, 1e-6);
  // Equals 50.0 shared among the 10 bins that a line of 9 pixels gets.
  EXPECT_FLOAT_EQ(propose_projection_bins(3, 50.0f, experiment, cx, cy, 100).bin_size, 5.0f);
}

TEST_F(ProjectionControlTest, CompletedRecords) {
  int32_t status = STATUS_GOOD;
  IMAGE_RECORD data;
  IMAGE_RECORD memory;
  IO_IMAGE_ALLOCATE(20, 20, false, data, status);
  IO_IMAGE_ALLOCATE(50, 3, true, memory, status);
  ASSERT_EQ(status, STATUS_GOOD);
  data.title = "Strip   ";
  for (int32_t k = 1; k <= 10; ++k) {
    memory.data[memory.index(k, 1)] = static_cast<float>(k);
    memory.variances[memory.index(k, 1)] = 1.0f;
  }
  memory.mask_defined = true;
  // A region 5 pixels wide (corner 2 to corner 3).
  const float cx[5] = {2.0f, 12.0f, 15.0f, 5.0f, 2.0f};
  const float cy[5] = {2.0f, 2.0f, 6.0f, 6.0f, 2.0f};
  EXPERIMENT_RECORD out;
  experiment.detector_gain = 3.0f;
  complete_projection(0, true, 10, cx, cy, data, experiment, memory, out, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(memory.defined);
  EXPECT_FALSE(memory.mask_defined);
  EXPECT_EQ(memory.size.x, 10);
  EXPECT_EQ(memory.size.y, 1);
  EXPECT_EQ(memory.roi.x_end, 10);
  EXPECT_EQ(memory.roi.y_end, 1);
  // Element 4 held 4 with variance 1; the width of 5 multiplies the value once (20) and the
  // variance twice (25).
  EXPECT_FLOAT_EQ(memory.data[memory.index(4, 1)], 20.0f);
  EXPECT_FLOAT_EQ(memory.variances[memory.index(4, 1)], 25.0f);
  EXPECT_EQ(memory.title, "Strip: Distance Projection");
  EXPECT_EQ(memory.x_axis_label, "Distance (mm)");
  EXPECT_EQ(memory.y_axis_label, "N.A.");
  // The projection keeps the image's geometry, pixel sizes included.
  EXPECT_EQ(out, experiment);

  complete_projection(3, false, 10, cx, cy, data, experiment, memory, out, status);
  // With the flag false the row is left as the first call made it; another multiplication would
  // give 100.
  EXPECT_FLOAT_EQ(memory.data[memory.index(4, 1)], 20.0f);
  EXPECT_EQ(memory.title, "Strip: D-Spacings Projection");
  EXPECT_EQ(memory.x_axis_label, "D-spacing (Angstroms)");
  EXPECT_EQ(out, experiment);
}

}  // namespace
}  // namespace projection_control_test
