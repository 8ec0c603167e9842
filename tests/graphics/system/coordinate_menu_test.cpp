// Coordinate input with buttons through the recording window driver: the
// buttons and the spy-glass by the image's shape, CANCEL with its records,
// the closed polygon, the persistent one-click/two-click switch, the block
// of the second click, and the typed branch under an input macro.
#include <algorithm>
#include <string>
#include <vector>

#include "coordinate_input_fixture.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/input/two_click.h"

namespace talvo::test::coordinate_menu_test {
namespace {

// An image of nx by ny pixels whose axis values are the pixel centres
// (pixel i spans i - 1 to i), its region of interest the whole image.
IMAGE_RECORD pixel_image(int32_t nx, int32_t ny) {
  IMAGE_RECORD r;
  r.defined = true;
  r.dim = DIM_RECORD{nx, ny};
  r.size = r.dim;
  r.roi = REGION_RECORD{1, 1, nx, ny};
  r.data.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 1.0f);
  for (int32_t i = 1; i <= nx; ++i) r.XAXIS.push_back(static_cast<float>(i) - 0.5f);
  for (int32_t i = 1; i <= ny; ++i) r.YAXIS.push_back(static_cast<float>(i) - 0.5f);
  return r;
}

class CoordinateMenu : public CoordinateTest {
 protected:
  // Button k (from 1) of a menu of n buttons down the right-hand column.
  FakeEvent button(int k, int n) const {
    const GS_COORDINATE_LAYOUT l = gs_coordinate_layout(gui);
    const float h = gui.y_max - gui.y_min;
    return press_at((l.menu_column.x_min + l.menu_column.x_max) / 2.0f,
                    gui.y_max - (static_cast<float>(k) - 0.5f) * h / static_cast<float>(n));
  }
  // A click in the prompt box between the columns.
  FakeEvent in_prompt() const { return press_at((gui.x_min + gui.x_max) / 2.0f, (gui.y_min + gui.y_max) / 2.0f); }

