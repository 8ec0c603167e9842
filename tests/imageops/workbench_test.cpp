// The display commands of the image workbench: the region chosen by a zoom
// and by the movement items, the steps and the colour-bar selection of the
// intensity scaling, the rotation of the colour table, the d-spacing of a
// click, the typed scaling and axis scales, and the format of a file chosen
// for graphical input.
#include <cmath>
#include <limits>

#include "fileio/commands/gui_input.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/image_attributes.h"
#include "image_record_fixture.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_settings.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/kit_state.h"
#include "imageops/kit/movement_menu.h"
#include "imageops/kit/zoom_in.h"
#include "support/capture.h"

namespace talvo::test::workbench_test {
namespace {

class Workbench : public ImageOps {
 protected:
  void SetUp() override {
    ImageOps::SetUp();
    gs_store_reset_for_tests();
  }
};

TEST_F(Workbench, TwoClicksZoomToTheColumnsAndRowsTheyLieIn) {
  struct Case {
    const char* name;
    float x1, y1, x2, y2;
    REGION_RECORD expected;
  };
  const Case cases[] = {
      {"corners in either order", 10.2f, 40.7f, 3.9f, 20.1f, {4, 21, 11, 41}},
      {"both beyond the last column", 150.0f, 50.0f, 120.0f, 60.0f, {99, 51, 100, 61}},
      {"both in one column", 10.2f, 5.0f, 10.7f, 90.0f, {11, 6, 11, 91}},
      {"left of the image", -5.0f, 10.0f, 20.0f, 30.0f, {1, 11, 21, 31}},
      {"both above the top", 30.0f, 120.0f, 40.0f, 101.0f, {31, 99, 41, 100}},
  };
  const IMAGE_RECORD image = make_image(100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const REGION_RECORD r = zoom_region(image, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(r.x_start, c.expected.x_start);
    EXPECT_EQ(r.y_start, c.expected.y_start);
    EXPECT_EQ(r.x_end, c.expected.x_end);
    EXPECT_EQ(r.y_end, c.expected.y_end);
  }
}

TEST_F(Workbench, AZoomThatIsEscapedOrRefusedLeavesTheRegion) {
  IMAGE_RECORD image = make_image(100, 100);
  image.roi = REGION_RECORD{5, 6, 50, 60};
  // Escaping from the clicks is no failure.
  run("\\\\\n", [&](int32_t& s) { TVO_ZOOMIN(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.roi.x_start, 5);
  EXPECT_EQ(image.roi.y_end, 60);
  // Typed clicks zoom and say so.
  const std::string out = run("2\n10.2\n40.7\n3.9\n20.1\n", [&](int32_t& s) { TVO_ZOOMIN(image, s); });
  EXPECT_TRUE(has_line(out, "INFO: Zoom pixel region = (     4,     21) to (    11,     41)")) << out;
  // A region beyond the array is refused.
  image.roi = REGION_RECORD{1, 1, 101, 100};
  run("", [&](int32_t& s) { TVO_ZOOMIN(image, s); });
  EXPECT_EQ(status, TVO_BASE + 5);
  image.roi = REGION_RECORD{1, 50, 100, 40};
  run("", [&](int32_t& s) { TVO_ZOOMIN(image, s); });
  EXPECT_EQ(status, TVO_BASE + 6);
}

TEST_F(Workbench, MovesKeepTheSizeOfTheRegionWithinTheData) {
  struct Case {
    const char* item;
    REGION_RECORD from;
    REGION_RECORD expected;
  };
  const DIM_RECORD size{1000, 100};
  const Case cases[] = {
      {"LEFT", {1, 1, 100, 7}, {1, 1, 100, 7}},
      {"RIGHT", {1, 1, 100, 7}, {51, 1, 150, 7}},
      {"FAR-RIGHT", {1, 1, 100, 7}, {901, 1, 1000, 7}},
      {"CENTRE", {1, 1, 100, 7}, {450, 47, 549, 53}},
      {"CENTRE", {1, 1, 1000, 100}, {1, 1, 1000, 100}},
      // Rows count from the bottom: up goes towards the last row, by half
      // the height truncated.
      {"UP", {1, 1, 100, 7}, {1, 4, 100, 10}},
      {"DOWN", {1, 4, 100, 10}, {1, 1, 100, 7}},
      {"R-TOP", {1, 1, 100, 7}, {901, 94, 1000, 100}},
      {"L-BOTTOM", {901, 94, 1000, 100}, {1, 1, 100, 7}},
      {"R-UP", {950, 90, 1000, 100}, {950, 90, 1000, 100}},
      {"NOT A MOVE", {5, 5, 10, 10}, {5, 5, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const REGION_RECORD r = moved_region(c.item, c.from, size);
    EXPECT_EQ(r.x_start, c.expected.x_start);
    EXPECT_EQ(r.y_start, c.expected.y_start);
    EXPECT_EQ(r.x_end, c.expected.x_end);
    EXPECT_EQ(r.y_end, c.expected.y_end);
  }
}

TEST_F(Workbench, AMaximumSteppedUpAndDownComesBack) {
  const zscale_range ranges[] = {{0.0f, 100.0f}, {-50.0f, 7.5f}, {1000.0f, 65535.0f}};
  for (const zscale_range& r : ranges) {
    const zscale_range up = stepped_range("+ MAXIMUM", r);
    EXPECT_GT(up.maximum, r.maximum);
    const zscale_range back = stepped_range("- MAXIMUM", up);
    EXPECT_NEAR(back.maximum, r.maximum, 1.0e-5f * (r.maximum - r.minimum));
    EXPECT_EQ(back.minimum, r.minimum);
  }
  // The minimum moves by the same fractions of the range.
  const zscale_range m = stepped_range("- MINIMUM", {0.0f, 100.0f});
  EXPECT_FLOAT_EQ(m.minimum, -10.0f);
}

// Over a range wider than the largest value the steps keep their
// fractions of the range and stop at the largest value, and clicks on the
// bar choose from the whole range the bar shows.
TEST_F(Workbench, StepsAndBarClicksOverARangeWiderThanTheLargestValue) {
  constexpr float GREATEST = std::numeric_limits<float>::max();
  const zscale_range wide{-3.0e38f, 3.0e38f};
  const struct {
    const char* choice;
    float minimum, maximum;
  } steps[] = {{"+ MAXIMUM", -3.0e38f, GREATEST},
               {"- MAXIMUM", -3.0e38f, 2.4e38f},
               {"+ MINIMUM", -2.3333333e38f, 3.0e38f},
               {"- MINIMUM", -GREATEST, 3.0e38f}};
  for (const auto& step : steps) {
    const zscale_range r = stepped_range(step.choice, wide);
    EXPECT_FLOAT_EQ(r.minimum, step.minimum) << step.choice;
    EXPECT_FLOAT_EQ(r.maximum, step.maximum) << step.choice;
  }
  const zscale_range whole = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, wide, false);
  EXPECT_FLOAT_EQ(whole.minimum, -3.0e38f);
  EXPECT_FLOAT_EQ(whole.maximum, 3.0e38f);
  const zscale_range part = bar_selection(0.2f, 0.35f, 0.1f, 0.6f, wide, false);
  EXPECT_NEAR(part.minimum, -1.8e38f, 1.0e32f);
  EXPECT_NEAR(part.maximum, 0.0f, 1.0e32f);
}

TEST_F(Workbench, TwoClicksOnTheColourBarChooseAPartOfTheRange) {
  // A bar from 0.1 to 0.6 on the page.
  const zscale_range linear = bar_selection(0.2f, 0.35f, 0.1f, 0.6f, {0.0f, 100.0f}, false);
  EXPECT_NEAR(linear.minimum, 20.0f, 1.0e-4f);
  EXPECT_NEAR(linear.maximum, 50.0f, 1.0e-4f);
  // Logarithmic images from 0 to 500: the bar spans 0.001 to 500.
  const zscale_range whole = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {0.0f, 500.0f}, true);
  EXPECT_NEAR(whole.minimum, 0.001f, 1.0e-7f);
  EXPECT_NEAR(whole.maximum, 500.0f, 1.0e-2f);
  // A range at or below zero and an empty one still give a usable bar.
  const zscale_range negative = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {-5.0f, 0.0f}, true);
  EXPECT_NEAR(negative.minimum, 1.0e-10f, 1.0e-14f);
  EXPECT_NEAR(negative.maximum, 1.0e-9f, 1.0e-13f);
  const zscale_range flat = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {4.0f, 4.0f}, true);
  EXPECT_NEAR(flat.minimum, 2.0f, 1.0e-5f);
  EXPECT_NEAR(flat.maximum, 8.0f, 1.0e-4f);
  // The whole bar, as it is drawn, at the extremes of single precision: a
  // thousandth of a small maximum, equal logarithms near the largest value,
  // a flat linear range.
  const zscale_range tiny = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {0.0f, 1.0e-20f}, true);
  EXPECT_NEAR(tiny.minimum, 1.0e-23f, 1.0e-27f);
  const zscale_range highest = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {2.0e38f, 2.0000002e38f}, true);
  EXPECT_NEAR(highest.minimum, 1.0e38f, 1.0e33f);
  EXPECT_TRUE(std::isfinite(highest.maximum));
  EXPECT_GT(highest.maximum, 3.0e38f);
  const zscale_range smallest = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {0.0f, 1.0e-44f}, true);
  EXPECT_GT(smallest.minimum, 0.0f);
  EXPECT_LT(smallest.minimum, smallest.maximum);
  const zscale_range level = bar_selection(0.1f, 0.6f, 0.1f, 0.6f, {10.0f, 10.0f}, false);
  EXPECT_FLOAT_EQ(level.minimum, 9.0f);
  EXPECT_FLOAT_EQ(level.maximum, 11.0f);
}

