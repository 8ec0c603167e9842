// The read-out of a click on the data, drawn on the recording window
// driver: the box and its lines for an image and for a graph, the clicks
// that draw nothing, and the redraw flags it hands back.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/plot_data.h"
#include "image_record_fixture.h"
#include "imageops/kit/image_click.h"
#include "imageops/kit/intensity_scaling.h"

namespace talvo::test::data_readout_test {
namespace {

class ClickReadout : public GsDrawingTest {
 protected:
  // A drawn 20 by 10 image whose element (x, y) holds 100 x + y.
  IMAGE_RECORD shown_image() {
    IMAGE_RECORD image = make_image(20, 10);
    for (int32_t y = 1; y <= 10; ++y)
      for (int32_t x = 1; x <= 20; ++x) at(image, x, y) = static_cast<float>(100 * x + y);
    GS_MPLOT(image, status);
    EXPECT_EQ(status, STATUS_GOOD);
    fake_x11().primitives.clear();
    return image;
  }
  // The click's texts and the height of its box on the page.
  void click(const IMAGE_RECORD& image, const EXPERIMENT_RECORD& e, float x, float y) {
    redraw_data = true;
    redraw_menu = true;
    fake_x11().primitives.clear();
    TVO_CLICK(image, x, y, e, redraw_data, redraw_menu, status);
    texts.clear();
    box_height = 0.0f;
    for (const FakePrimitive& p : fake_x11().primitives) {
      if (p.kind == "TEXT") texts.push_back(p.text);
      if (p.kind == "FA" && !p.page_y.empty()) {
        box_height = *std::max_element(p.page_y.begin(), p.page_y.end()) -
                     *std::min_element(p.page_y.begin(), p.page_y.end());
      }
    }
  }
  bool redraw_data = true;
  bool redraw_menu = true;
  std::vector<std::string> texts;
  float box_height = 0.0f;
};

TEST_F(ClickReadout, AClickOnAnImageShowsItsPixelValueAndSpacing) {
  const IMAGE_RECORD image = shown_image();
  EXPERIMENT_RECORD e;
  click(image, e, 3.2f, 7.9f);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(redraw_data);
  EXPECT_FALSE(redraw_menu);
  EXPECT_EQ(texts, (std::vector<std::string>{" X = 4", " Y = 8", "  I = 408.0000"}));
  EXPECT_NEAR(box_height, 0.07f, 1.0e-4f);

  // With the beam centre and the distance the box is taller; the spacing
  // line comes with the image kinds that have one.
  e.beam_centre_defined = true;
  e.x_beam = 1.0f;
  e.y_beam = 1.0f;
  e.distance_defined = true;
  e.sample_distance = 0.1f;
  e.x_pixel_size = 1.0e-3f;
  e.y_pixel_size = 1.0e-3f;
  e.wavelength = 1.0e-10f;
  IMAGE_RECORD kind = image;
  kind.image_type = 0;
  click(kind, e, 3.2f, 7.9f);
  EXPECT_EQ(texts.size(), 3u);
  EXPECT_NEAR(box_height, 0.09f, 1.0e-4f);
  kind.image_type = 1;
  click(kind, e, 3.2f, 7.9f);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3].substr(0, 6), "  d = ");
  // A cake in d-spacing shows the clicked X itself.
  kind.image_type = 6;
  click(kind, e, 3.25f, 7.9f);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[3], "  d = 3.250000 A");
  // On the beam centre there is no angle: no spacing line.
  kind.image_type = 1;
  click(kind, e, 1.0f, 1.0f);
  EXPECT_EQ(texts.size(), 3u);
}

TEST_F(ClickReadout, TheEdgesOfTheDataCountAndBeyondThemNothingIsDrawn) {
  const IMAGE_RECORD image = shown_image();
  const EXPERIMENT_RECORD e;
  // The top right corner reports the last column and row.
  click(image, e, 20.0f, 10.0f);
  EXPECT_EQ(texts, (std::vector<std::string>{" X = 20", " Y = 10", "  I = 2010.000"}));
  click(image, e, 20.5f, 5.0f);
  EXPECT_TRUE(texts.empty());
  EXPECT_FALSE(redraw_data);
  EXPECT_FALSE(redraw_menu);
}

