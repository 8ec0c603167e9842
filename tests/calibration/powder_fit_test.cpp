/*
 * Tests the powder ring fits TVO_FITPOWDER and TVO_LSQPOWDER on ring points computed from a known
 * geometry, so the expected answers are the values the points were made from. The points go into
 * the shared calibration_rings() store, from which the fits take them, so rings must be stored
 * before a fit is called. Start values go in, and results come out, through the same reference
 * arguments. The later tests look at the limits: too few points for an error estimate, a ring
 * without points, and calls that must fail without touching their arguments.
 */
#include "calibration/calibrant/powder_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "calibration/beam_centre/ring_store.h"
#include "cone_points.h"
#include "support/capture.h"

using namespace talvo;

namespace powder_fit_test {
namespace {

// True cone angles of rings 1 to 3. Ring numbers start at 1 and this array at 0, so make_rings and
// fit can handle at most three rings.
const float kCones[3] = {0.12f, 0.2f, 0.31f};

class PowderFitTest : public test::FreshRun {
 protected:
  void make_rings(int32_t rings, int32_t per_ring, const test::ConeGeometry& g) {
    for (int32_t r = 1; r <= rings; ++r) test::cone_ring(r, kCones[r - 1], per_ring, g);
  }
  // Runs the fit from a start near g with the cone angles perturbed.
  void fit(const test::ConeGeometry& g, bool reject, bool beam, bool distance_free, bool tilt_free, float cones[3],
           float& d, float& xc, float& yc, float& rot, float& tilt, float& error, int32_t rings = 3) {
    // The distance gets no offset even if distance_free is set; the calls in these tests all leave
    // it fixed.
    d = static_cast<float>(g.distance);
    // Only a free parameter is displaced. A fixed one has to start at its true value, because the
    // fit cannot correct it and the cone angles would be pulled off instead.
    xc = static_cast<float>(g.x_c) + (beam ? 2e-4f : 0.0f);
    yc = static_cast<float>(g.y_c) - (beam ? 1e-4f : 0.0f);
    rot = static_cast<float>(g.rotation) + (tilt_free ? 0.05f : 0.0f);
    tilt = static_cast<float>(g.tilt) + (tilt_free ? -0.005f : 0.0f);
    for (int32_t k = 0; k < rings; ++k) cones[k] = kCones[k] + 0.004f;
    test::ConsoleCapture capture;
    TVO_FITPOWDER(false, 50, rings, reject, 3.0f, beam, distance_free, tilt_free, d, xc, yc, cones, rot, tilt, error,
                  status);
    capture.text();
  }
};

TEST_F(PowderFitTest, RecoversConeAnglesCentreAndTilt) {
  // In order: x_c, y_c, distance, rotation, tilt. The fit starts at centre (0.1005, 0.0996),
  // rotation 0.65, tilt 0.045 and cones 0.124, 0.204, 0.314.
  const test::ConeGeometry g{0.1003, 0.0997, 0.2, 0.6, 0.05};
  make_rings(3, 36, g);
  float cones[3], d, xc, yc, rot, tilt, error;
  fit(g, false, true, false, true, cones, d, xc, yc, rot, tilt, error);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(cones[k], kCones[k], 2e-6f) << k;
  EXPECT_NEAR(xc, 0.1003f, 1e-6f);
  EXPECT_NEAR(yc, 0.0997f, 1e-6f);
  EXPECT_NEAR(rot, 0.6f, 1e-3f);
  EXPECT_NEAR(tilt, 0.05f, 1e-4f);
  // A fixed parameter must come back bit for bit, hence EXPECT_EQ and no tolerance.
  EXPECT_EQ(d, 0.2f);
  EXPECT_GE(error, 0.0f);
  EXPECT_LT(error, 1e-6f);
}

TEST_F(PowderFitTest, OnlyConeAnglesVaryWithAllSwitchesOff) {
  const test::ConeGeometry g{0.1, 0.1, 0.25, 0.2, 0.03};
  make_rings(2, 24, g);
  float cones[3], d, xc, yc, rot, tilt, error;
  fit(g, false, false, false, false, cones, d, xc, yc, rot, tilt, error, 2);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(cones[0], kCones[0], 2e-6f);
  EXPECT_NEAR(cones[1], kCones[1], 2e-6f);
  EXPECT_EQ(xc, 0.1f);
  EXPECT_EQ(yc, 0.1f);
  EXPECT_EQ(d, 0.25f);
  EXPECT_EQ(rot, 0.2f);
  EXPECT_EQ(tilt, 0.03f);
}

// A rotation turned by pi with the tilt's sign reversed describes the same detector plane, so both
// answers below fit the points equally well: (-0.5, 0.04) and (2.6416, -0.04).
TEST_F(PowderFitTest, RotationIsNormalisedOnlyWithOutlierRejection) {
  const test::ConeGeometry g{0.1, 0.1, 0.2, -0.5, 0.04};
  make_rings(3, 36, g);
  float cones[3], d, xc, yc, rot, tilt, error;
  fit(g, false, true, false, true, cones, d, xc, yc, rot, tilt, error);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(rot, -0.5f, 1e-3f);
  EXPECT_NEAR(tilt, 0.04f, 1e-4f);

  // Fits the same stored points again; fit() sets the start values anew, so the first result does
  // not carry over.
  fit(g, true, true, false, true, cones, d, xc, yc, rot, tilt, error);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(rot, 3.1415925f - 0.5f, 1e-3f);
  EXPECT_NEAR(tilt, -0.04f, 1e-4f);
  EXPECT_EQ(calibration_rings().NUM_COORDINATES[0], 36);  // nothing was an outlier
}

// One cone angle, two centre coordinates, the distance, rotation and tilt make six free
// parameters. Six points leave no degree of freedom and the error is set to -1.7e38; a seventh
// leaves one and gives a real estimate.
TEST_F(PowderFitTest, RadialErrorConventions) {
  const test::ConeGeometry g{0.1, 0.1, 0.2, 0.3, 0.02};
  struct Case {
    int32_t points;
    bool estimate;
  };
  for (const Case c : {Case{6, false}, Case{7, true}}) {
    // The store outlives a pass of the loop, so the counts of the six-point case are cleared
    // before the next one.
    calibration_rings().NUM_COORDINATES.fill(0);
    test::cone_ring(1, kCones[0], c.points, g);
    // A small offset so that the sum of squares is not zero.
    calibration_rings().X_COORDINATES[0] += 3e-5f;
    float cones[1] = {kCones[0]};
    float d = 0.2f, xc = 0.1f, yc = 0.1f, rot = 0.3f, tilt = 0.02f, error = 0.0f;
    test::ConsoleCapture capture;
    TVO_LSQPOWDER(false, 50, 1, true, true, true, d, xc, yc, cones, rot, tilt, error, status);
    capture.text();
    ASSERT_EQ(status, STATUS_GOOD);
    if (c.estimate)
      EXPECT_GT(error, 0.0f);
    else
      EXPECT_EQ(error, -1.7e38f);
  }
}

TEST_F(PowderFitTest, EmptyRingsCountAsParametersButAddNoResiduals) {
  const test::ConeGeometry g{0.1, 0.1, 0.2, 0.3, 0.02};
  test::cone_ring(1, kCones[0], 20, g);
  test::cone_ring(3, kCones[2], 20, g);
  // Ring 2 has no points, so nothing can move its angle. It starts at 0.15, away from the true
  // 0.2, and must return exactly 0.15 while its neighbours converge.
  float cones[3] = {kCones[0] + 0.002f, 0.15f, kCones[2] - 0.002f};
  float d = 0.2f, xc = 0.1f, yc = 0.1f, rot = 0.3f, tilt = 0.02f, error = 0.0f;
  test::ConsoleCapture capture;
  TVO_LSQPOWDER(false, 50, 3, false, false, false, d, xc, yc, cones, rot, tilt, error, status);
  capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(cones[0], kCones[0], 2e-6f);
  EXPECT_EQ(cones[1], 0.15f);
  EXPECT_NEAR(cones[2], kCones[2], 2e-6f);
}

TEST_F(PowderFitTest, NoCoordinatesBadArgumentsAndNotANumber) {
  struct Case {
    int32_t max_rings, n, code;
  };
  // The store is still empty here, so two rings, or none, end in 119999. A max_rings of 0 gives
  // 110001, and two rings where max_rings is 1 give 110005.
  for (const Case c : {Case{50, 2, 119999}, Case{50, 0, 119999}, Case{0, 2, 110001}, Case{1, 2, 110005}}) {
    float cones[2] = {0.1f, 0.2f};
    float d = 0.2f, xc = 0.1f, yc = 0.1f, rot = 0.3f, tilt = 0.02f, error = 9.0f;
    // A local status keeps these expected failures out of the one used by the last fit below.
    int32_t s = STATUS_GOOD;
    test::ConsoleCapture capture;
    TVO_FITPOWDER(false, c.max_rings, c.n, true, 3.0f, true, true, true, d, xc, yc, cones, rot, tilt, error, s);
    const std::string out = capture.text();
    EXPECT_EQ(s, c.code);
    // Compares two truth values: the message must appear with 119999 and be absent with the other
    // codes.
    EXPECT_EQ(out.find("ERROR: There are no coordinates to fit !") != std::string::npos, c.code == 119999);
    EXPECT_EQ(d, 0.2f);
    EXPECT_EQ(cones[0], 0.1f);
    // 9.0 is a marker that shows a failed call leaves error unwritten.
    EXPECT_EQ(error, 9.0f);
    IO_STATUS_RESET(s);
  }

  const test::ConeGeometry g{0.1, 0.1, 0.2, 0.3, 0.02};
  test::cone_ring(1, kCones[0], 20, g);
  // A single NaN must make the whole fit fail, again with the arguments left as they were.
  calibration_rings().Y_COORDINATES[3] = std::numeric_limits<float>::quiet_NaN();
  float cones[1] = {kCones[0]};
  float d = 0.2f, xc = 0.1f, yc = 0.1f, rot = 0.3f, tilt = 0.02f, error = 9.0f;
  test::ConsoleCapture capture;
  TVO_FITPOWDER(false, 50, 1, true, 3.0f, true, true, true, d, xc, yc, cones, rot, tilt, error, status);
  capture.text();
  EXPECT_NE(status, STATUS_GOOD);
  EXPECT_EQ(d, 0.2f);
  EXPECT_EQ(cones[0], kCones[0]);
  EXPECT_EQ(error, 9.0f);
}

}  // namespace
}  // namespace powder_fit_test
