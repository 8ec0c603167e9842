#include <gtest/gtest.h>

#include <string>

#include "dialogue/experiment_record.h"
#include "distortion/grid_aids.h"
#include "distortion/xrii_flat_field.h"
#include "support/scripted_input.h"
#include "distortion_fixtures.h"

namespace talvo::test::grid_aids_test {
namespace {

class GridAids : public ScriptedInput {};

float ramp(int32_t x, int32_t y) { return static_cast<float>(x + 1000 * y); }

// The example hole: P1 (100, 100), P2 (110, 100) paints columns 86 to 96
// and rows 96 to 106, each pixel gaining the pixel 10 columns to its right
// less the background.
TEST_F(GridAids, FalsePeakCopiesTheHoleMirroredThroughTheFirst) {
  IMAGE_RECORD image = make_image(200, 200, ramp);
  const IMAGE_RECORD before = image;
  set_input("1\n100\n100\n1\n110\n100\n1\n20.2\n30.7\n");
  {
    ConsoleCapture quiet;
    TVO_FALSEPEAK(image, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  const float background = ramp(21, 31);
  for (int32_t y = 95; y <= 107; ++y)
    for (int32_t x = 85; x <= 97; ++x) {
      const bool inside = x >= 86 && x <= 96 && y >= 96 && y <= 106;
      const float expected = before.data[before.index(x, y)] +
                             (inside ? before.data[before.index(x + 10, y)] - background : 0.0f);
      EXPECT_NEAR(image.data[image.index(x, y)], expected, 0.5f) << x << " " << y;
    }
}

// Near the edge only the pixels whose source lies inside the region change,
// and clicks beyond the image read no pixel outside it.
TEST_F(GridAids, FalsePeakAtTheEdgeStaysInside) {
  IMAGE_RECORD image = make_image(20, 20, ramp);
  const IMAGE_RECORD before = image;
  paint_false_peak(image, 3.0f, 10.0f, 8.0f, 10.0f, 500.0f, -40.0f);
  for (int32_t x = 1; x <= 20; ++x) EXPECT_EQ(image.data[image.index(x, 2)], before.data[before.index(x, 2)]);
  EXPECT_NE(image.data[image.index(1, 10)], before.data[before.index(1, 10)]);

  set_input("\\\\\n");
  const IMAGE_RECORD kept = image;
  TVO_FALSEPEAK(image, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.data, kept.data);
}

TEST_F(GridAids, ProfileOfTheHolesSizeAndCentre) {
  IMAGE_RECORD image = make_image(100, 100, [](int32_t x, int32_t y) {
    return (x % 20 == 10 && y % 20 == 10) ? 100.0f : 0.0f;
  });
  GRID_PEAK_TABLE t;
  t.allocate(10, 10, status);
  t.columns = 4;
  t.rows = 4;
  for (int32_t r = 1; r <= 4; ++r)
    for (int32_t c = 1; c <= 4; ++c) {
      t.x[t.at(c, r)] = 20.0f * static_cast<float>(c) - 10.5f;  // centre of pixel 20c - 10
      t.y[t.at(c, r)] = 20.0f * static_cast<float>(r) - 10.5f;
    }
  t.x[t.at(2, 2)] = GRID_MISSING;
  IMAGE_RECORD memory = blank_image(100, 100);
  set_input("\n\n");
  TVO_LEARNPROFILE(image, t, memory, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(memory.size.x, 55);
  EXPECT_EQ(memory.title, "Average Peak Profile");
  EXPECT_FLOAT_EQ(memory.XAXIS[54], 54.5f);
  EXPECT_FLOAT_EQ(memory.data[memory.index(28, 28)], 100.0f);
  EXPECT_FLOAT_EQ(memory.data[memory.index(22, 28)], 0.0f);

  // No found hole: warned, the memory left alone.
  for (float& x : t.x) x = GRID_MISSING;
  IMAGE_RECORD untouched = blank_image(100, 100);
  set_input("\n\n");
  ConsoleCapture console;
  TVO_LEARNPROFILE(image, t, untouched, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(console.text().find("WARNING: No grid peaks have been found"), std::string::npos);
  EXPECT_EQ(untouched.size.x, 100);
}

// Pixel sizes of 0 are offered as 150 microns; the current data stay as
// they are; a source on the detection sphere is an impossible geometry.
TEST_F(GridAids, XriiAsksElevenQuestionsAndChangesNothing) {
  IMAGE_RECORD image = make_image(10, 10, ramp);
  const IMAGE_RECORD before = image;
  EXPERIMENT_RECORD experiment;
  // The two absorption coefficients offer 0.0, outside their range.
  set_input("\n\n0.001\n\n\n0.001\n\n\n\n\n\n");
  ConsoleCapture console;
  TVO_XRIIFLATFIELD(experiment, image, status);
  const std::string text = console.text();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_NE(text.find("RAW PIXEL X-SIZE (MICRONS)"), std::string::npos);
  EXPECT_NE(text.find("(Range: 1.000000E-03 to 10000.00)\n [150.0000]"),
            std::string::npos)
      << text;
  EXPECT_FLOAT_EQ(experiment.x_pixel_size, 1.5e-4f);
  EXPECT_EQ(image.data, before.data);
  EXPECT_EQ(text.find("ERROR"), std::string::npos);

  ConsoleCapture geometry;
  TVO_CALABSORPTION(0.5f, 0.0005f, 0.45f, 0.05f, 1.5e-4f, 10, status);
  EXPECT_NE(geometry.text().find("ERROR: The source/detector geometry is impossible, the source cannot"),
            std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::grid_aids_test
