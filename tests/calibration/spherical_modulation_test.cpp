#include "calibration/calibrant/spherical_modulation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dialogue/status.h"
#include "support/capture.h"

using namespace talvo;

namespace spherical_modulation_test {
namespace {

class SphericalModulationTest : public test::FreshRun {
 protected:
  // 9 x 9 image of 4.0 with the beam centre on pixel (5, 5); the region of
  // interest leaves out column 1.
  void SetUp() override {
    test::FreshRun::SetUp();
    int32_t status = STATUS_GOOD;
    IO_IMAGE_ALLOCATE(9, 9, false, data, status);
    ASSERT_EQ(status, STATUS_GOOD);
    data.defined = true;
    data.size = data.dim;
    data.roi = REGION_RECORD{2, 1, 9, 9};
    std::fill(data.data.begin(), data.data.end(), 4.0f);
  }
  float at(int32_t i, int32_t j) const { return data.data[data.index(i, j)]; }
  IMAGE_RECORD data;
};

TEST_F(SphericalModulationTest, MeridianAboveCentre) {
  // A meridian straight up (or straight down) zeroes the column through the
  // centre and keeps the row through it.
  for (const double meridian : {M_PI / 2.0, -M_PI / 2.0}) {
    SetUp();
    data.mask[data.index(5, 8)] = 1;
    data.mask_defined = true;
    apply_spherical_modulation(4.5f, 4.5f, meridian, data);
    for (int32_t j = 1; j <= 9; ++j) {
      // The pixel on the beam centre itself counts as azimuth 0.
      EXPECT_NEAR(at(5, j), j == 5 ? 4.0f : 0.0f, 1e-5) << j;
    }
    for (int32_t i = 2; i <= 9; ++i) {
      if (i != 5) {
        EXPECT_NEAR(at(i, 5), 4.0f, 1e-5) << i;
      }
    }
    // 45 degrees off the meridian.
    EXPECT_NEAR(at(7, 7), 4.0f * std::sqrt(0.5f), 1e-5);
    EXPECT_EQ(at(1, 5), 4.0f);  // outside the region of interest
  }
}

TEST_F(SphericalModulationTest, TwiceGivesSineSquared) {
  const double meridian = 0.3;
  apply_spherical_modulation(4.5f, 4.5f, meridian, data);
  apply_spherical_modulation(4.5f, 4.5f, meridian, data);
  const double alpha = std::atan2(8.5 - 4.5, 2.5 - 4.5);
  const double s = std::sin(alpha - meridian);
  EXPECT_NEAR(at(3, 9), 4.0 * s * s, 1e-5);
  // The pixel on the beam centre counts as azimuth 0.
  EXPECT_NEAR(at(5, 5), 4.0 * std::sin(0.3) * std::sin(0.3), 1e-5);
}

}  // namespace
}  // namespace spherical_modulation_test
