#include "calibration/integration/projection_rebin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace projection_rebin_test {
namespace {

class ProjectionRebinTest : public test::FreshRun {
 protected:
  void SetUp() override {
    test::FreshRun::SetUp();
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(30, 20, false, data, status);
    IO_IMAGE_ALLOCATE(100, 1, true, memory, status);
    ASSERT_EQ(status, STATUS_GOOD);
    data.defined = true;
    data.size = data.dim;
    data.roi = REGION_RECORD{1, 1, 30, 20};
    std::fill(data.data.begin(), data.data.end(), 5.0f);
    std::fill(memory.data.begin(), memory.data.end(), -7.0f);
    experiment.x_pixel_size = 1.0e-4f;
    experiment.y_pixel_size = 1.0e-4f;
    experiment.sample_distance = 0.1f;
    experiment.wavelength = 1.0e-10f;
    experiment.x_beam = 10.5f;
    experiment.y_beam = 10.5f;
  }

  // Rectangle x0 .. x1 by y0 .. y1, traversed from (x0, y0) towards +X.
  void run(int32_t scan_type, float x0, float x1, float y0, float y1, float bin, int32_t n, bool geometry = false) {
    const float cx[5] = {x0, x1, x1, x0, x0};
    const float cy[5] = {y0, y0, y1, y1, y0};
    weights.assign(static_cast<std::size_t>(n), -1.0f);
    status = STATUS_GOOD;
    TVO_CAL_GISAXS(scan_type, experiment, geometry, data, cx, cy, bin, n, memory, weights.data(), status);
  }
  float value(int32_t k) const { return memory.data[memory.index(k, 1)]; }

  IMAGE_RECORD data;
  IMAGE_RECORD memory;
  EXPERIMENT_RECORD experiment;
  std::vector<float> weights;
  int32_t status = STATUS_GOOD;
};

TEST_F(ProjectionRebinTest, PixelOnBeamCentreSharedBetweenCentralBins) {
  data.data[data.index(11, 11)] = 9.0f;
  // Only pixel (11, 11), centred on the beam centre, lies in this region.
  run(0, 11.2f, 11.8f, 10.2f, 10.8f, 1.0e-4f, 10);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t k = 1; k <= 10; ++k) {
    EXPECT_NEAR(memory.XAXIS[k - 1], -0.45 + 0.1 * (k - 1), 1e-6) << k;
    const bool centre = k == 5 || k == 6;
    EXPECT_FLOAT_EQ(weights[k - 1], centre ? 0.5f : 0.0f) << k;
    EXPECT_FLOAT_EQ(value(k), centre ? 9.0f : 0.0f) << k;
  }
  // Elements beyond N are not touched.
  EXPECT_EQ(value(11), -7.0f);
}

TEST_F(ProjectionRebinTest, RegionSelection) {
  // Rectangles whose long sides lie exactly along row centre lines still
  // take their columns from the vertical sides: 6 columns by 5 rows. A
  // rectangle beside the beam centre fills only that side of the scan.
  run(0, 11.0f, 16.0f, 8.5f, 12.5f, 1.0e-4f, 100);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 30.0, 1e-4);
  for (int32_t k = 1; k <= 100; ++k) {
    if (weights[k - 1] > 0.0f) {
      EXPECT_FLOAT_EQ(value(k), 5.0f) << k;
    }
  }
  run(0, 14.0f, 20.0f, 9.0f, 12.0f, 1.0e-4f, 100);
  for (int32_t k = 1; k <= 52; ++k) EXPECT_EQ(weights[k - 1], 0.0f) << k;
  EXPECT_GT(weights[55], 0.0f);
  // The same region traversed in the opposite sense projects onto the far side.
  const float cx[5] = {20.0f, 14.0f, 14.0f, 20.0f, 20.0f};
  const float cy[5] = {9.0f, 9.0f, 12.0f, 12.0f, 9.0f};
  TVO_CAL_GISAXS(0, experiment, false, data, cx, cy, 1.0e-4f, 100, memory, weights.data(), status);
  for (int32_t k = 49; k <= 100; ++k) EXPECT_EQ(weights[k - 1], 0.0f) << k;
  EXPECT_GT(weights[44], 0.0f);
}

