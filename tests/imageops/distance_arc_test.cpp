// The distance between two clicked points and the arc slice through three,
// with the clicks typed as coordinates (no window is open).
#include <gtest/gtest.h>

#include "geometry_fixture.h"
#include "imageops/kit/distance_arc.h"

namespace talvo::test::distance_arc_test {
namespace {

using DistanceArc = GeometryRun;

TEST_F(DistanceArc, DistanceInPixelsAndMillimetres) {
  const IMAGE_RECORD image = filled(20, 20, 1.0f);
  current_experiment.x_pixel_size = current_experiment.y_pixel_size = 1.0e-4f;
  // The points are 3 apart in x and 4 in y, so 5 pixels, and 5 * 1.0e-4 m is 0.5 mm.
  std::string out = run("2\n1.5\n2.5\n4.5\n6.5\n", [&] { TVO_DISTANCE(image, current_experiment, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(out, "INFO: Distance between coordinates =      5.00 pixels")) << out;
  EXPECT_TRUE(has(out, "INFO: Distance between coordinates =  0.5000000     millimetres")) << out;
  // A cancel is no failure.
  run("\\\\\n", [&] { TVO_DISTANCE(image, current_experiment, status); });
  EXPECT_EQ(status, STATUS_GOOD);
  // Both forms fill 14 characters: a fixed number is padded with four blanks where the exponent
  // would stand.
  EXPECT_EQ(distance_millimetres_text(0.0f), "  0.000000    ");
  EXPECT_EQ(distance_millimetres_text(2.0e8f), " 0.2000000E+09");
}

TEST_F(DistanceArc, HalfCircleOfRadiusHundred) {
  struct Case {
    int32_t memory_width;
    int32_t points;
  };
  // The points (50, 150), (150, 250) and (250, 150) lie on a circle about (150, 150). Half of it
  // is 314.16 pixels long, which gives 315 points when the memory is 400 wide; a width of 200 caps
  // the slice at 200.
  for (const Case c : {Case{400, 315}, Case{200, 200}}) {
    IMAGE_RECORD image = filled(300, 300, 3.0f, true);
    image.title = "Ten chars.";
    IMAGE_RECORD memory = filled(c.memory_width, 2, -1.0f, true);
    // Cleared beforehand, so that finding it set afterwards shows the command did it.
    memory.defined = false;
    const std::string out = run("3\n50\n150\n150\n250\n250\n150\n", [&] {
      TVO_ARCSLICE(image, current_experiment, memory, memory_experiment, status);
    });
    EXPECT_EQ(status, STATUS_GOOD) << out;
    EXPECT_TRUE(has(out, "INFO: The \"Arc-Slice\" is stored in the memory")) << out;
    EXPECT_TRUE(memory.defined);
    EXPECT_EQ(memory.size.x, c.points);
    EXPECT_EQ(memory.roi.x_end, c.points);
    EXPECT_EQ(memory.title, "Arc Slice: Ten chars.");
    EXPECT_EQ(memory.x_axis_label, "Pixels");
    // The image is constant, so interpolation anywhere along the arc must return 3.
    EXPECT_EQ(at(memory, 1, 1), 3.0f);
    // Axis positions are pixel centres, so the first is 0.5.
    EXPECT_EQ(memory.XAXIS[0], 0.5f);
    EXPECT_EQ(memory_experiment, current_experiment);
  }
}

TEST_F(DistanceArc, PointsOnALineAreRefused) {
  const IMAGE_RECORD image = filled(50, 50, 3.0f);
  IMAGE_RECORD memory = filled(50, 2, -1.0f);
  memory.defined = false;
  // All three points lie on the line x = y, where no circle has a finite centre. The command only
  // warns: the status stays good, and the memory keeps its fill of -1 and remains undefined.
  const std::string out = run("3\n10\n10\n20\n20\n30\n30\n", [&] {
    TVO_ARCSLICE(image, current_experiment, memory, memory_experiment, status);
  });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has(out, "WARNING: Arc centre cannot be calculated")) << out;
  EXPECT_FALSE(memory.defined);
  EXPECT_EQ(at(memory, 1, 1), -1.0f);
}

}  // namespace
}  // namespace talvo::test::distance_arc_test
