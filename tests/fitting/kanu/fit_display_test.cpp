#include "fitting/kanu/fit_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/dialogue_options.h"
#include "fitting/kanu/kanu_fixtures.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"

namespace talvo::test::fit_display_test {

// The display of row 2 of a two-row scan: a Gaussian on a constant, fitted
// over elements 11 .. 30 of a region of elements 1 .. 40.
class FitDisplay : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    add_feature(model, FIT_GAUSSIAN, {20.0f, 50.0f, 3.0f});
    add_polynomial(model, {10.0f}, 0.5f, 39.5f);
    data.defined = true;
    data.dim = data.size = {40, 2};
    data.XAXIS = axis(40);
    data.YAXIS = axis(2);
    data.roi = {1, 1, 40, 2};
    data.title = "SCAN";
    data.z_axis_label = "Counts";
    const auto row = evaluate(model, data.XAXIS);
    data.data.assign(80, 0.0f);
    std::copy(row.begin(), row.end(), data.data.begin() + 40);
    data.variances.assign(1, 0.0f);
    model_row = row;
    set_lines(3);
  }
  void set_lines(int n) {
    model.text.lines.clear();
    for (int i = 1; i <= n; ++i) model.text.lines.push_back("LINE " + std::to_string(i));
    model.text.count = n;
  }
  void draw() {
    fake_x11().primitives.clear();
    TVO_KANUDISPLAY(data, model_row.data(), 2, 11, 30, model, status);
  }
  std::vector<FakePrimitive> lines_of_type(int32_t type) {
    std::vector<FakePrimitive> out;
    for (const auto& p : primitives_of("PL"))
      if (p.attributes.line_type == type && p.attributes.line_colour == 105) out.push_back(p);
    return out;
  }
  KanuModel model;
  IMAGE_RECORD data;
  std::vector<float> model_row;
};

TEST_F(FitDisplay, FeaturesAndModelOverTheFittedRangeInBlue) {
  draw();
  ASSERT_EQ(status, STATUS_GOOD);
  const auto dotted = lines_of_type(3);
  ASSERT_EQ(dotted.size(), 2u);
  for (const auto& p : dotted) {
    ASSERT_EQ(p.x.size(), 20u);
    EXPECT_FLOAT_EQ(p.x.front(), 10.5f);
    EXPECT_FLOAT_EQ(p.x.back(), 29.5f);
  }
  EXPECT_FLOAT_EQ(dotted[1].y[0], 5.0f);  // the constant term is half the coefficient
  const auto solid = lines_of_type(1);
  ASSERT_FALSE(solid.empty());
  EXPECT_EQ(solid.back().x.size(), 20u);
  EXPECT_FLOAT_EQ(solid.back().y[9], model_row[20]);
  // The graph page is as it was; the drawn one is the data band.
  float x1, y1, x2, y2, d1, e1, d2, e2;
  GS_INQ_GPP(x1, y1, x2, y2, status);
  GS_INQ_DGPP(d1, e1, d2, e2, status);
  EXPECT_FLOAT_EQ(d1, x1);
  EXPECT_FLOAT_EQ(e1, y1 + 0.3f * (y2 - y1));
  EXPECT_FLOAT_EQ(e2, y2);
  bool line = false, markers = false, errors = true;
  GS_INQ_CURVESTYLE(1, line, markers, errors, status);
  bool line0 = false, markers0 = false, errors0 = true;
  GS_DEF_GRAPHICS(status);
  GS_INQ_CURVESTYLE(1, line0, markers0, errors0, status);
  EXPECT_EQ(line, line0);
  EXPECT_EQ(markers, markers0);
  EXPECT_EQ(errors, errors0);
}

// Values too wide for single precision to draw as they are (the graph is
// drawn in units of a power of ten of them): the model and its features
// are drawn where they are drawn for the same shape of ordinary values.
TEST_F(FitDisplay, TheModelOfValuesOfAnyRangeIsDrawnAlike) {
  auto model_lines = [&](float scale) {
    model = KanuModel{};
    add_feature(model, FIT_GAUSSIAN, {20.0f, 100.0f * scale, 3.0f});
    add_polynomial(model, {-100.0f * scale}, 0.5f, 39.5f);
    set_lines(3);
    const auto row = evaluate(model, data.XAXIS);
    std::copy(row.begin(), row.end(), data.data.begin() + 40);
    model_row = row;
    draw();
    EXPECT_EQ(status, STATUS_GOOD);
    std::vector<FakePrimitive> lines = lines_of_type(3);
    lines.push_back(lines_of_type(1).back());
    return lines;
  };
  const std::vector<FakePrimitive> plain = model_lines(1.0f);
  const std::vector<FakePrimitive> wide = model_lines(3.0e36f);
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(wide.size(), plain.size());
  for (std::size_t l = 0; l < plain.size(); ++l) {
    ASSERT_EQ(wide[l].page_y.size(), plain[l].page_y.size());
    for (std::size_t i = 0; i < plain[l].page_y.size(); ++i)
      EXPECT_NEAR(wide[l].page_y[i], plain[l].page_y[i], 1e-4f) << "line " << l << " point " << i;
  }
}

