// The arc tangent of the re-binnings: correctly rounded to single precision
// over every quadrant, and the exact values of the axes and the origin.
#include <gtest/gtest.h>

#include <cmath>

#include "calibration/integration/integration_angles.h"

namespace talvo::integration_angles_test {
namespace {

TEST(RebinArcTangent, IsTheDoublePrecisionValueRoundedOnce) {
  long checked = 0;
  for (int i = -300; i <= 300; ++i) {
    for (int j = -300; j <= 300; j += 7) {
      const float y = static_cast<float>(i) * 1.37e-4f + 1.0e-7f * static_cast<float>(j);
      const float x = static_cast<float>(j) * 1.1e-4f;
      const float expected = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      ASSERT_EQ(rebin_atan2(y, x), expected) << y << " " << x;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20000);
  const struct {
    float y, x, expected;
  } axes[] = {{0.0f, 0.0f, 0.0f},          {0.0f, 1.0f, 0.0f},
              {1.0f, 0.0f, 1.5707964f},    {-1.0f, 0.0f, -1.5707964f},
              {0.0f, -1.0f, 3.1415927f},   {-0.0f, -1.0f, -3.1415927f},
              {1.0f, 1.0f, 0.78539819f},   {0.145f, 0.2f, static_cast<float>(std::atan2(double{0.145f}, double{0.2f}))}};
  for (const auto& c : axes) EXPECT_EQ(rebin_atan2(c.y, c.x), c.expected) << c.y << " " << c.x;
}

}  // namespace
}  // namespace talvo::integration_angles_test