  void input(IMAGE_RECORD& image, bool join, int32_t max, int32_t& count, std::vector<float>& x,
             std::vector<float>& y) {
    ConsoleCapture quiet;
    GS_INPS_FCOORDINATES(true, image, "CLICK ON THE PEAK", 1, {"Click on the peak"}, join, max, count, x, y,
                         status);
  }
  static bool drawn(const std::string& text) {
    const std::vector<std::string> t = texts_written();
    return std::find(t.begin(), t.end(), text) != t.end();
  }
};

TEST_F(CoordinateMenu, ButtonsAndSpyGlassFollowTheShapeOfTheImage) {
  IMAGE_RECORD image = pixel_image(100, 100);
  fake_x11().events = {at_data(20.0f, 30.0f)};
  int32_t count = 1;
  std::vector<float> x(1), y(1);
  input(image, false, 1, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(drawn("TWO CLICK"));
  EXPECT_TRUE(drawn("KEYBOARD"));
  EXPECT_EQ(calls_named("SPYGLASS -1"), 1);
  EXPECT_EQ(calls_named("SPYGLASS 0"), 1);  // off at the end

  // One row: three buttons and no spy-glass.
  IMAGE_RECORD row = pixel_image(100, 100);
  row.roi = REGION_RECORD{1, 5, 100, 5};
  fake_x11().calls.clear();
  fake_x11().primitives.clear();
  fake_x11().events = {at_data(20.0f, 30.0f)};
  count = 1;
  input(row, false, 1, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(drawn("TWO CLICK"));
  EXPECT_FALSE(drawn("ONE CLICK"));
  EXPECT_TRUE(drawn("KEYBOARD"));
  EXPECT_EQ(calls_named("SPYGLASS"), 0);
}

TEST_F(CoordinateMenu, SpyGlassFramesStayInsideTheInterfaceRegion) {
  // The blue frames of the spy-glass column, its square and the enlarged
  // block of a second click lie wholly inside the interface region, stroke
  // included (a line of width w is w / 1500 of the page wide): the menu
  // that the caller draws there afterwards covers them, and no blue line is
  // left above it.
  IMAGE_RECORD image = pixel_image(100, 100);
  const GS_COORDINATE_LAYOUT l = gs_coordinate_layout(gui);
  for (const bool two_click : {false, true}) {
    gs_store().two_click = two_click;
    fake_x11().primitives.clear();
    fake_x11().events = {at_data(20.0f, 30.0f)};
    if (two_click) fake_x11().events.push_back(press_at(gui.x_min + 0.5f * l.side, (gui.y_min + gui.y_max) / 2.0f));
    int32_t count = 1;
    std::vector<float> x(1), y(1);
    input(image, false, 1, count, x, y);
    ASSERT_EQ(status, STATUS_GOOD);
    int frames = 0;
    for (const FakePrimitive& p : primitives_of("PL")) {
      if (p.attributes.line_colour != 105) continue;
      // Only the frames of the spy-glass column (the buttons and the
      // prompt draw their own boxes).
      if (*std::max_element(p.page_x.begin(), p.page_x.end()) > gui.x_min + l.side + 0.01f) continue;
      ++frames;
      const float half = p.attributes.line_width / 3000.0f;
      for (std::size_t k = 0; k < p.page_x.size(); ++k) {
        EXPECT_GE(p.page_x[k] - half, gui.x_min) << two_click;
        EXPECT_LE(p.page_x[k] + half, gui.x_max) << two_click;
        EXPECT_GE(p.page_y[k] - half, gui.y_min) << two_click;
        EXPECT_LE(p.page_y[k] + half, gui.y_max) << two_click << " frame " << frames;
      }
    }
    EXPECT_GE(frames, two_click ? 4 : 3);
  }
}

TEST_F(CoordinateMenu, CancelKeepsThePolygonOpenAndIsRecordedAsAnEscape) {
  open_files();
  IMAGE_RECORD image = pixel_image(100, 100);
  fake_x11().events = {at_data(10.0f, 10.0f), at_data(90.0f, 10.0f), at_data(50.0f, 90.0f), button(1, 4)};
  int32_t count = 0;
  std::vector<float> x(10), y(10);
  input(image, true, 10, count, x, y);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(count, 3);
  // Two edges, no closing one.
  int edges = 0;
  for (const FakePrimitive& p : primitives_of("PL")) edges += p.attributes.line_colour == 103 ? 1 : 0;
  EXPECT_EQ(edges, 2);
  close_files();
  // The menu choices inside are not recorded; the escape is.
  EXPECT_EQ(recorded_lines(), (std::vector<std::string>{"\\\\"}));
  const std::string log = read_file("coordinates.log");
  EXPECT_NE(log.find("\nCLICK ON THE PEAK\n<CANCEL>\n"), std::string::npos) << log;
}

TEST_F(CoordinateMenu, OpenCountEndsInThePromptAndClosesThePolygon) {
  open_files();
  IMAGE_RECORD image = pixel_image(100, 100);
  fake_x11().events = {at_data(10.0f, 10.0f), at_data(90.0f, 10.0f), at_data(50.0f, 90.0f), in_prompt()};
  int32_t count = 0;
  std::vector<float> x(10), y(10);
  input(image, true, 10, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 3);
  std::vector<FakePrimitive> edges;
  for (const FakePrimitive& p : primitives_of("PL")) {
    if (p.attributes.line_colour == 103) edges.push_back(p);
  }
  ASSERT_EQ(edges.size(), 3u);
  EXPECT_NEAR(edges.back().x[0], 50.0f, 1e-3f);
  EXPECT_NEAR(edges.back().x[1], 10.0f, 1e-3f);
  close_files();
  const std::vector<std::string> recorded = recorded_lines();
  ASSERT_EQ(recorded.size(), 7u);
  EXPECT_EQ(recorded[0], "           3");
  const std::string log = read_file("coordinates.log");
  EXPECT_NE(log.find("\nCLICK ON THE PEAK\nGRAPHICAL INPUT: "), std::string::npos) << log;
}

TEST_F(CoordinateMenu, TheClickModeSwitchIsKeptForTheNextInput) {
  IMAGE_RECORD image = pixel_image(100, 100);
  fake_x11().events = {button(4, 4), button(1, 4)};
  int32_t count = 1;
  std::vector<float> x(1), y(1);
  input(image, false, 1, count, x, y);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_TRUE(gs_store().two_click);
  EXPECT_TRUE(drawn("ONE CLICK"));

  // The next input starts in two-click mode and switches back.
  status = STATUS_GOOD;
  fake_x11().primitives.clear();
  fake_x11().events = {button(4, 4), button(1, 4)};
  input(image, false, 1, count, x, y);
  EXPECT_FALSE(gs_store().two_click);
  const std::vector<std::string> t = texts_written();
  const auto one = std::find(t.begin(), t.end(), "ONE CLICK");
  const auto two = std::find(t.begin(), t.end(), "TWO CLICK");
  ASSERT_NE(one, t.end());
  ASSERT_NE(two, t.end());
  EXPECT_LT(one, two);
}

TEST_F(CoordinateMenu, HelpAndRepaintRedrawTheDataThePointsAndTheButtons) {
  IMAGE_RECORD image = pixel_image(100, 100);
  // The image as the current data drawing places it; the redraws place it
  // the same way.
  GS_MPLOT(image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  GS_REGION dddr{}, dgpp{};
  GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  auto at = [&](float u, float v) {
    return press_at(dgpp.x_min + (u - dddr.x_min) / (dddr.x_max - dddr.x_min) * (dgpp.x_max - dgpp.x_min),
                    dgpp.y_min + (v - dddr.y_min) / (dddr.y_max - dddr.y_min) * (dgpp.y_max - dgpp.y_min));
  };
  fake_x11().calls.clear();
  fake_x11().primitives.clear();
  fake_x11().events = {at(20.0f, 30.0f), button(2, 4), ok(), resize_to(500, 707), at(60.0f, 70.0f)};
  int32_t count = 2;
  std::vector<float> x(2), y(2);
  input(image, true, 2, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(count, 2);
  EXPECT_NEAR(x[0], 20.0f, 0.01f);
  EXPECT_NEAR(y[1], 70.0f, 0.01f);
  EXPECT_TRUE(drawn("Click on the peak"));
  // The image after the help and after the repaint; the first point's mark
  // each time as well.
  EXPECT_EQ(calls_named("RMCA"), 2);
  EXPECT_EQ(markers().size(), 12u);
  // The spy-glass stops for the help and starts again with the buttons.
  std::vector<std::string> glass;
  for (const std::string& c : fake_x11().calls) {
    if (c.rfind("SPYGLASS", 0) == 0) glass.push_back(c.substr(0, 11));
  }
  EXPECT_EQ(glass, (std::vector<std::string>{"SPYGLASS -1", "SPYGLASS 0 ", "SPYGLASS -1", "SPYGLASS -1",
                                             "SPYGLASS 0 "}));
}

TEST_F(CoordinateMenu, KeyboardButtonTakesATypedPoint) {
  IMAGE_RECORD image = pixel_image(100, 100);
  fake_x11().events = {button(3, 4), enter_line("12.5"), enter_line("7")};
  int32_t count = 1;
  std::vector<float> x(1), y(1);
  input(image, false, 1, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 1);
  EXPECT_FLOAT_EQ(x[0], 12.5f);
  EXPECT_FLOAT_EQ(y[0], 7.0f);
}

TEST_F(CoordinateMenu, TypedUnderAMacro) {
  IMAGE_RECORD image = pixel_image(100, 100);
  struct Case {
    std::string lines;
    int32_t want_status;
    int32_t want_count;
  };
  const Case cases[] = {
      {"0\n", STATUS_GOOD, 0},                // a count of 0 returns at once
      {"1\n4.5\n5.5\n", STATUS_GOOD, 1},      // one point
      // More than the arrays hold, or fewer than none: refused, and the
      // count asked again.
      {"3\n1\n1\n2\n", STATUS_GOOD, 1},
      {"-1\n0\n", STATUS_GOOD, 0},
  };
  for (const Case& c : cases) {
    run_macro(c.lines);
    status = STATUS_GOOD;
    int32_t count = 2;
    std::vector<float> x(2), y(2);
    input(image, false, 2, count, x, y);
    EXPECT_EQ(status, c.want_status) << c.lines;
    if (c.want_status == STATUS_GOOD) {
      EXPECT_EQ(count, c.want_count) << c.lines;
    }
    io_state().INPUT_MACRO = false;
    unit_close_all();
  }
  EXPECT_EQ(fake_x11().event_calls, 0);
}

TEST_F(CoordinateMenu, ArgumentChecks) {
  IMAGE_RECORD image = pixel_image(10, 10);
  std::vector<float> x(2), y(2);
  int32_t count = 1;
  GS_INPS_COORDINATES(true, image, gui, "P", 0, {}, false, 2, count, x, y, status);
  EXPECT_EQ(status, 140017);
  status = STATUS_GOOD;
  GS_INPS_COORDINATES(true, image, GS_REGION{0.5f, 0.0f, 0.5f, 0.2f}, "P", 1, {"i"}, false, 2, count, x, y,
                      status);
  EXPECT_EQ(status, 140013);
  status = STATUS_GOOD;
  count = 3;
  ConsoleCapture console;
  GS_INPS_FCOORDINATES(true, image, "P", 1, {"i"}, false, 2, count, x, y, status);
  const std::string out = console.text();
  EXPECT_EQ(status, 140005);
  EXPECT_NE(out.find("num_coordinates =      3\nmax_coordinates =      2\n"), std::string::npos) << out;
  EXPECT_EQ(fake_x11().event_calls, 0);
}

TEST_F(CoordinateMenu, SecondClickInTheEnlargedBlockGivesAPixelPosition) {
  IMAGE_RECORD image = pixel_image(100, 100);
  gs_store().two_click = true;
  const GS_COORDINATE_LAYOUT l = gs_coordinate_layout(gui);
  // First click on pixel (3, 50): the block is columns 1..21, rows 40..60.
  // The second click a quarter across and half up the enlargement column.
  fake_x11().events = {at_data(2.6f, 49.7f),
                       press_at(gui.x_min + 0.25f * l.side, (gui.y_min + gui.y_max) / 2.0f)};
  int32_t count = 1;
  std::vector<float> x(1), y(1);
  input(image, false, 1, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(count, 1);
  EXPECT_NEAR(x[0], 0.25f * 21.0f, 1e-3f);
  EXPECT_NEAR(y[0], 0.5f * 21.0f + 39.0f, 1e-3f);
  EXPECT_EQ(calls_named("RMCA nomask 21 21"), 1);
  EXPECT_TRUE(drawn("SECOND CLICK WITHIN \"SPY-GLASS\""));
  // The record and the image's placement are as they were.
  EXPECT_EQ(image.roi.x_start, 1);
  EXPECT_EQ(image.roi.y_end, 100);
  GS_REGION dgpp{};
  GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
  EXPECT_FLOAT_EQ(dgpp.x_min, 0.1f);
  float w[4] = {};
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  EXPECT_FLOAT_EQ(w[2], 100.0f);
}

TEST_F(CoordinateMenu, TwoClickWorksOnAnImageNarrowerThanTheBlock) {
  // An 8 by 8 image over the data square 0..100: the block is the whole
  // image, and the second click is scaled by its 8 pixels.
  IMAGE_RECORD image = pixel_image(8, 8);
  gs_store().two_click = true;
  const GS_COORDINATE_LAYOUT l = gs_coordinate_layout(gui);
  fake_x11().events = {at_data(50.0f, 50.0f), press_at(gui.x_min + 0.5f * l.side, gui.y_max)};
  int32_t count = 1;
  std::vector<float> x(1), y(1);
  input(image, false, 1, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calls_named("RMCA nomask 8 8"), 1);
  EXPECT_NEAR(x[0], 4.0f, 1e-3f);
  EXPECT_NEAR(y[0], 8.0f, 1e-3f);
  EXPECT_EQ(image.roi.x_end, 8);
  EXPECT_EQ(image.roi.y_start, 1);
}

TEST_F(CoordinateMenu, CancelOfTheSecondClickDropsOnlyThatPoint) {
  IMAGE_RECORD image = pixel_image(100, 100);
  gs_store().two_click = true;
  // CANCEL of the second click, then a one-click point after switching.
  fake_x11().events = {at_data(50.0f, 50.0f), button(2, 2), button(4, 4), at_data(20.0f, 30.0f)};
  int32_t count = 1;
  std::vector<float> x(1), y(1);
  input(image, false, 1, count, x, y);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(x[0], 20.0f, 1e-3f);
  EXPECT_TRUE(fake_x11().events.empty());
}

TEST(TwoClickBlock, TwentyOnePixelsRoundTheClickInsideTheImage) {
  struct Case {
    int32_t pixel, end;
    int32_t first, last;
  };
  const Case cases[] = {
      {50, 100, 40, 60},   // centred
      {3, 100, 1, 21},     // near the start
      {98, 100, 80, 100},  // near the end
      {5, 10, 1, 10},      // an image narrower than the block
      {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    int32_t first = 0;
    int32_t last = 0;
    gs_cal_twoclick_block(c.pixel, c.end, first, last);
    EXPECT_EQ(first, c.first) << c.pixel << " of " << c.end;
    EXPECT_EQ(last, c.last) << c.pixel << " of " << c.end;
  }
}

TEST(CoordinateLayout, SpyGlassSquareAndMenuColumnOfTheRegion) {
  // A wide region: the side is its height.
  GS_COORDINATE_LAYOUT l = gs_coordinate_layout(GS_REGION{0.0f, 0.0f, 0.8f, 0.15f});
  EXPECT_FLOAT_EQ(l.side, 0.15f);
  EXPECT_FLOAT_EQ(l.menu_column.x_min, 0.65f);
  EXPECT_FLOAT_EQ(l.glass_square.y_max, 0.15f);
  // A narrow region: a quarter of its width.
  l = gs_coordinate_layout(GS_REGION{0.0f, 0.0f, 0.4f, 0.3f});
  EXPECT_FLOAT_EQ(l.side, 0.1f);
  EXPECT_FLOAT_EQ(l.glass_column.y_max, 0.3f);
  EXPECT_FLOAT_EQ(l.glass_square.y_max, 0.1f);
}

}  // namespace
}  // namespace talvo::test::coordinate_menu_test