TEST_F(ProjectionRebinTest, MaskInUseOnly) {
  for (int32_t j = 9; j <= 13; ++j) {
    for (int32_t i = 11; i <= 16; ++i) data.mask[data.index(i, j)] = 1;
  }
  data.mask_defined = true;
  run(0, 11.0f, 16.0f, 8.5f, 12.5f, 1.0e-4f, 100);
  for (int32_t k = 1; k <= 100; ++k) {
    EXPECT_EQ(value(k), 0.0f) << k;
    EXPECT_EQ(weights[k - 1], 0.0f) << k;
  }
  data.mask_defined = false;
  run(0, 11.0f, 16.0f, 8.5f, 12.5f, 1.0e-4f, 100);
  EXPECT_NEAR(std::accumulate(weights.begin(), weights.end(), 0.0), 30.0, 1e-4);
}

TEST_F(ProjectionRebinTest, TiltAcrossTheLineChangesNothing) {
  run(1, 12.0f, 25.0f, 9.0f, 12.0f, 0.01f, 60);
  const std::vector<float> flat(memory.data.begin(), memory.data.begin() + 60);
  const std::vector<float> flat_weights = weights;
  experiment.tilt_angle = 0.2f;
  experiment.tilt_plane_rotation = 1.5707963f;
  run(1, 12.0f, 25.0f, 9.0f, 12.0f, 0.01f, 60);
  for (int32_t k = 1; k <= 60; ++k) EXPECT_NEAR(weights[k - 1], flat_weights[k - 1], 1e-5) << k;
  // A tilt along the line moves the pixels to other bins.
  experiment.tilt_plane_rotation = 0.0f;
  run(1, 12.0f, 25.0f, 9.0f, 12.0f, 0.01f, 60);
  double moved = 0.0;
  for (int32_t k = 1; k <= 60; ++k) moved += std::abs(weights[k - 1] - flat_weights[k - 1]);
  EXPECT_GT(moved, 0.1);
  (void)flat;
}

TEST_F(ProjectionRebinTest, GeometricalCorrection) {
  // 1 cm pixels 10 cm from the sample: columns 13 .. 25 see 2-theta of
  // about 50 .. 70 degrees, all in the bin centred on 60 degrees.
  experiment.x_pixel_size = 0.01f;
  experiment.y_pixel_size = 0.01f;
  experiment.x_beam = 0.0f;
  run(1, 13.0f, 15.0f, 10.2f, 10.8f, 40.0f, 4, false);
  EXPECT_NEAR(memory.XAXIS[3], 60.0, 1e-4);
  EXPECT_NEAR(value(4), 5.0, 1e-4);
  run(1, 13.0f, 15.0f, 10.2f, 10.8f, 40.0f, 4, true);
  EXPECT_NEAR(value(4), 40.0, 1e-3);
  EXPECT_NEAR(memory.variances[memory.index(4, 1)], 5.0 * 64.0, 1e-2);
  // d-spacing scans are never corrected; a q bin beyond the geometric
  // limit keeps its value.
  run(3, 13.0f, 15.0f, 10.2f, 10.8f, 1.0f, 10, true);
  for (int32_t k = 1; k <= 10; ++k) {
    if (weights[k - 1] > 0.0f) {
      EXPECT_NEAR(value(k), 5.0, 1e-4) << k;
    }
  }
  run(2, 13.0f, 15.0f, 10.2f, 10.8f, 100.0f, 4, true);
  EXPECT_NEAR(memory.XAXIS[3], 150.0, 1e-3);
  EXPECT_TRUE(std::isfinite(value(4)));
}

TEST_F(ProjectionRebinTest, DSpacingNearBeamCentreStaysInScan) {
  // d-spacings grow without bound towards the beam centre; those pixels
  // select only the top bin instead of running off the scan.
  run(3, 9.0f, 14.0f, 10.2f, 10.8f, 0.5f, 40);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int32_t k = 1; k <= 40; ++k) EXPECT_TRUE(std::isfinite(value(k))) << k;
  EXPECT_GT(weights[39], 0.0f);
}

TEST_F(ProjectionRebinTest, BadRecordWritesNothing) {
  data.roi.x_end = 31;
  run(0, 11.0f, 16.0f, 8.5f, 12.5f, 1.0e-4f, 10);
  EXPECT_EQ(status, 20005);
  EXPECT_EQ(value(1), -7.0f);
  EXPECT_EQ(weights[0], -1.0f);
}

}  // namespace
}  // namespace projection_rebin_test
