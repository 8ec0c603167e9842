// The cake menu in the graphics window of the recording driver: the first
// entry of a run asks for the whole region by clicks (the beam centre kept,
// a full turn from the centre, the outer limit clicked on the image), draws
// its outline over the image and stores it in the keys when the menu ends.
#include <cmath>
#include <string>
#include <vector>

#include "calibration/cake/cake_menu.h"
#include "dialogue/database/database.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/coordinate_input_fixture.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/plot_data.h"
#include "records/main_state.h"
#include "synthetic_image.h"

namespace talvo::test::cake_menu_clicks_test {
namespace {

class CakeMenuClicks : public CoordinateTest {
 protected:
  // A press in the middle of a box of a menu drawn here first with the
  // layout the routine uses, so that its boxes lie where the routine's will.
  FakeEvent box(const std::vector<std::string>& titles, const std::vector<std::string>& items, int32_t fill,
                int32_t columns, int32_t title_chars, int32_t item_chars, const std::string& text) {
    GS_SET_MENULAYOUT(fill, columns, title_chars, item_chars, status);
    const auto n = static_cast<int32_t>(items.size());
    GS_FMENU(1, static_cast<int32_t>(titles.size()), titles, n, n, items, status);
    const auto k = static_cast<std::size_t>(std::find(items.begin(), items.end(), text) - items.begin());
    const GS_REGION b = gs_store().menu_boxes.boxes[k];
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
  FakeEvent prompt_box() const { return press_at((gui.x_min + gui.x_max) / 2.0f, (gui.y_min + gui.y_max) / 2.0f); }
  // A press at a data position of the image as GS_MPLOT lays it out.
  FakeEvent at_image(float u, float v) {
    return press_at(PG_WC2PC(true, u, status), PG_WC2PC(false, v, status));
  }
};

TEST_F(CakeMenuClicks, FirstEntryDefinesTheRegionAndDrawsItsOutline) {
  main_state_reset_for_tests();
  IMAGE_RECORD& image = main_state().data_records[0];
  image = synthetic_image(100, 100, [](double x, double y) { return x + y; });
  for (int32_t i = 1; i <= 100; ++i) {
    image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  }
  EXPERIMENT_RECORD& e = main_state().experiment_records[0];
  e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
  e.x_beam = 50.0f;
  e.y_beam = 40.0f;
  record_pointers().current_data = &image;
  record_pointers().current_experiment = &e;

  // The image as the menu will show it, for the place of the click.
  GS_MPLOT(image, status);
  const FakeEvent outer = at_image(80.0f, 40.0f);  // 30 pixels out: 3 mm
  const std::vector<std::string> beam_items = {"?", "HELP", "2-D GAUSSIAN FIT", "AVERAGED GRAPHICAL",
                                               "CIRCLE COORDINATES", "ELLIPSE COORDINATES", "GRAPHICAL COORDINATE",
                                               "FIT 1-D PROJECTION", "KEYBOARD", "NO CHANGE"};
  const FakeEvent keep_centre = box({"BEAM CENTRE:"}, beam_items, 0, 2, 14, 12, "NO CHANGE");
  const FakeEvent leave = box({}, cake_menu_items(), 1, 4, 12, 12, "EXIT");
  ASSERT_EQ(status, STATUS_GOOD);
  fake_x11().events = {keep_centre, prompt_box(), prompt_box(), prompt_box(), outer, leave};
  fake_x11().primitives.clear();

  int32_t lorentz = 1;
  {
    ConsoleCapture quiet;
    TVO_CAKE(true, lorentz, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(fake_x11().events.empty()) << "every click was taken";

  // The keys hold a full turn from the centre out to 3 mm.
  float value = -1.0f;
  int rc = 0;
  const std::vector<std::pair<const char*, float>> keys = {{"CAKE_START_AZIMUTH", 0.0f},
                                                           {"CAKE_END_AZIMUTH", 6.283185f},
                                                           {"CAKE_INNER_LIMIT", 0.0f},
                                                           {"CAKE_OUTER_LIMIT", 3.0e-3f}};
  for (const auto& [key, expected] : keys) {
    IO_INQ_RKEYVALUE(key, value, rc, status);
    EXPECT_NEAR(value, expected, 2.0e-5f) << key;
  }
  // The outline: a full circle of 30 pixels about the centre, drawn solid
  // in the outline colour.
  bool circle = false;
  for (const FakePrimitive& p : primitives_of("PL")) {
    if (p.x.size() != 101 || p.attributes.line_colour != 115) continue;
    circle = true;
    for (std::size_t k = 0; k < p.x.size(); k += 10)
      EXPECT_NEAR(std::hypot(p.x[k] - 50.0f, p.y[k] - 40.0f), 30.0f, 0.05f) << k;
  }
  EXPECT_TRUE(circle);
}

}  // namespace
}  // namespace talvo::test::cake_menu_clicks_test