TEST_F(ClickReadout, TwoClicksOnTheColourBarChooseThePartOfTheRangeBetweenThem) {
  GS_SET_IMAGESCALE(1, 0.0f, 1000.0f, status);
  const IMAGE_RECORD image = shown_image();
  bool drawn = false;
  GS_REGION bar;
  GS_INQ_DLUTPC(drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  ASSERT_TRUE(drawn);
  const float width = bar.x_max - bar.x_min;
  const float middle_y = 0.5f * (bar.y_min + bar.y_max);
  // The second click, at three quarters of the bar, ends the selection.
  fake_x11().events.push_back(press_at(bar.x_min + 0.75f * width, middle_y));
  const float first_x = PG_PC2WC(true, bar.x_min + 0.25f * width, status);
  const float first_y = PG_PC2WC(false, middle_y, status);
  redraw_data = false;
  redraw_menu = false;
  TVO_CLICK(image, first_x, first_y, EXPERIMENT_RECORD{}, redraw_data, redraw_menu, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(redraw_menu);
  int32_t mode = 0;
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 1);
  EXPECT_NEAR(minimum, 250.0f, 0.5f);
  EXPECT_NEAR(maximum, 750.0f, 0.5f);
}

// In the scaling menu opened from its button, two clicks on the colour bar
// choose the part of the range between them; the menu stays until EXIT,
// and a click on the data there is read out.
TEST_F(ClickReadout, TwoClicksOnTheColourBarInTheScalingMenuChooseARangeAndTheMenuStays) {
  GS_SET_IMAGESCALE(1, 0.0f, 1000.0f, status);
  const IMAGE_RECORD image = shown_image();
  bool drawn = false;
  GS_REGION bar;
  GS_INQ_DLUTPC(drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  ASSERT_TRUE(drawn);
  // A first call with no input to come draws the menu, which tells where
  // its EXIT box is.
  TVO_GUI_ZSCALE(image, EXPERIMENT_RECORD{}, false, 0.0f, 0.0f, status);
  IO_STATUS_RESET(status);
  ASSERT_GE(gs_store().menu_boxes.count, 1);
  const GS_REGION exit_box = gs_store().menu_boxes.boxes[0];

  const float width = bar.x_max - bar.x_min;
  const float middle_y = 0.5f * (bar.y_min + bar.y_max);
  float data_x = 0.0f;
  float data_y = 0.0f;
  GS_REGION page;
  GS_INQ_DGPP(page.x_min, page.y_min, page.x_max, page.y_max, status);
  data_x = 0.5f * (page.x_min + page.x_max);
  data_y = 0.5f * (page.y_min + page.y_max);
  fake_x11().events.push_back(press_at(bar.x_min + 0.25f * width, middle_y));
  fake_x11().events.push_back(press_at(bar.x_min + 0.75f * width, middle_y));
  fake_x11().events.push_back(press_at(data_x, data_y));
  fake_x11().events.push_back(
      press_at(0.5f * (exit_box.x_min + exit_box.x_max), 0.5f * (exit_box.y_min + exit_box.y_max)));
  fake_x11().primitives.clear();
  TVO_GUI_ZSCALE(image, EXPERIMENT_RECORD{}, false, 0.0f, 0.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(fake_x11().events.empty());
  int32_t mode = 0;
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 1);
  EXPECT_NEAR(minimum, 250.0f, 0.5f);
  EXPECT_NEAR(maximum, 750.0f, 0.5f);
  const std::vector<FakePrimitive> texts = primitives_of("TEXT");
  EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const FakePrimitive& p) { return p.text.rfind("  I = ", 0) == 0; }),
            texts.end());
}

TEST_F(ClickReadout, ABadRecordIsRefusedAndNothingDrawn) {
  IMAGE_RECORD image = shown_image();
  image.roi.x_end = 21;
  click(image, EXPERIMENT_RECORD{}, 3.0f, 3.0f);
  EXPECT_EQ(status, TVO_BASE + 5);
  EXPECT_TRUE(texts.empty());
}

// A click on the graph of a row reads the value under it, also where the
// values are too wide for single precision to draw as they are (the graph
// is drawn in units of a power of ten of them).
TEST_F(ClickReadout, AClickOnAGraphReadsTheValueUnderIt) {
  for (const double step : {0.75e38, 0.25, 0.5e-30}) {
    SCOPED_TRACE(step);
    IMAGE_RECORD row = make_image(9, 1);
    for (int32_t x = 1; x <= 9; ++x) at(row, x, 1) = static_cast<float>((x - 5) * step);
    fake_x11().primitives.clear();
    GS_MPLOT(row, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Where the graph drew the third value: a click there.
    float wx = 0.0f;
    float wy = 0.0f;
    bool found = false;
    for (const FakePrimitive& p : primitives_of("PL"))
      for (std::size_t i = 0; p.x.size() > 2 && i < p.x.size() && !found; ++i)
        if (p.x[i] == row.XAXIS[2]) {
          wx = p.x[i];
          wy = p.y[i];
          found = true;
        }
    ASSERT_TRUE(found);
    click(row, EXPERIMENT_RECORD{}, wx, wy);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(texts[1].rfind(" Y = ", 0), 0u) << texts[1];
    const double shown = std::strtod(texts[1].c_str() + 5, nullptr);
    EXPECT_NEAR(shown, -2.0 * step, 1e-5 * step) << texts[1];
  }
}

}  // namespace
}  // namespace talvo::test::data_readout_test
