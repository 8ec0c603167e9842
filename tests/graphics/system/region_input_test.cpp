// The displayed region of an image typed in axis units: the allowed
// ranges, the offered limits and the pixels nearest to the typed values.
#include <string>
#include <vector>

#include "coordinate_input_fixture.h"
#include "graphics/system/input/region_input.h"

namespace talvo::test::region_input_test {
namespace {

using RegionInput = CoordinateTest;

// An image of 10 by 5 pixels with axes in millimetres: x from 0.5 in steps
// of 2, y from 10 in steps of 1.
IMAGE_RECORD millimetre_image() {
  IMAGE_RECORD r;
  r.defined = true;
  r.dim = DIM_RECORD{10, 5};
  r.size = r.dim;
  r.roi = REGION_RECORD{2, 1, 9, 5};
  r.data.assign(50, 0.0f);
  for (int i = 0; i < 10; ++i) r.XAXIS.push_back(0.5f + 2.0f * static_cast<float>(i));
  for (int i = 0; i < 5; ++i) r.YAXIS.push_back(10.0f + static_cast<float>(i));
  return r;
}

TEST(AxisLimits, HalfAPixelBeyondTheFirstAndLastCentres) {
  float lower = 0.0f;
  float upper = 0.0f;
  gs_cal_axis_limits({0.5f, 2.5f, 4.5f}, 3, lower, upper);
  EXPECT_FLOAT_EQ(lower, -0.5f);
  EXPECT_FLOAT_EQ(upper, 5.5f);
  gs_cal_axis_limits({7.0f}, 1, lower, upper);
  EXPECT_FLOAT_EQ(lower, 7.0f);
  EXPECT_FLOAT_EQ(upper, 7.0f);
}

TEST_F(RegionInput, TypedLimitsBecomeTheNearestPixels) {
  IMAGE_RECORD image = millimetre_image();
  // 30 is beyond the x range (-0.5 to 19.5) and 1 below the y range (9.5
  // to 14.5): both are asked again; the x maximum may not lie below the
  // chosen minimum.
  run_macro("30\n4.4\n1\n10.4\n3\n13.2\n14\n");
  ConsoleCapture console;
  GS_INP_2DREGION(image, status);
  const std::string out = console.text();
  ASSERT_EQ(status, STATUS_GOOD) << out;
  EXPECT_EQ(image.roi.x_start, 3);  // 4.4 is nearest 4.5
  EXPECT_EQ(image.roi.y_start, 1);  // 10.4 is nearest 10
  EXPECT_EQ(image.roi.x_end, 7);    // 13.2 is nearest 12.5
  EXPECT_EQ(image.roi.y_end, 5);
  for (const char* prompt : {"X-MINIMUM VALUE", "Y-MINIMUM VALUE", "X-MAXIMUM VALUE", "Y-MAXIMUM VALUE",
                             "[2.500000]", "Enter a valid real number"}) {
    EXPECT_NE(out.find(prompt), std::string::npos) << prompt << "\n" << out;
  }
}

TEST_F(RegionInput, AnEscapeOrABadRecordLeavesTheRegion) {
  IMAGE_RECORD image = millimetre_image();
  run_macro("4.4\n\\\\\n");
  {
    ConsoleCapture quiet;
    GS_INP_2DREGION(image, status);
  }
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(image.roi.x_start, 2);

  // An axis array shorter than the image: nothing is read past it.
  status = STATUS_GOOD;
  IMAGE_RECORD short_axis = millimetre_image();
  short_axis.XAXIS.resize(4);
  {
    ConsoleCapture quiet;
    GS_INP_2DREGION(short_axis, status);
  }
  EXPECT_EQ(status, 140005);
  EXPECT_EQ(short_axis.roi.x_end, 9);
}

}  // namespace
}  // namespace talvo::test::region_input_test
