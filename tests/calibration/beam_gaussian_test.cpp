/*
 * Checks the two-dimensional Gaussian fit of a beam spot against synthetic images whose centre is
 * known. The first tests run the whole routine on good, edge, flat and damaged images and look at
 * the centre, the failure flag, the status and the captured console text. The last two call the
 * residual and least-squares routines directly with zero widths and a region larger than the data.
 */
#include "calibration/beam_centre/beam_gaussian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/capture.h"
#include "synthetic_image.h"

using namespace talvo;

namespace beam_gaussian_test {
namespace {

class BeamGaussianTest : public test::FreshRun {};

// A rotated elliptical Gaussian of height 1000 on a background of 10.
double spot(double x, double y, double xc, double yc, double s1, double s2, double theta) {
  const double dx = x - xc;
  const double dy = y - yc;
  // The offset is turned into the axes of the ellipse and divided by each sigma, so the contours
  // are circles in u and v. One sigma along either axis gives 10 + 1000 exp(-0.5), about 616.5.
  const double u = (std::cos(theta) * dx + std::sin(theta) * dy) / s1;
  const double v = (std::cos(theta) * dy - std::sin(theta) * dx) / s2;
  return 10.0 + 1000.0 * std::exp(-0.5 * (u * u + v * v));
}

TEST_F(BeamGaussianTest, FindsTheSpotCentreAndWritesSevenLines) {
  const IMAGE_RECORD image =
      test::synthetic_image(64, 64, [](double x, double y) { return spot(x, y, 30.3, 25.7, 2.5, 1.8, 0.3); });
  // Starts at a value that is neither success nor failure, so the 0 expected below must come from
  // the routine.
  int32_t failed = -1;
  float xc = 0, yc = 0;
  test::ConsoleCapture capture;
  // The start pixel is more than one pixel away from the true centre in both directions, so
  // handing back the start would not pass.
  TVO_BEAMGAUSSIAN(image, 29, 24, failed, xc, yc, status);
  const std::string out = capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(failed, 0);
  EXPECT_NEAR(xc, 30.3f, 0.01f);
  EXPECT_NEAR(yc, 25.7f, 0.01f);
  for (const char* line : {"INFO: X-centre = ", "      Y-centre = ", "      Gaussian peak intensity = ",
                           "      Angle of first axis = ", "      Sigma of first axis = ",
                           "      Sigma of second axis = ", "      Background average intensity = "})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  EXPECT_NE(out.find(" (degrees))"), std::string::npos);
  EXPECT_NE(out.find("INFO: Number of function calls = "), std::string::npos);
}

// The centre is 6.6 pixels from the left edge, little more than four sigma. The two sigmas are
// equal, which leaves the angle undetermined, so only the centre is checked.
TEST_F(BeamGaussianTest, SpotNearTheLeftEdgeTakesBackgroundFromTheRight) {
  const IMAGE_RECORD image =
      test::synthetic_image(60, 40, [](double x, double y) { return spot(x, y, 6.6, 20.2, 1.5, 1.5, 0.0); });
  int32_t failed = -1;
  float xc = 0, yc = 0;
  test::ConsoleCapture capture;
  TVO_BEAMGAUSSIAN(image, 7, 21, failed, xc, yc, status);
  capture.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(failed, 0);
  EXPECT_NEAR(xc, 6.6f, 0.01f);
  EXPECT_NEAR(yc, 20.2f, 0.01f);
}

TEST_F(BeamGaussianTest, FlatImageFailsWithTheErrorLineAndLeavesTheCentre) {
  const IMAGE_RECORD image = test::synthetic_image(32, 32, [](double, double) { return 5.0; });
  int32_t failed = 0;
  // Values the fit could not produce by chance; the exact comparisons below show that a failure
  // does not touch them.
  float xc = 12.5f, yc = 13.5f;
  test::ConsoleCapture capture;
  TVO_BEAMGAUSSIAN(image, 16, 16, failed, xc, yc, status);
  const std::string out = capture.text();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(xc, 12.5f);
  EXPECT_EQ(yc, 13.5f);
  EXPECT_NE(out.find("ERROR: Problem with finding initial parameters for the Gaussian fit"), std::string::npos);
}

TEST_F(BeamGaussianTest, NotANumberInTheDataIsNeverAFiniteSuccess) {
  IMAGE_RECORD image =
      test::synthetic_image(64, 64, [](double x, double y) { return spot(x, y, 30.3, 25.7, 2.5, 1.8, 0.3); });
  // The bad value lies about three pixels from the centre, within the spot itself.
  image.data[image.index(33, 27)] = std::nanf("");
  int32_t failed = 0;
  float xc = 1.0f, yc = 2.0f;
  test::ConsoleCapture capture;
  TVO_BEAMGAUSSIAN(image, 29, 24, failed, xc, yc, status);
  capture.text();
  // Here the failure arrives through the status, unlike the flat image, where the status stays
  // good and only the flag is set.
  EXPECT_EQ(status, 21014) << failed << " " << xc << " " << yc;
}

TEST_F(BeamGaussianTest, ZeroWidthsStillGiveFiniteModelValues) {
  const float p[7] = {2.0f, 2.0f, 100.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  const DIM_RECORD dim{4, 4};
  const REGION_RECORD region{1, 1, 4, 4};
  // Left uninitialised, so the finite check relies on the call writing all 16 values, from the
  // parameters alone as no data array is passed.
  float model[16];
  int32_t stop = 5;
  TVO_LSQGAUSSIAN_RESIDUALS(nullptr, false, dim, region, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 7, p,
                            4, 4, false, stop, model, status);
  EXPECT_EQ(stop, 0);
  for (float v : model) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(BeamGaussianTest, BadRegionGivesTheCheckCode) {
  const float data[4] = {0, 0, 0, 0};
  float xc = 0, yc = 0, h = 1, s1 = 1, s2 = 1, a = 0, b = 0, ms = 0;
  int32_t end_code = 0;
  // The region ends at column 3 of an image two columns wide.
  TVO_LSQGAUSSIAN(DIM_RECORD{2, 2}, REGION_RECORD{1, 1, 3, 2}, data, xc, yc, h, s1, s2, a, b, end_code, ms, status);
  // Any code strictly between the two bounds passes, so the test does not depend on which check
  // reports the region.
  EXPECT_GT(status, 110000);
  EXPECT_LT(status, 110100);
}

}  // namespace
}  // namespace beam_gaussian_test
