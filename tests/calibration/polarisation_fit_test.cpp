/*
 * Checks a least-squares fit of one polarisation factor to ring intensities that vary with
 * azimuth. The fixture writes synthetic rings into the shared ring store. The fit and its residual
 * function read the coordinates from there, not from arguments, so a test must fill the store
 * before calling either. Two tests call the residual function directly, with the factor and the
 * distance as its parameters; the others run the whole fit and look at its result, console text
 * and status.
 */
#include "calibration/calibrant/polarisation_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calibration/beam_centre/ring_store.h"
#include "support/capture.h"

using namespace talvo;

namespace polarisation_fit_test {
namespace {

constexpr float kDistance = 0.2f;

class PolarisationFitTest : public test::FreshRun {
 protected:
  // Ring k (radius radii[k]) of `count` coordinates whose intensities are
  // height x the polarisation factor of p at their azimuths.
  void make_ring(int32_t k, float radius, int32_t count, float height, float p) {
    CALIBRATION_RING_COMMON& s = calibration_rings();
    // The squared cosine of the scattering angle: radius 0.05 at distance 0.2 gives 0.04 / 0.0425
    // = 0.9412.
    const float c = kDistance * kDistance / (radius * radius + kDistance * kDistance);
    for (int32_t j = 1; j <= count; ++j) {
      // Azimuths sit at the middle of equal steps, so 36 coordinates start at 5 degrees and go up
      // by 10.
      const float phi = (static_cast<float>(j) - 0.5f) * 6.283185f / static_cast<float>(count);
      const std::size_t e = CALIBRATION_RING_COMMON::at(j, k);
      s.RING_AZIMUTHS[e] = phi;
      s.RING_INTENSITIES[e] = height * 0.5f * ((1.0f + c) - p * (1.0f - c) * std::cos(2.0f * phi));
    }
    // NUM_RINGS is not set here: the fit stores it from its argument, but a direct call of the
    // residual function needs it set first.
    s.NUM_COORDINATES[static_cast<std::size_t>(k - 1)] = count;
    s.RING_RADII[static_cast<std::size_t>(k - 1)] = radius;
  }
};

TEST_F(PolarisationFitTest, RecoversTheFactorAndListsEveryCoordinate) {
  make_ring(1, 0.05f, 36, 1000.0f, 0.9f);
  make_ring(2, 0.09f, 36, 400.0f, 0.9f);
  make_ring(3, 0.0f, 0, 0.0f, 0.9f);  // an empty ring adds nothing
  make_ring(4, 0.14f, 24, 250.0f, 0.9f);
  float p = 0.0f;
  test::ConsoleCapture capture;
  TVO_LSQPOLARISATION(kDistance, 50, 4, 360, p, status);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(p, 0.9f, 1e-3f);
  std::size_t listed = 0;
  for (std::size_t at = out.find("ring, azimuth, intensity = "); at != std::string::npos;
       at = out.find("ring, azimuth, intensity = ", at + 1))
    ++listed;
  // 36 + 36 + 0 + 24 coordinates.
  EXPECT_EQ(listed, 96u);
  // 500 x (1.9412 - 0.9 x 0.0588 x cos 10 degrees) = 944.52.
  EXPECT_NE(out.find("ring, azimuth, intensity =   1    5.0000        944.52"), std::string::npos) << out.substr(0, 200);
  EXPECT_EQ(calibration_rings().NUM_RINGS, 4);
}

TEST_F(PolarisationFitTest, ConstantIntensitiesGiveZeroResidualsAtZero) {
  CALIBRATION_RING_COMMON& s = calibration_rings();
  make_ring(1, 0.06f, 20, 1.0f, 0.0f);
  for (int32_t j = 1; j <= 20; ++j) s.RING_INTENSITIES[CALIBRATION_RING_COMMON::at(j, 1)] = 50.0f;
  s.NUM_RINGS = 1;
  const float params[2] = {0.0f, kDistance};
  float model[20];
  // Starts non-zero so that the check below shows the call clears it.
  int32_t stop = 3;
  TVO_LSQPOLARISATION_RESIDUALS(nullptr, false, DIM_RECORD{20, 1}, REGION_RECORD{1, 1, 20, 1}, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, 2, params, 20, 1, false, stop, model, status);
  EXPECT_EQ(stop, 0);
  for (float r : model) EXPECT_NEAR(r, 0.0f, 1e-4f);

  float p = 0.0f;
  test::ConsoleCapture capture;
  TVO_LSQPOLARISATION(kDistance, 50, 1, 360, p, status);
  capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NEAR(p, 0.0f, 1e-3f);
}

TEST_F(PolarisationFitTest, ZeroCorrectionFactorLeavesTheCoordinateOut) {
  CALIBRATION_RING_COMMON& s = calibration_rings();
  make_ring(1, 0.2f, 4, 10.0f, 0.0f);  // c = 0.5
  s.RING_AZIMUTHS[CALIBRATION_RING_COMMON::at(1, 1)] = 0.0f;
  s.NUM_RINGS = 1;
  // No factor between -1 and 1 can bring the correction to zero; with c = 0.5, p = 3 does: 1.5 - 3
  // x 0.5 = 0.
  const float params[2] = {3.0f, kDistance};  // (1 + c) = p (1 - c) at azimuth 0
  float model[4];
  int32_t stop = 0;
  TVO_LSQPOLARISATION_RESIDUALS(nullptr, false, DIM_RECORD{4, 1}, REGION_RECORD{1, 1, 4, 1}, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr, 2, params, 4, 1, false, stop, model, status);
  EXPECT_EQ(model[0], 0.0f);
  float sum = 0.0f;
  for (float r : model) {
    EXPECT_TRUE(std::isfinite(r));
    sum += r;
  }
  // The other three azimuths have cos(2 phi) near 0 and equal intensities of 7.5, so they agree
  // unless the dropped coordinate still counts.
  EXPECT_NEAR(sum, 0.0f, 1e-3f);
}

TEST_F(PolarisationFitTest, NoCoordinatesAndBadArguments) {
  struct Case {
    int32_t max_rings, n, code;
  };
  for (const Case c : {Case{50, 3, 119999}, Case{50, 0, 119999}, Case{0, 3, 110001}, Case{2, 3, 110005}}) {
    float p = 0.7f;
    int32_t s = STATUS_GOOD;
    test::ConsoleCapture capture;
    TVO_LSQPOLARISATION(kDistance, c.max_rings, c.n, 360, p, s);
    const std::string out = capture.text();
    EXPECT_EQ(s, c.code);
    EXPECT_EQ(out.find("ERROR: There are no coordinates to fit !") != std::string::npos, c.code == 119999);
    EXPECT_EQ(p, 0.7f);
    IO_STATUS_RESET(s);
  }
}

}  // namespace
}  // namespace polarisation_fit_test