TEST_F(Workbench, DefaultUndoesTheRotationsSoFar) {
  int32_t total = 0;
  total += rotation_shift("+ 10", total);
  total += rotation_shift("+ 10", total);
  EXPECT_EQ(rotation_shift("DEFAULT", total), -20);
  EXPECT_EQ(rotation_shift("DEFAULT", 0), 0);
  EXPECT_EQ(rotation_shift("-100", 0), -100);
  EXPECT_EQ(rotation_shift("-  1", 0), -1);
  EXPECT_EQ(rotation_shift("EXIT", 30), 0);
}

TEST_F(Workbench, TheDSpacingOfAClickNeedsTheGeometryAndAnAngle) {
  IMAGE_RECORD image = make_image(200, 200);
  EXPERIMENT_RECORD e;
  e.beam_centre_defined = true;
  e.x_beam = 100.0f;
  e.y_beam = 100.0f;
  e.distance_defined = true;
  e.sample_distance = 0.1f;
  e.x_pixel_size = 100.0e-6f;
  e.y_pixel_size = 100.0e-6f;
  e.wavelength = 1.0e-10f;

  image.image_type = 1;
  // 100 pixels of 100 microns from the centre at 0.1 m: two-theta atan(0.1).
  const auto d = image_click_d_spacing(image, e, 200.0f, 100.0f, 0.0f);
  ASSERT_TRUE(d.has_value());
  EXPECT_NEAR(*d, 1.0 / (2.0 * std::sin(0.5 * std::atan(0.1))), 1.0e-3);
  // On the beam centre there is no angle and no spacing.
  EXPECT_FALSE(image_click_d_spacing(image, e, 100.0f, 100.0f, 0.0f).has_value());

  image.image_type = 2;
  const auto d2 = image_click_d_spacing(image, e, 0.0f, 0.0f, 10.0f);
  ASSERT_TRUE(d2.has_value());
  EXPECT_NEAR(*d2, 1.0 / (2.0 * std::sin(5.0 * 3.14159265358979 / 180.0)), 1.0e-3);
  EXPECT_FALSE(image_click_d_spacing(image, e, 0.0f, 0.0f, 0.0f).has_value());

  image.image_type = 4;
  EXPECT_FALSE(image_click_d_spacing(image, e, 200.0f, 100.0f, 10.0f).has_value());

  image.image_type = 1;
  e.distance_defined = false;
  EXPECT_FALSE(image_click_d_spacing(image, e, 200.0f, 100.0f, 0.0f).has_value());
}

