// The KR19 cake menu in the graphics window of the recording driver: at a
// later entry the region's outline is a rectangle over the polar image at
// the rows and columns it was given at, and a region of interest of one
// row draws none.
#include <algorithm>
#include <string>
#include <vector>

#include "calibration/calibration_state.h"
#include "calibration/kr19/kr19_cake_menu.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/coordinate_input_fixture.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "records/main_state.h"
#include "synthetic_image.h"

namespace talvo::test::kr19_cake_outline_test {
namespace {

constexpr float kPixel = 100.0e-6f;
constexpr float kOffset = 0.01f;

class Kr19CakeOutline : public CoordinateTest {
 protected:
  void SetUp() override {
    CoordinateTest::SetUp();
    main_state_reset_for_tests();
    calibration_state_reset_for_tests();
    IMAGE_RECORD& polar = main_state().data_records[0];
    polar = synthetic_image(100, 90, [](double x, double y) { return x + y; });
    for (int32_t i = 1; i <= 100; ++i) polar.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    for (int32_t j = 1; j <= 90; ++j) polar.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
    EXPERIMENT_RECORD& e = main_state().experiment_records[0];
    e.x_pixel_size = kPixel;
    e.y_pixel_size = 6.283185f / 90.0f;
    e.detector_offset = kOffset;
    // A region defined before: columns 20 to 60, rows 10 to 50.
    calibration_state_block& state = calibration_state();
    state.kr19_cake_first_entry = false;
    state.kr19_cake_region = CAKE_REGION{0.5f, 3.5f, 20.0f * kPixel, 60.0f * kPixel + kOffset};
    state.kr19_outline_start_row = 10.0f;
    state.kr19_outline_end_row = 50.0f;
  }
  // A press on the menu's "EXIT", the menu laid out as the routine's first
  // drawing lays it out.
  FakeEvent exit_box() {
    const std::vector<std::string>& items = kr19_cake_menu_items();
    GS_SET_MENULAYOUT(1, 4, 12, 12, status);
    const auto n = static_cast<int32_t>(items.size());
    GS_FMENU(1, 0, {}, n, n, items, status);
    const GS_REGION b = gs_store().menu_boxes.boxes[0];
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
  // The outlines drawn: closed polylines of five corners, solid, width 1,
  // in the graphics system's colour 15 (driver index 115).
  static std::vector<FakePrimitive> rectangles() {
    std::vector<FakePrimitive> out;
    for (const FakePrimitive& p : primitives_of("PL"))
      if (p.x.size() == 5 && p.attributes.line_colour == 115 && p.attributes.line_type == 1) out.push_back(p);
    return out;
  }
  void run() {
    fake_x11().events = {exit_box()};
    fake_x11().primitives.clear();
    int32_t lorentz = 1;
    ConsoleCapture quiet;
    TVO_KR19_CAKE(true, 0.0f, 6.283185f, lorentz, status);
  }
};

TEST_F(Kr19CakeOutline, LaterEntryDrawsTheRectangleAtItsRowsAndColumns) {
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> drawn = rectangles();
  ASSERT_EQ(drawn.size(), 1u);
  const std::vector<float> x = {20.0f, 60.0f, 60.0f, 20.0f, 20.0f};
  const std::vector<float> y = {10.0f, 10.0f, 50.0f, 50.0f, 10.0f};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(drawn[0].x[k], x[k], 1e-3f) << k;
    EXPECT_NEAR(drawn[0].y[k], y[k], 1e-3f) << k;
  }
}

TEST_F(Kr19CakeOutline, RegionOfInterestOfOneRowDrawsNoRectangle) {
  main_state().data_records[0].roi.y_end = 1;
  run();
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(rectangles().empty());
}

}  // namespace
}  // namespace talvo::test::kr19_cake_outline_test