// Where the results text goes: below in one block, in two columns, at the
// right of a narrow graph page in a wide window, or nowhere.
TEST_F(FitDisplay, ResultsTextPlacement) {
  auto text_x = [](const std::string& text) {
    for (const auto& p : primitives_of("TEXT"))
      if (p.text == text) return p.page_x.front();
    return -1.0f;
  };
  set_lines(12);
  draw();
  EXPECT_GE(text_x("LINE 12"), 0.0f);
  set_lines(13);
  draw();
  EXPECT_NEAR(text_x("LINE 1"), text_x("LINE 7"), 1e-6f);
  EXPECT_GT(text_x("LINE 8"), 0.35f);
  set_lines(30);
  draw();
  EXPECT_LT(text_x("LINE 1"), 0.0f);  // portrait window: no room at the right
  set_lines(41);
  draw();
  EXPECT_LT(text_x("LINE 1"), 0.0f);
}

// The results text is drawn whole and clear of the menu strip: above a
// strip at the foot of a portrait page, left of one at the right of a
// landscape page, on the default graph page and on the program's own.
TEST_F(FitDisplay, ResultsTextStaysClearOfTheMenuStrip) {
  fake_x11().text_width_per_height = 0.8f;  // a font that narrows with its height
  struct Case {
    bool landscape;
    bool program_page;
    GS_REGION gpp;
  };
  const Case cases[] = {
      {false, false, {}},
      {false, true, {0.08f, 0.3529f, 0.6271f, 0.92f}},
      {true, false, {}},
      {true, true, {0.08f, 0.15f, 0.75f, 0.6271f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.landscape ? "landscape" : "portrait") + (c.program_page ? " program page" : ""));
    GS_CLOSE_GRAPHICS(status);
    set_program_arguments(c.landscape ? std::vector<std::string>{"talvo", "-land"}
                                      : std::vector<std::string>{"talvo"});
    GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
    ASSERT_EQ(status, STATUS_GOOD);
    if (c.program_page) GS_SET_GPP(c.gpp.x_min, c.gpp.y_min, c.gpp.x_max, c.gpp.y_max, status);
    GS_REGION menu{};
    GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
    model.text.lines = {"POL 0    1.00000E+01", "GAUSS 1 CENTRE    2.00000E+01", "GAUSS 1 HEIGHT    5.00000E+01",
                        "GAUSS 1 WIDTH    3.00000E+00", "CHI-SQUARED    1.23456E+00"};
    model.text.count = 5;
    draw();
    ASSERT_EQ(status, STATUS_GOOD);
    int drawn = 0;
    for (const FakePrimitive& t : primitives_of("TEXT")) {
      if (t.text.find("E+0") == std::string::npos) continue;
      ++drawn;
      if (c.landscape) {
        EXPECT_LT(t.page_x[0] + drawn_width(t), menu.x_min) << t.text;
      } else {
        EXPECT_GT(t.page_y[0] - t.attributes.text_height, menu.y_max) << t.text;
      }
    }
    EXPECT_EQ(drawn, 5);
  }
}

TEST_F(FitDisplay, NegativeVariancesDrawNothing) {
  data.variances_exist = true;
  data.variances.assign(80, 1.0f);
  data.variances[45] = -1.0f;
  ConsoleCapture out;
  draw();
  EXPECT_NE(out.text().find("WARNING: Problem with variance values"), std::string::npos);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(lines_of_type(3).empty());
}

// A fitted range outside the region draws the data alone.
TEST_F(FitDisplay, FittedRangeOutsideTheRegion) {
  data.roi = {31, 1, 40, 2};
  draw();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(lines_of_type(3).empty());
}

}  // namespace talvo::test::fit_display_test
