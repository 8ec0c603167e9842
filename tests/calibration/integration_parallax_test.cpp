// The parallax table: zero where the correction does not apply, never
// positive, growing with the angle, zero for a layer that absorbs nothing.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/integration/integration_parallax.h"
#include "integration_fixture.h"
#include "support/capture.h"

namespace talvo::test::integration_parallax_test {
namespace {

class Parallax : public FreshRun {};

EXPERIMENT_RECORD layer(float depth, float attenuation) {
  EXPERIMENT_RECORD e = geometry(0.1f, 0.0f, 0.0f);
  e.detection_depth = depth;
  e.detection_attenuation = attenuation;
  return e;
}

TEST_F(Parallax, EntriesAreNeverPositiveAndZeroAtZeroAndFromEightySixDegrees) {
  PARALLAX_TABLE table;
  table.fill(9.0f);
  TVO_CAL_PARALLAX(layer(1.0e-4f, 0.5f), table, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(table[0], 0.0f);
  for (int k = 86; k <= 90; ++k) EXPECT_EQ(table[k], 0.0f) << k;
  for (int k = 91; k <= 95; ++k) EXPECT_EQ(table[k], 9.0f) << k;  // never written
  for (int k = 1; k <= 85; ++k) {
    EXPECT_LT(table[k], 0.0f) << k;
    if (k > 1) {
      EXPECT_LT(table[k], table[k - 1]) << k;  // the shift grows with the angle
    }
  }
  // At 30 degrees with a weak absorber the mean depth is close to half the
  // path: shift ~ -atan(sin 30 * t / (2 cos 30) / D), a little less.
  const double half_path = 1.0e-4 / std::cos(30.0 * 3.14159265358979 / 180.0) / 2.0;
  const double weak = std::atan2(0.5 * half_path, 0.1);
  TVO_CAL_PARALLAX(layer(1.0e-4f, 0.99f), table, status);
  EXPECT_NEAR(table[30], -weak, weak * 0.01);
}

TEST_F(Parallax, ALayerThatAbsorbsNothingGivesNoCorrection) {
  PARALLAX_TABLE table{};
  TVO_CAL_PARALLAX(layer(1.0e-4f, 1.0f), table, status);
  ASSERT_EQ(status, STATUS_GOOD);
  for (int k = 0; k <= 95; ++k) EXPECT_EQ(table[k], 0.0f) << k;
}

TEST_F(Parallax, ALayerWithoutAnAbsorptionLawGivesNoCorrectionAndAWarning) {
  const struct {
    float depth;
    float attenuation;
  } cases[] = {{0.0f, 0.5f}, {-1.0e-4f, 0.5f}, {1.0e-4f, 0.0f}, {1.0e-4f, 1.5f}, {NAN, 0.5f}, {1.0e-4f, INFINITY}};
  for (const auto& c : cases) {
    PARALLAX_TABLE table;
    table.fill(-1.0f);
    std::string text;
    {
      ConsoleCapture out;
      TVO_CAL_PARALLAX(layer(c.depth, c.attenuation), table, status);
      text = out.text();
    }
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(text, "WARNING: The detection depth or attenuation is out of range: no parallax correction\n");
    for (int k = 0; k <= 90; ++k) EXPECT_EQ(table[k], 0.0f) << k;
  }
}

// With the correction on, a 2-theta scan moves a ring towards smaller angles
// by the table's entry at its angle, in both re-binnings.
TEST_F(Parallax, RebinningMovesPositionsByTheTableEntry) {
  EXPERIMENT_RECORD e = geometry(0.1f, -299.5f, 0.5f);  // one pixel at 0.03 m, 16.7 degrees
  e.detection_depth = 1.0e-3f;
  e.detection_attenuation = 0.1f;
  PARALLAX_TABLE table{};
  TVO_CAL_PARALLAX(e, table, status);
  const IMAGE_RECORD image = filled_image(1, 1, 1.0f);
  const float w = 1.0e-4f;
  for (auto kind : {rebinning::direct, rebinning::lut}) {
    double without = 0.0;
    for (bool parallax : {false, true}) {
      IMAGE_RECORD memory = output_record(3000, 1);
      std::vector<float> weights(3000);
      EXPERIMENT_RECORD me;
      me.x_pixel_size = w;
      float start = 0.0f;
      int32_t s = STATUS_GOOD;
      auto call = kind == rebinning::direct ? TVO_CAL2_CAKE : TVO_CAL_LUT_CAKE;
      {
        ConsoleCapture quiet;
        call(image, true, SCAN_2THETA, 20.0f, e, 0.0f, 360.0f, 0.0f, 0.0528f, 3000, 1, 0, parallax, 3000, 1, start,
             weights, memory, me, s);
      }
      ASSERT_EQ(s, STATUS_GOOD);
      double moment = 0.0;
      for (int i = 0; i < 3000; ++i) moment += memory.data[i] * (i + 0.5) * me.x_pixel_size;
      if (!parallax) {
        without = moment;
      } else {
        EXPECT_NEAR(moment - without, table[17], 1e-5);
      }
    }
  }
}

}  // namespace
}  // namespace talvo::test::integration_parallax_test
