/*
 * Runs TVO_DECAY on small synthetic images with typed answers and checks how rows are scaled for
 * the signal lost before read-out. The highest row of the region is read first and is the
 * reference with factor 1, so row 1 gets the largest factor. Expected factors come from direct
 * calls of TVO_DECAY_FRACTION. A one-row region, a refused decay law and an escape must all leave
 * the data as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "distortion/decay_correction.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::decay_correction_test {
namespace {

class DecayCorrection : public ScriptedInput {
 protected:
  // The answers are queued before the call, one line per question, an empty line taking the
  // default. The image is changed in place and the outcome stays in the fixture's status.
  std::string decay(IMAGE_RECORD& image, const std::string& answers) {
    set_input(answers);
    ConsoleCapture console;
    TVO_DECAY(image, status);
    return console.text();
  }
};

// The defaults (simple mode, 176 micron lines) on 1000 rows: the row read
// first keeps its value, the factors grow towards row 1.
TEST_F(DecayCorrection, DefaultsScaleRowsTowardsTheFirstRead) {
  IMAGE_RECORD image = make_image(3, 1000, [](int32_t, int32_t) { return 100.0f; });
  const std::string text = decay(image, "\n\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("INFO: Maximum correction factor =   1.0513"), std::string::npos) << text;
  EXPECT_EQ(image.data[image.index(2, 1000)], 100.0f);
  EXPECT_GT(image.data[image.index(2, 1)], image.data[image.index(2, 500)]);
  EXPECT_GT(image.data[image.index(2, 500)], 100.0f);
  // The factor of row y is the ratio of the mean fractions.
  const double tau = 0.1;
  // Row 1000 is read at 60 + 36 = 96.0 and row 1 at 96 + 999 * 0.1 = 195.9, which gives row 1 its
  // factor of about 1.0513.
  auto fraction = [&](int32_t y) {
    return TVO_DECAY_FRACTION(0.134264, 179.411, 6631.4, 60.0 + 36.0 + (1000 - y) * tau, 10.0);
  };
  EXPECT_NEAR(image.data[image.index(1, 1)], 100.0 * fraction(1000) / fraction(1), 1.0e-3);
}

TEST_F(DecayCorrection, VariancesTakeTheSquareOfTheFactor) {
  IMAGE_RECORD image = make_image(2, 50, [](int32_t, int32_t) { return 10.0f; });
  image.variances_exist = true;
  image.variances.assign(image.data.size(), 4.0f);
  decay(image, "NO\nYES\n10\n60\n");
  ASSERT_EQ(status, STATUS_GOOD);
  // The data were 10 throughout, so this quotient is the factor itself. A factor of 1.01 would
  // take the variance from 4 to 4.0804, not to 4.04.
  const float factor = image.data[image.index(1, 1)] / 10.0f;
  EXPECT_GT(factor, 1.0f);
  EXPECT_NEAR(image.variances[image.index(1, 1)], 4.0f * factor * factor, 1.0e-4f);
  EXPECT_EQ(image.variances[image.index(1, 50)], 4.0f);
}

TEST_F(DecayCorrection, SingleRowRegionChangesNothing) {
  IMAGE_RECORD image = make_image(4, 4, [](int32_t x, int32_t y) { return static_cast<float>(x + 10 * y); });
  // Row 2 alone is both the first and the last read, so nothing is scaled, and the message reports
  // 0.00000 instead of 1.
  image.roi = REGION_RECORD{1, 2, 4, 2};
  const std::string text = decay(image, "\n\n\n\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("INFO: Maximum correction factor =   0.00000"), std::string::npos);
  EXPECT_EQ(image.data[image.index(3, 2)], 23.0f);
}

// Zero exposure takes the fraction at the read-out time; zero time
// constants under full control decay everything, which is refused.
TEST_F(DecayCorrection, ZeroExposureAndZeroTimeConstants) {
  EXPECT_NEAR(TVO_DECAY_FRACTION(0.5, 100.0, 1000.0, 50.0, 0.0),
              0.5 * std::exp(-0.5) + 0.5 * std::exp(-0.05), 1.0e-12);
  IMAGE_RECORD image = make_image(2, 5, [](int32_t, int32_t) { return 7.0f; });
  const std::string text = decay(image, "YES\n0.5\n0\n0\n36\n120\n1482\n10\n60\n");
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("WARNING: The decay law leaves no signal"), std::string::npos);
  EXPECT_EQ(image.data[image.index(1, 1)], 7.0f);
}

TEST_F(DecayCorrection, EscapeLeavesTheDataUnchanged) {
  IMAGE_RECORD image = make_image(2, 5, [](int32_t, int32_t) { return 7.0f; });
  // The escape, two backslashes, replaces the third answer, so no row may be scaled before the
  // questions are complete.
  decay(image, "NO\nYES\n\\\\\n");
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(image.data[image.index(1, 1)], 7.0f);
}

}  // namespace
}  // namespace talvo::test::decay_correction_test