TEST_F(Workbench, TypedScalingRefusesAnEmptyRangeAndStoresTheAnswer) {
  const std::string out = run("1\n5\n5\n1\n5\n6\nNO\n", [](int32_t& s) { TVO_ZSCALE(s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(has_line(out, "WARNING: The minimum of the range has been set greater than or equal to the")) << out;
  int32_t mode = 0;
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(minimum, 5.0f);
  EXPECT_EQ(maximum, 6.0f);

  // An escape at the minimum ends the command with nothing stored.
  run("2\n\\\\\n", [](int32_t& s) { TVO_ZSCALE(s); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  status = STATUS_GOOD;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(minimum, 5.0f);
}

TEST_F(Workbench, StepsFromAutomaticScalingStartFromTheRangeShown) {
  // Values 0 to 90 shown with the full automatic range.
  IMAGE_RECORD image = make_image(10, 10);
  for (int32_t y = 1; y <= 10; ++y)
    for (int32_t x = 1; x <= 10; ++x) at(image, x, y) = static_cast<float>(10 * (x - 1));
  GS_SET_IMAGESCALE(0, 0.0f, 1.0f, status);
  const std::string out =
      run("+ MAXIMUM\nEXIT\n", [&](int32_t& s) { TVO_GUI_ZSCALE(image, EXPERIMENT_RECORD{}, false, 0.0f, 0.0f, s); });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  int32_t mode = 0;
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(minimum, 0.0f);
  EXPECT_NEAR(maximum, 100.0f, 1.0e-3f);
}

TEST_F(Workbench, ScalingMenuItemsSetTheModeAndTheRange) {
  // Values 0 to 90 shown with the user range 10 to 50.
  IMAGE_RECORD image = make_image(10, 10);
  for (int32_t y = 1; y <= 10; ++y)
    for (int32_t x = 1; x <= 10; ++x) at(image, x, y) = static_cast<float>(10 * (x - 1));
  struct Case {
    const char* choices;
    int32_t mode;
    float minimum, maximum;
  };
  const Case cases[] = {
      {"FULLY AUTOMATIC\nEXIT\n", 0, 10.0f, 50.0f},
      {"WEAK PEAKS\nEXIT\n", 4, 10.0f, 50.0f},
      {"- MINIMUM\nEXIT\n", 1, 6.0f, 50.0f},
      {"USER MINIMUM\n7\nEXIT\n", 2, 7.0f, 50.0f},
      {"USER MAXIMUM\n60\nEXIT\n", 3, 10.0f, 60.0f},
      // An escape stays in the menu; the last choice counts.
      {"WEAK PEAKS\n\\\\\nUSER MIN/MAX\n1\n2\nEXIT\n", 1, 1.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    GS_SET_IMAGESCALE(1, 10.0f, 50.0f, status);
    const std::string out =
        run(c.choices, [&](int32_t& s) { TVO_GUI_ZSCALE(image, EXPERIMENT_RECORD{}, false, 0.0f, 0.0f, s); });
    EXPECT_EQ(status, STATUS_GOOD) << out;
    int32_t mode = -1;
    float minimum = 0.0f;
    float maximum = 0.0f;
    GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
    EXPECT_EQ(mode, c.mode);
    EXPECT_NEAR(minimum, c.minimum, 1.0e-4f);
    EXPECT_NEAR(maximum, c.maximum, 1.0e-4f);
  }
}

TEST_F(Workbench, ScalingMenuLastItemSwitchesBetweenLogarithmicAndLinear) {
  kit_state_reset_for_tests();
  set_images_logarithmic(false, status);
  const IMAGE_RECORD image = make_image(4, 4);
  const std::string out = run("?\nO.K.\nLOG SCALE\n?\nO.K.\nLINEAR SCALE\nLOG SCALE\nEXIT\n", [&](int32_t& s) {
    TVO_GUI_ZSCALE(image, EXPERIMENT_RECORD{}, false, 0.0f, 0.0f, s);
  });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_TRUE(images_logarithmic());
  // Each "?" ends with the last item as it then reads.
  const std::size_t first = out.find("LOG SCALE: Logarithmic (or linear) image intensity scaling");
  const std::size_t second = out.find("LINEAR SCALE: Logarithmic or linear image intensity scaling");
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(first, second);
  EXPECT_LT(out.find("USER MAXIMUM: User set maximum, automatic full minimum"), first);
  set_images_logarithmic(false, status);
}

TEST_F(Workbench, AxisScalesOfferTheirDefaultsAndFillTheDefinedSize) {
  IMAGE_RECORD column = make_image(1, 5);
  std::string out = run("\n\n\n\n", [&](int32_t& s) { TVO_AXESSCALES(column, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  // One column: the X increment offered is 1.0.
  EXPECT_NE(out.find("X-AXIS ELEMENT INCREMENT [1.000000]"), std::string::npos) << out;
  EXPECT_EQ(column.YAXIS[4], 4.5f);

  IMAGE_RECORD image = make_image(4, 3);
  image.size = DIM_RECORD{3, 3};
  image.XAXIS[3] = -7.0f;
  run("10\n2\n0\n0.5\n", [&](int32_t& s) { TVO_AXESSCALES(image, s); });
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(image.XAXIS[0], 10.0f);
  EXPECT_EQ(image.XAXIS[2], 14.0f);
  // Beyond the defined size the axis stays as it was.
  EXPECT_EQ(image.XAXIS[3], -7.0f);
  EXPECT_EQ(image.YAXIS[2], 1.0f);
}

}  // namespace
}  // namespace talvo::test::workbench_test
