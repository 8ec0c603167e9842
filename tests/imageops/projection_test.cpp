// The projection of a typed strip into the memory, as the display menu's
// PROJECTION runs it without a window.
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/status.h"
#include "image_record_fixture.h"
#include "imageops/kit/projection.h"

namespace talvo::test::projection_test {
namespace {

class Projection : public ImageOps {
 protected:
  void SetUp() override {
    ImageOps::SetUp();
    current = make_image(120, 20);
    for (float& v : current.data) v = 5.0f;
    current.title = "Flat  ";
    current.z_axis_label = "Counts";
    current_experiment.x_pixel_size = current_experiment.y_pixel_size = 100.0e-6f;
    current_experiment.wavelength = 1.5e-10f;
  }
  IMAGE_RECORD current;
  EXPERIMENT_RECORD current_experiment;
  EXPERIMENT_RECORD memory_experiment;
};

// The line from (10, 10) to (110, 10), the extent from y = 5 to 15, kept.
const std::string kStrip = "2\n10\n10\n110\n10\n2\n60\n5\n60\n15\nYES\n";

TEST_F(Projection, ALineOfAHundredPixelsGivesAHundredAndOneBins) {
  IMAGE_RECORD memory = make_image(200, 4, true);
  memory.mask_defined = true;
  const std::string out = run(kStrip, [&](int32_t& s) {
    TVO_PROJECTION(current, current_experiment, memory, memory_experiment, s);
  });
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_TRUE(has_line(out, "INFO: The \"Projection\" is stored in the memory")) << out;
  EXPECT_EQ(memory.size.x, 101);
  EXPECT_EQ(memory.size.y, 1);
  EXPECT_EQ(memory.roi.x_start, 1);
  EXPECT_EQ(memory.roi.x_end, 101);
  EXPECT_EQ(memory.roi.y_end, 1);
  // A flat image projects to the same value in every bin that receives
  // pixels; the bins' centres run at half steps.
  for (int32_t k = 2; k <= 100; ++k) EXPECT_NEAR(memory.data[static_cast<std::size_t>(k - 1)], 5.0f, 1e-4f) << k;
  EXPECT_FLOAT_EQ(memory.XAXIS[0], 0.5f);
  EXPECT_FLOAT_EQ(memory.XAXIS[100], 100.5f);
  EXPECT_EQ(memory.title, "1-D Projection: Flat");
  EXPECT_EQ(memory.x_axis_label, "Pixels");
  EXPECT_EQ(memory.z_axis_label, "Counts");
  EXPECT_FALSE(memory.mask_defined);
  EXPECT_TRUE(memory.defined);
  EXPECT_EQ(memory_experiment.wavelength, current_experiment.wavelength);
}

TEST_F(Projection, AProjectionLongerThanTheMemoryIsCutWithAWarning) {
  IMAGE_RECORD memory = make_image(50, 2);
  const std::string out = run(kStrip, [&](int32_t& s) {
    TVO_PROJECTION(current, current_experiment, memory, memory_experiment, s);
  });
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(memory.size.x, 50);
  EXPECT_TRUE(has_line(out, "WARNING: There is not enough room for the whole of the required")) << out;
}

TEST_F(Projection, EscapeIsPassedOnWithTheMemoryUnchanged) {
  IMAGE_RECORD memory = make_image(200, 4);
  memory.title = "Kept";
  const IMAGE_RECORD before = memory;
  run("\\\\\n", [&](int32_t& s) { TVO_PROJECTION(current, current_experiment, memory, memory_experiment, s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(memory.data, before.data);
  EXPECT_EQ(memory.title, "Kept");
  EXPECT_EQ(memory.size.x, before.size.x);
}

TEST_F(Projection, FewerPointsThanAStepNeedsAbandonTheStripAsAnEscape) {
  // A typed count short of the two points (as CANCEL gives) leaves the
  // missing points undefined: the strip is abandoned, never built from
  // stale points, even when a whole strip follows in the input.
  const char* const shorts[] = {
      "0\n",                              // no end of the line
      "1\n10\n10\n",                      // one end only
      "2\n10\n10\n110\n10\n1\n60\n5\n",   // one limit only
  };
  for (const char* short_input : shorts) {
    IMAGE_RECORD memory = make_image(200, 4);
    memory.title = "Kept";
    const IMAGE_RECORD before = memory;
    const std::string out = run(std::string(short_input) + kStrip, [&](int32_t& s) {
      TVO_PROJECTION(current, current_experiment, memory, memory_experiment, s);
    });
    EXPECT_EQ(status, STATUS_USER_ESCAPE) << short_input << out;
    EXPECT_EQ(memory.title, "Kept") << short_input;
    EXPECT_EQ(memory.data, before.data) << short_input;
    EXPECT_FALSE(has_line(out, "INFO: The \"Projection\" is stored in the memory")) << out;
  }
}

}  // namespace
}  // namespace talvo::test::projection_test
