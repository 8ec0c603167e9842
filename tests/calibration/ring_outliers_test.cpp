/*
 * Checks the rejection of ring coordinates that lie too far outside the fitted cone. The
 * coordinates are not passed as arguments: each test writes them into the shared ring store, the
 * call edits that store in place, and the test reads the counts and the compacted entries back.
 * The limit is the radial error estimate times a factor, and only an outward deviation counts
 * against a coordinate.
 */
#include "calibration/beam_centre/ring_outliers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/beam_centre/ring_store.h"
#include "support/capture.h"

using namespace talvo;

namespace ring_outliers_test {
namespace {

constexpr float kDistance = 0.2f;
constexpr float kCone = 0.2f;  // full opening angle 2 theta

class RingOutliersTest : public test::FreshRun {
 protected:
  // Ring r: six coordinates on the untilted ring about (0.1, 0.1), the
  // third pushed out and the fifth pulled in by the given offset.
  void fill_ring(int32_t r, float offset) {
    CALIBRATION_RING_COMMON& s = calibration_rings();
    // 0.2 * tan(0.2) is about 0.0405 m, the radius at which an untilted detector cuts the cone.
    const float radius = kDistance * std::tan(kCone);
    for (int32_t i = 1; i <= 6; ++i) {
      float rr = radius;
      if (i == 3) rr += offset;
      if (i == 5) rr -= offset;
      const float a = 0.5f * static_cast<float>(i);
      const std::size_t e = CALIBRATION_RING_COMMON::at(i, r);
      s.X_COORDINATES[e] = 0.1f + rr * std::cos(a);
      s.Y_COORDINATES[e] = 0.1f + rr * std::sin(a);
      s.RING_INTENSITIES[e] = 10.0f * static_cast<float>(i);
      s.RING_AZIMUTHS[e] = a;
    }
    // Counts are indexed from 0 by ring, while at() takes coordinate and ring numbers from 1.
    s.NUM_COORDINATES[static_cast<std::size_t>(r - 1)] = 6;
  }
};

TEST_F(RingOutliersTest, DropsOnlyCoordinatesOutsideTheConeAndCompacts) {
  fill_ring(1, 0.0004f);
  fill_ring(2, 0.0004f);
  const float cones[2] = {kCone, kCone};
  test::ConsoleCapture capture;
  // The limit is 3 * 0.0001 = 0.0003 m. The third coordinate, 0.0004 m outside, exceeds it; the
  // fifth, 0.0004 m inside, stays.
  TVO_RINGOUTLIERS(true, 50, 2, kDistance, 0.1f, 0.1f, cones, 0.3f, 0.0f, 0.0001f, 3.0f, status);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  const CALIBRATION_RING_COMMON& s = calibration_rings();
  for (int32_t r = 1; r <= 2; ++r) {
    ASSERT_EQ(s.NUM_COORDINATES[static_cast<std::size_t>(r - 1)], 5);
    const float expected[5] = {10, 20, 40, 50, 60};  // the third has gone, the order stays
    for (int32_t i = 1; i <= 5; ++i) {
      EXPECT_EQ(s.RING_INTENSITIES[CALIBRATION_RING_COMMON::at(i, r)], expected[i - 1]);
      // Intensity 10 * i and azimuth 0.5 * i belong to the same coordinate, so dividing by 20
      // shows that the arrays were compacted in step.
      EXPECT_NEAR(s.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(i, r)], expected[i - 1] / 20.0f, 1e-6f);
    }
  }
  EXPECT_NE(out.find("INFO: Number of rejected coordinates =     2"), std::string::npos);
}

TEST_F(RingOutliersTest, NoRadialErrorEstimateRejectsNothing) {
  const float cones[1] = {kCone};
  for (float sigma : {0.0f, -1.7e38f, std::nanf("")}) {
    // Refilled for each sigma, so that a rejection in one turn cannot affect the next. Taken
    // literally, a sigma of 0 would give a limit of 0 and drop the third coordinate.
    fill_ring(1, 0.0004f);
    TVO_RINGOUTLIERS(false, 50, 1, kDistance, 0.1f, 0.1f, cones, 0.0f, 0.0f, sigma, 3.0f, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(calibration_rings().NUM_COORDINATES[0], 6) << sigma;
  }
}

TEST_F(RingOutliersTest, EmptyRingsAndBadMaximum) {
  const float cones[3] = {kCone, kCone, kCone};
  // Only the middle ring has coordinates, so the call must pass over an empty ring and still
  // handle the one after it.
  fill_ring(2, 0.0f);
  TVO_RINGOUTLIERS(false, 50, 3, kDistance, 0.1f, 0.1f, cones, 0.0f, 0.0f, 0.0001f, 3.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calibration_rings().NUM_COORDINATES[0], 0);
  EXPECT_EQ(calibration_rings().NUM_COORDINATES[1], 6);

  TVO_RINGOUTLIERS(false, 0, 3, kDistance, 0.1f, 0.1f, cones, 0.0f, 0.0f, 0.0001f, 3.0f, status);
  EXPECT_EQ(status, 110001);
}

}  // namespace
}  // namespace ring_outliers_test
