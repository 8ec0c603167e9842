#include "series/rmap/pixel_coordinates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "support/capture.h"

namespace talvo::test::pixel_coordinates_test {
namespace {

class PixelCoordinates : public FreshRun {
 protected:
  void SetUp() override {
    FreshRun::SetUp();
    e.wavelength = 1.0e-10f;
    e.sample_distance = 0.1f;
    e.x_pixel_size = e.y_pixel_size = 1.0e-4f;
    e.x_beam = 500.0f;
    e.y_beam = 400.0f;
  }
  std::vector<float> vector_at(float x, float y) {
    std::vector<float> q(3);
    TVO_RMAP_CAL_CARTESIAN(0, x, y, e, q.data(), status);
    return q;
  }
  EXPERIMENT_RECORD e;
};

TEST_F(PixelCoordinates, GeometryCases) {
  // The beam centre scatters nowhere.
  for (float v : vector_at(500.0f, 400.0f)) EXPECT_NEAR(v, 0.0f, 1e-7f);
  // One distance across the arm's plane: 45 degrees.
  const float k = 1.0f;  // 1 / lambda in inverse Angstroms
  auto q = vector_at(1500.0f, 400.0f);
  EXPECT_NEAR(q[0], 0.70710678f * k, 1e-5f);
  EXPECT_NEAR(q[1], -0.29289322f * k, 1e-5f);
  EXPECT_NEAR(q[2], 0.0f, 1e-7f);
  // Seen from the sample the arm's angle changes sign.
  e.view_from_sample = true;
  q = vector_at(1500.0f, 400.0f);
  EXPECT_NEAR(q[0], -0.70710678f, 1e-5f);
  e.view_from_sample = false;
  // With a vertical arm the horizontal offset becomes the elevation.
  e.vertical_2theta = true;
  q = vector_at(1500.0f, 400.0f);
  EXPECT_NEAR(q[0], 0.0f, 1e-7f);
  EXPECT_NEAR(q[2], std::sin(std::numbers::pi_v<float> / 4.0f), 1e-5f);
  e.vertical_2theta = false;
  // A detector two-theta adds to the arm's angle of every pixel.
  e.two_theta = 30.0 * std::numbers::pi / 180.0;
  q = vector_at(500.0f, 400.0f);
  EXPECT_NEAR(q[0], 0.5f, 1e-5f);
  EXPECT_NEAR(q[1], std::cos(std::numbers::pi_v<float> / 6.0f) - 1.0f, 1e-5f);
}

TEST_F(PixelCoordinates, GoniometerAnglesCarryTheVectorIntoThePhiFrame) {
  const auto lab = vector_at(1500.0f, 400.0f);
  // Phi alone: the phi-frame vector is Phi^T Q, Q turned by +phi about the
  // third axis.
  e.phi_start = std::numbers::pi / 2.0;
  const auto turned = vector_at(1500.0f, 400.0f);
  EXPECT_NEAR(turned[0], -lab[1], 1e-6f);
  EXPECT_NEAR(turned[1], lab[0], 1e-6f);
  EXPECT_NEAR(turned[2], lab[2], 1e-6f);
}

TEST_F(PixelCoordinates, CoordinateListing) {
  // An identity inverse UB: the indices are the vector itself.
  e.ub_inverse = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ConsoleCapture out;
  TVO_RMAP_CAL_COORDINATE(1500.0f, 400.0f, e, status);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "x, y =   1500.0      400.00",
                             "gamma, nu =   45.000      0.0000",
                             "Cartesian coordinate =   0.7071     -0.2929       0.000",
                             "hkl =   0.7071     -0.2929       0.000",
                         }));
}

}  // namespace
}  // namespace talvo::test::pixel_coordinates_test
