// The texts around a graph, the key and the annotations through the
// recording window driver, on a graph whose data (0..10, 0..100) fill the
// page rectangle (0.1, 0.4)-(0.6, 0.9): sizes and gaps are page units.
#include <cmath>
#include <string>
#include <vector>

#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/graphs/annotation_drawing.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/graph_key.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/graph_titles.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::graph_texts_drawing_test {
namespace {

// Calls the routines that draw titles, labels, annotations and the key, and checks the primitives
// that the fake window driver records. The fixture first gives the low-level transform and the
// stored graph regions the same numbers, so expected page positions can be worked out by hand:
// data point (5, 50) falls on (0.35, 0.65). The recorded list grows with each call, so tests clear
// it before looking at a new drawing. Several tests write straight into gs_store() to set up the
// state that the drawing routines read.
constexpr float PI = 3.14159265f;

class GraphTexts : public GsDrawingTest {
 protected:
  // The base class prepares the driver and the status that graph_on relies on, so it runs first.
  void SetUp() override {
    GsDrawingTest::SetUp();
    graph_on(0.0f, 10.0f);
  }
  // The transform and the stored regions of a graph of the given x range.
  void graph_on(float x_min, float x_max) {
    PG_DATAWINDOW(x_min, 0.0f, x_max, 100.0f, status);
    PG_VIEWPORT(0.1f, 0.4f, 0.6f, 0.9f, status);
    GS_SET_DDR(x_min, 0.0f, x_max, 100.0f, status);
    GS_SET_DDDR(x_min, 0.0f, x_max, 100.0f, status);
    GS_SET_DGPP(0.1f, 0.4f, 0.6f, 0.9f, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
};

// Compares one recorded text with its expected page position, height, alignment and angle. The
// size is asserted before page_x[0] is read; a failed assertion leaves only this helper, and the
// calling test goes on.
void expect_text(const FakePrimitive& p, const std::string& text, float page_x, float page_y, float height,
                 int h_align, int v_align, float angle) {
  EXPECT_EQ(p.kind, "TEXT");
  EXPECT_EQ(p.text, text);
  ASSERT_EQ(p.page_x.size(), 1u);
  EXPECT_NEAR(p.page_x[0], page_x, 1e-5f);
  EXPECT_NEAR(p.page_y[0], page_y, 1e-5f);
  EXPECT_NEAR(p.attributes.text_height, height, 1e-6f);
  EXPECT_EQ(p.attributes.text_h_align, h_align);
  EXPECT_EQ(p.attributes.text_v_align, v_align);
  // Angles one turn apart are the same direction.
  EXPECT_NEAR(std::remainder(p.attributes.text_angle - angle, 360.0f), 0.0f, 1e-3f) << p.attributes.text_angle;
}

TEST_F(GraphTexts, TitleAndXLabelStandAtTheirGapsAboveAndBelowTheData) {
  GS_TITLE("Scan 1   ", status);
  GS_XLABEL("2-theta", status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 2u);
  // Centred on the text without its trailing blanks, baseline 0.045 above
  // the top of the data area, 0.02 high.
  expect_text(texts[0], "Scan 1", 0.35f, 0.945f, 0.02f, 2, 4, 0.0f);
  // Both texts are centred on (0.1 + 0.6) / 2 = 0.35. The label lies 0.045 below the data area,
  // 0.4 - 0.045 = 0.355, and its height is one sixtieth of the page unit.
  expect_text(texts[1], "2-theta", 0.35f, 0.355f, 0.0166667f, 2, 4, 0.0f);

  // Blank texts and texts whose style does not draw give nothing.
  fake_x11().primitives.clear();
  GS_TITLE("", status);
  GS_TITLE("    ", status);
  GS_YLABEL("  ", status);
  GS_SET_XLABELSTYLE(false, 1, 1, 1.0f, 1.0f, 0.0f, status);
  GS_XLABEL("2-theta", status);
  EXPECT_TRUE(fake_x11().primitives.empty());
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(GraphTexts, HeightScaleOfZeroIsReportedAndOnlyThatTextIsLeftOut) {
  gs_store().title_style.height = 0.0f;  // the setter refuses it
  ConsoleCapture console;
  GS_TITLE("Title", status);
  GS_XLABEL("X", status);
  EXPECT_EQ(status, STATUS_GOOD);
  // rfind with position 0 asks whether the output begins with this message; the value printed
  // after it is left open. The status stays good, which is why the x label is still drawn.
  EXPECT_EQ(console.text().rfind("ERROR: GS_TITLE: char_height = ", 0), 0u) << console.text();
  const auto texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "X");
}

TEST_F(GraphTexts, YLabelOrientations) {
  struct Case {
    int32_t orientation;
    int h_align, v_align;
    float angle;
  };
  // Orientation 0 is drawn like 2, horizontally. The anchor is the same in all three cases: 0.1 -
  // 0.045 = 0.055 across and the middle of the data area, 0.65, in height.
  for (const Case& c : {Case{1, 2, 4, 90.0f}, Case{2, 3, 3, 0.0f}, Case{0, 3, 3, 0.0f}}) {
    SCOPED_TRACE(c.orientation);
    gs_store().ylabel_orientation = c.orientation;
    fake_x11().primitives.clear();
    GS_YLABEL("Intensity ", status);
    // A later text is horizontal, right-aligned and centred in height.
    PG_TEXT(5.0f, 50.0f, "after", status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto texts = primitives_of("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    expect_text(texts[0], "Intensity", 0.055f, 0.65f, 0.0166667f, c.h_align, c.v_align, c.angle);
    // For orientation 1 the label was drawn at 90 degrees with alignments 2 and 4, so these checks
    // show that none of that carries over to the next text.
    EXPECT_NEAR(texts[1].attributes.text_angle, 0.0f, 1e-3f);
    EXPECT_EQ(texts[1].attributes.text_h_align, 3);
    EXPECT_EQ(texts[1].attributes.text_v_align, 3);
  }
}

TEST_F(GraphTexts, AnnotationBlockKeepsThePlaceOfABlankLine) {
  GS_ATEXT(status);
  EXPECT_TRUE(fake_x11().primitives.empty());
  // A reference into the live store, so clearing style.draw further down takes effect on the next
  // GS_ATEXT.
  GS_ATEXT_STYLE& style = gs_store().atext_style;
  style.x = 0.2f;
  style.y = 0.3f;
  gs_store().atext_count = 3;
  gs_store().atext[0] = "First line";
  gs_store().atext[1] = "    ";
  gs_store().atext[2] = "Third  ";
  GS_ATEXT(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  // The blank second line is not drawn but still uses up its pitch of 0.03: the third line stands
  // at 0.3 - 0.06 = 0.24, not at 0.27.
  ASSERT_EQ(texts.size(), 2u);
  expect_text(texts[0], "First line", 0.2f, 0.3f, 0.0166667f, 1, 1, 0.0f);
  // Two line pitches of 1.8 sixtieths below the first.
  expect_text(texts[1], "Third", 0.2f, 0.3f - 2.0f * 1.8f / 60.0f, 0.0166667f, 1, 1, 0.0f);

  fake_x11().primitives.clear();
  style.draw = false;
  GS_ATEXT(status);
  EXPECT_TRUE(fake_x11().primitives.empty());
}

TEST_F(GraphTexts, ArrowsInPageCoordinatesStayOnThePage) {
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.num_arrows = 3;
  s.arrows[0] = GS_ARROW{true, 5.0f, 50.0f, 5.0f, 50.0f};  // head on its tail: left out
  s.arrows[1] = GS_ARROW{false, 0.3f, 0.6f, 0.2f, 0.5f};
  s.arrows[2] = GS_ARROW{true, 8.0f, 80.0f, 2.0f, 20.0f};
  s.arrow_styles[1].line_colour = 4;
  s.arrow_styles[1].line_type = 2;
  std::vector<std::vector<float>> page_x;
  // Doubling the x range moves data x = 8 from page 0.5 to 0.3, while an arrow given in page
  // coordinates must not move.
  for (float x_max : {10.0f, 20.0f}) {
    graph_on(0.0f, x_max);
    fake_x11().primitives.clear();
    GS_ARROWS(status);
    ASSERT_EQ(status, STATUS_GOOD);
    const auto lines = primitives_of("PL");
    // Two arrows of a shaft and an open head each.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].attributes.line_colour, 104);
    EXPECT_EQ(lines[0].attributes.line_type, 2);
    EXPECT_EQ(lines[2].attributes.line_colour, 101);
    page_x.push_back(lines[0].page_x);
    page_x.push_back(lines[2].page_x);
  }
  EXPECT_EQ(page_x[0], page_x[2]);  // page arrow: the same place
  EXPECT_NE(page_x[1], page_x[3]);  // data arrow: moves with the data range
}

TEST_F(GraphTexts, AnnotationLabelsRunAtTheirAngle) {
  GS_ATTRIBUTE_STORE& s = gs_store();
  s.num_labels = 2;
  s.labels[0] = GS_ALABEL{false, 0.3f, 0.7f, "Peak"};
  s.labels[1] = GS_ALABEL{true, 5.0f, 50.0f, "Centre"};
  // Stored angles are in radians and recorded ones in degrees, so a quarter turn is expected as
  // 90.
  s.label_styles[0].angle = PI / 2.0f;
  s.label_styles[1].height = 2.0f;
  s.label_styles[1].colour = 3;
  GS_ALABELS(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 2u);
  // Unlike titles, labels are drawn with trailing blanks, filled up to 132 characters (4 + 128
  // here, 6 + 126 for the next). A height scale of 1 gives 0.01.
  expect_text(texts[0], "Peak" + std::string(128, ' '), 0.3f, 0.7f, 0.01f, 1, 4, 90.0f);
  expect_text(texts[1], "Centre" + std::string(126, ' '), 0.35f, 0.65f, 0.02f, 1, 4, 0.0f);
  EXPECT_EQ(texts[1].attributes.text_colour, 103);
}

class Key : public GraphTexts {
 protected:
  void SetUp() override {
    GraphTexts::SetUp();
    GS_SET_KEY(true, 0.1f, 0.05f, 0.6071067f, 0.2928933f, true, status);
    // Gives each of the 40 curves a line without markers or error bars, so a key sample is exactly
    // one polyline.
    for (int32_t c = 1; c <= 40; ++c) GS_SET_CURVESTYLE(c, true, false, false, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
};

TEST_F(Key, SamplesThenFrameThenLabelsInTheKeyRectangle) {
  ::GS_KEY(3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto& p = fake_x11().primitives;
  ASSERT_EQ(p.size(), 3u + 1u + 3u);
  // The key is 0.2428933 high. The rows share the middle 80 percent of it, with a tenth left free
  // above and below, so three rows are about 0.0648 high each.
  const float row = 0.8f * 0.2428933f / 3.0f;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float top = 0.2928933f - 0.1f * 0.2428933f - static_cast<float>(i) * row;
    ASSERT_EQ(p[i].kind, "PL");
    ASSERT_EQ(p[i].page_x.size(), 3u);
    // Across the key width of 0.5071067 the sample runs from 10 to 30 percent and the label starts
    // at 40: 0.1 + 0.0507107 = 0.150711, for example.
    EXPECT_NEAR(p[i].page_x[0], 0.150711f, 1e-5f);
    EXPECT_NEAR(p[i].page_x[2], 0.252132f, 1e-5f);
    EXPECT_NEAR(p[i].page_y[0], top - 0.25f * row, 1e-5f);
    EXPECT_NEAR(p[i].page_y[2], top - 0.75f * row, 1e-5f);
    expect_text(p[4 + i], "Curve   " + std::to_string(i + 1) + std::string(123, ' '), 0.302843f, top - 0.5f * row,
                0.0166667f, 1, 3, 0.0f);
  }
  EXPECT_EQ(page_points(p[3]), (std::vector<std::pair<float, float>>{{0.1f, 0.05f},
                                                                      {0.6071067f, 0.05f},
                                                                      {0.6071067f, 0.2928933f},
                                                                      {0.1f, 0.2928933f},
                                                                      {0.1f, 0.05f}}));
  // The transform of the graph is back.
  float w[4], v[4];
  // Anything drawn over the graph after the key depends on this window and viewport, so GS_KEY
  // must put them back.
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  PG_INQ_VIEWPORT(v[0], v[1], v[2], v[3], status);
  EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0.0f, 0.0f, 10.0f, 100.0f}));
  EXPECT_EQ(std::vector<float>(v, v + 4), (std::vector<float>{0.1f, 0.4f, 0.6f, 0.9f}));
}

TEST_F(Key, SampleErrorBarsAreAFractionOfTheKey) {
  GS_SET_CURVESTYLE(1, false, false, true, status);
  GS_SET_ERRORBARS(true, false, status);
  ::GS_KEY(1, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto lines = primitives_of("PL");
  ASSERT_EQ(lines.size(), 3u + 1u);  // three bars and the frame
  // Each bar reaches 4 percent of the key width to either side of its point, about 0.0203,
  // whatever the data range is.
  EXPECT_NEAR(lines[0].page_x[0], 0.150711f - 0.04f * 0.5071067f, 1e-5f);
  EXPECT_NEAR(lines[0].page_x[1], 0.150711f + 0.04f * 0.5071067f, 1e-5f);
}

TEST_F(Key, EmptyKeysAndKeysOfManyCurves) {
  ::GS_KEY(0, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(fake_x11().primitives.size(), 1u);  // the frame only
  EXPECT_EQ(fake_x11().primitives[0].x.size(), 5u);

  // Curves beyond 40 repeat the styles and labels of the first 40, as the
  // curves of the graph do.
  fake_x11().primitives.clear();
  ::GS_KEY(41, status);
  EXPECT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 41u);
  // Curve 41 takes the label of curve 1, yet it still has a row of its own, giving 41 texts.
  EXPECT_EQ(texts[40].text.substr(0, 9), "Curve   1");

  fake_x11().primitives.clear();
  GS_SET_KEY(false, 0.1f, 0.05f, 0.6071067f, 0.2928933f, true, status);
  ::GS_KEY(3, status);
  EXPECT_TRUE(fake_x11().primitives.empty());
}

}  // namespace
}  // namespace talvo::test::graph_texts_drawing_test
