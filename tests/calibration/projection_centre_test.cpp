// The symmetry point of a profile, the strip input with its points typed
// (no window open), and the projection fit putting the beam centre on the
// symmetry point of a strip.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/integration/projection_centre.h"
#include "support/capture.h"
#include "support/scripted_input.h"
#include "synthetic_image.h"

namespace talvo::test::projection_centre_test {
namespace {

// A broad peak on a slope-free background, symmetric about position s of
// bins i covering i - 1 .. i.
std::vector<float> profile_about(double s, int n) {
  std::vector<float> p(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const double u = (i - 0.5) - s;
    p[static_cast<std::size_t>(i - 1)] = static_cast<float>(std::exp(-u * u / 450.0) + 0.1);
  }
  return p;
}

TEST(SymmetryFit, FindsThePointWhateverTheStartAndSurvivesAFullMask) {
  int32_t status = STATUS_GOOD;
  const std::vector<float> p = profile_about(40.0, 100);
  std::vector<uint8_t> mask(100, 0);
  float s = 0.0f;
  TVO_LSQ1DSYMMETRY(100, 1, 100, p.data(), mask.data(), s, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The peak is highest at element 40.5; the mirror comparison places
  // element k at position k, so bin i meets 2 s + 0.5 - i: s = 40.25.
  EXPECT_NEAR(s, 40.25f, 0.05f);

  // Everything masked: no comparison, a warning, the start returned.
  std::vector<uint8_t> all(100, 1);
  std::vector<std::string> lines;
  {
    ConsoleCapture out;
    TVO_LSQ1DSYMMETRY(100, 1, 100, p.data(), all.data(), s, status);
    lines = out.lines();
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(std::isfinite(s));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "WARNING: Problem fitting the symmetry centre");

  TVO_LSQ1DSYMMETRY(0, 1, 100, p.data(), mask.data(), s, status);
  EXPECT_EQ(status, TVO_BASE + 1);
}

class ProjectionInput : public ScriptedInput {
 protected:
  void SetUp() override {
    ScriptedInput::SetUp();
    image = synthetic_image(1000, 1000, [](double, double) { return 1.0; });
    for (int32_t i = 1; i <= 1000; ++i) {
      image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
      image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    }
  }
  IMAGE_RECORD image;
  EXPERIMENT_RECORD experiment;
};

TEST_F(ProjectionInput, ASymmetricLineRunsThroughTheCentreAndNoAsksAgain) {
  // The centre at (500, 500) and a click at (600, 500) give the line from
  // (400, 500) to (600, 500); the extent from y = 480 to 530. The first
  // strip is refused, the second kept.
  set_input("1\n600\n500\n2\n450\n480\n450\n530\nNO\n1\n600\n500\n2\n450\n480\n450\n530\nYES\n");
  float x[5];
  float y[5];
  std::string said;
  {
    ConsoleCapture out;
    TVO_INP_PROJECTION(true, 500.0f, 500.0f, image, experiment, x, y, status);
    said = out.text();
  }
  ASSERT_EQ(status, STATUS_GOOD) << said;
  // Corners in pixel coordinates, which are the data coordinates of an
  // image whose axis values are the pixel centres.
  const float want_x[5] = {400.0f, 600.0f, 600.0f, 400.0f, 400.0f};
  const float want_y[5] = {480.0f, 480.0f, 530.0f, 530.0f, 480.0f};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(x[i], want_x[i], 1.0e-3f) << i;
    EXPECT_NEAR(y[i], want_y[i], 1.0e-3f) << i;
  }
}

TEST_F(ProjectionInput, TheFitPutsTheCentreOnTheSymmetryPointOfTheStrip) {
  // Two peaks mirrored about x = 300.3 (pixel coordinates) in every row.
  image = synthetic_image(600, 200, [](double px, double) {
    const double u = px - 300.3;
    return std::exp(-(u - 30.0) * (u - 30.0) / 50.0) + std::exp(-(u + 30.0) * (u + 30.0) / 50.0);
  });
  for (int32_t i = 1; i <= 600; ++i) image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  for (int32_t i = 1; i <= 200; ++i) image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  experiment.x_pixel_size = experiment.y_pixel_size = 100.0e-6f;
  // The line from (200, 100) to (400, 100), drawn from right to left; the
  // extent 90 .. 110; the strip kept; the profile's mask menu left at once;
  // then the centre kept as proposed.
  set_input("2\n400\n100\n200\n100\n2\n300\n90\n300\n110\nYES\nEXIT\n\n\n");
  std::string said;
  {
    ConsoleCapture out;
    TVO_PROJECTFIT(image, experiment, status);
    said = out.text();
  }
  ASSERT_EQ(status, STATUS_GOOD) << said;
  // Within the quarter bin by which the mirror comparison's interpolation
  // (element k at position k, bin k centred on k - 0.5) moves the point.
  EXPECT_NEAR(experiment.x_beam, 300.3f, 0.3f);
  EXPECT_NEAR(experiment.y_beam, 100.0f, 0.6f);
  EXPECT_TRUE(experiment.beam_centre_defined);
}

}  // namespace
}  // namespace talvo::test::projection_centre_test
