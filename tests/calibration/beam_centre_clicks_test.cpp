// The beam-centre menu in the graphics window of the recording driver: the
// method chosen by a click on its box, the pairs clicked on the image, the
// centre reported and marked.
#include <algorithm>
#include <string>
#include <vector>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "graphics/system/coordinate_input_fixture.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "synthetic_image.h"

namespace talvo::test::beam_centre_clicks_test {
namespace {

class BeamCentreClicks : public CoordinateTest {
 protected:
  // A press in the middle of box k of the menu the routine draws: the same
  // menu drawn here first tells where its boxes lie.
  FakeEvent item(const std::string& text) {
    const std::vector<std::string> items = {"?", "HELP", "2-D GAUSSIAN FIT", "AVERAGED GRAPHICAL",
                                            "CIRCLE COORDINATES", "ELLIPSE COORDINATES", "GRAPHICAL COORDINATE",
                                            "FIT 1-D PROJECTION", "KEYBOARD", "NO CHANGE"};
    GS_SET_MENULAYOUT(0, 2, 14, 12, status);
    GS_FMENU(1, 1, {"BEAM CENTRE:"}, 10, 10, items, status);
    const auto k = static_cast<std::size_t>(std::find(items.begin(), items.end(), text) - items.begin());
    const GS_REGION b = gs_store().menu_boxes.boxes[k];
    return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
  }
  // A click in the prompt box ends an input of any number of points.
  FakeEvent end_of_points() const {
    return press_at((gui.x_min + gui.x_max) / 2.0f, (gui.y_min + gui.y_max) / 2.0f);
  }
};

TEST_F(BeamCentreClicks, AveragedPairsFromClicksOnTheImage) {
  IMAGE_RECORD image = synthetic_image(100, 100, [](double, double) { return 1.0; });
  for (int32_t i = 1; i <= 100; ++i) {
    image.XAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
    image.YAXIS[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) - 0.5f;
  }
  EXPERIMENT_RECORD e;
  e.x_pixel_size = e.y_pixel_size = 100.0e-6f;
  fake_x11().events = {item("AVERAGED GRAPHICAL"), at_data(10.0f, 10.0f), at_data(30.0f, 50.0f), end_of_points()};
  fake_x11().calls.clear();
  fake_x11().primitives.clear();
  int32_t method = -9;
  float r1 = 0.0f;
  float r2 = 0.0f;
  float angle = 0.0f;
  float error = 0.0f;
  std::vector<std::string> lines;
  {
    ConsoleCapture out;
    TVO_BEAMCENTRE(true, image, false, method, e, r1, r2, angle, error, status);
    lines = out.lines();
  }
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(method, BEAM_AVERAGED);
  EXPECT_NEAR(e.x_beam, 20.0f, 0.3f);
  EXPECT_NEAR(e.y_beam, 30.0f, 0.3f);
  EXPECT_TRUE(e.beam_centre_defined);
  const auto has = [&](const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("INFO: Beam/symmetry centre (pixels) = ("));
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "BEAM CENTRE:"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "DEFINE PAIRS OF SYMMETRIC COORDINATES"), texts.end());
}

}  // namespace
}  // namespace talvo::test::beam_centre_clicks_test
