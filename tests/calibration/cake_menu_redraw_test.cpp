// The buttons the two cake menus share, chosen from an input macro in the
// graphics window of the recording driver at a later entry (the region
// known): what each choice draws again (the image, the region's outline,
// the menu), the memory without data shown as such and the outline that
// follows the exchanged data.
#include <string>
#include <vector>

#include "calibration/cake/cake_menu.h"
#include "calibration/calibration_state.h"
#include "calibration/kr19/kr19_cake_menu.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/coordinate_input_fixture.h"
#include "records/main_state.h"
#include "synthetic_image.h"

namespace talvo::test::cake_menu_redraw_test {
namespace {

constexpr float kPixel = 100.0e-6f;

// What a run of the menu drew.
struct Drawn {
  int images = 0;    // cell arrays
  int outlines = 0;  // polylines in the outline colour
  int menus = 0;     // the menu's last item
  int no_data = 0;   // the memory-without-data prompt
  bool operator==(const Drawn&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{images " << d.images << ", outlines " << d.outlines << ", menus " << d.menus << ", no data "
             << d.no_data << "}";
}

class CakeMenuRedraw : public CoordinateTest {
 protected:
  void SetUp() override {
    CoordinateTest::SetUp();
    main_state_reset_for_tests();
    calibration_state_reset_for_tests();
    IMAGE_RECORD& image = main_state().data_records[0];
    image = synthetic_image(100, 90, [](double x, double y) { return x + y; });
    for (int32_t i = 1; i <= 100; ++i) image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    for (int32_t j = 1; j <= 90; ++j) image.YAXIS[static_cast<std::size_t>(j - 1)] = static_cast<float>(j) - 0.5f;
    EXPERIMENT_RECORD& e = main_state().experiment_records[0];
    e.x_pixel_size = e.y_pixel_size = kPixel;
    e.x_beam = 50.0f;
    e.y_beam = 40.0f;
    record_pointers().current_data = &image;
    record_pointers().current_experiment = &e;
    record_pointers().memory_data = &main_state().data_records[1];
    record_pointers().memory_experiment = &main_state().experiment_records[1];
    main_state().data_records[1].defined = false;
    // A region given before: both cake menus start at a later entry.
    calibration_state_block& state = calibration_state();
    state.cake_first_entry = false;
    state.cake_region = CAKE_REGION{0.5f, 3.5f, 1.0e-3f, 3.0e-3f};
    state.kr19_cake_first_entry = false;
    state.kr19_cake_region = CAKE_REGION{0.5f, 3.5f, 20.0f * kPixel, 60.0f * kPixel};
    state.kr19_outline_start_row = 10.0f;
    state.kr19_outline_end_row = 50.0f;
  }

  // Runs a menu on the choices of the macro lines and counts what it drew.
  Drawn walk(const std::string& lines, bool kr19) {
    int32_t lorentz = 1;
    drive_with_macro(lines, [&] {
      if (kr19)
        TVO_KR19_CAKE(true, 0.0f, 6.283185f, lorentz, status);
      else
        TVO_CAKE(true, lorentz, status);
    });
    Drawn d{calls_starting("CA "), 0, texts_drawn("ASPECT RATIO"), texts_drawn("THERE IS NO DATA")};
    for (const FakePrimitive& p : primitives_of("PL"))
      if (p.attributes.line_colour == 115) ++d.outlines;
    return d;
  }
};

TEST_F(CakeMenuRedraw, SharedButtonsDrawAgainWhatTheyChange) {
  struct Case {
    const char* lines;
    Drawn cake;
    Drawn kr19;
  };
  const std::vector<Case> cases = {
      // The entry draws the image, the outline and the menu; "EXIT" nothing more.
      {"EXIT\n", {1, 4, 1, 0}, {1, 1, 1, 0}},
      {"FULL\nEXIT\n", {2, 8, 2, 0}, {2, 2, 2, 0}},
      {"UN-ZOOM\nEXIT\n", {2, 8, 2, 0}, {2, 2, 2, 0}},
      // The memory holds no data: said so, and no outline over it.
      {"EXCHANGE\nEXIT\n", {1, 4, 2, 1}, {1, 1, 2, 1}},
      {"EXCHANGE\nEXCHANGE\nEXIT\n", {2, 8, 3, 1}, {2, 2, 3, 1}},
      // A changed aspect draws the image again.
      {"ASPECT RATIO\nNO\nEXIT\n", {2, 8, 2, 0}, {2, 2, 2, 0}},
      {"ASPECT RATIO\nYES\nEXIT\n", {1, 4, 2, 0}, {1, 1, 2, 0}},
      // The masking sub-menu leaves the image it drew on: the outline again.
      {"MASK\nEXIT\nEXIT\n", {1, 8, 2, 0}, {1, 2, 2, 0}},
      {"Z-SCALING\nEXIT\nEXIT\n", {1, 4, 2, 0}, {1, 1, 2, 0}},
      {"?\nO.K.\nEXIT\n", {2, 8, 2, 0}, {2, 2, 2, 0}},
      {"HELP\nO.K.\nEXIT\n", {2, 8, 2, 0}, {2, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    for (bool kr19 : {false, true}) {
      status = STATUS_GOOD;
      record_pointers().current_data = &main_state().data_records[0];
      record_pointers().memory_data = &main_state().data_records[1];
      GS_SET_IASPECT(true, status);
      const Drawn d = walk(c.lines, kr19);
      EXPECT_EQ(status, STATUS_GOOD) << c.lines << (kr19 ? " kr19" : " cake");
      EXPECT_EQ(d, kr19 ? c.kr19 : c.cake) << c.lines << (kr19 ? " kr19" : " cake");
    }
  }
}

}  // namespace
}  // namespace talvo::test::cake_menu_redraw_test
