// Drawing primitives and styles through the recording window driver: the
// checks of the style setters, the colour codes turned into indices, and
// the points and attributes of every shape.
#include <cmath>
#include <string>
#include <vector>

#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/graphs/shapes.h"
#include "graphics/system/graphs/text_block.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::primitives_test {
namespace {

using Primitives = GsDrawingTest;

// Single precision, so angles built from it miss the exact quarter turns by a little; the arc
// checks below allow 1e-5 for that.
constexpr float PI = 3.14159265f;

// Each case passes one bad argument to a setter and expects three things: the case's status, no
// call reaching the driver, and the case's console text. The lambdas capture nothing, which is
// what lets them convert to the plain function pointer in Case.
TEST_F(Primitives, StyleChecksRefuseBadValuesAndSetNothing) {
  struct Case {
    const char* what;
    void (*call)(int32_t&);
    int32_t status;
    const char* console;
  };
  const Case cases[] = {
      {"line width 0", [](int32_t& s) { GS_LINESTYLE(1, 0.0f, 1, s); }, 140021, ""},
      {"line colour -1", [](int32_t& s) { GS_LINESTYLE(1, 1.0f, -1, s); }, 140017, ""},
      {"fill type 5", [](int32_t& s) { GS_FILLSTYLE(5, 1, s); }, 140017, "GS_FILLSTYLE: fill_style = "},
      {"fill colour -1", [](int32_t& s) { GS_FILLSTYLE(1, -1, s); }, 140017, "GS_FILLSTYLE: fill_style = "},
      {"marker scale 0", [](int32_t& s) { GS_MARKERSTYLE(2, 0.0f, 1, s); }, 140021, ""},
      {"marker colour -2", [](int32_t& s) { GS_MARKERSTYLE(2, 1.0f, -2, s); }, 140017, ""},
      {"text height 0",
       [](int32_t& s) { GS_TEXTSTYLE(1, 1, 0.0f, 1.0f, 0.0f, 3, 1, 1, 0.0f, 1.0f, s); }, 140021,
       "ERROR: GS_TEXTSTYLE: char_height = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that the check for no calls speaks of this setter alone.
    fake_x11().calls.clear();
    // A status of its own for each case: the code left by one refusal must not reach the next
    // setter.
    int32_t s = STATUS_GOOD;
    ConsoleCapture console;
    c.call(s);
    const std::string out = console.text();
    EXPECT_EQ(s, c.status);
    EXPECT_TRUE(fake_x11().calls.empty());
    if (*c.console != '\0') {
      // rfind with position 0 can match at the start of the text and nowhere else, so this is a
      // prefix check; the values printed after the prefix are left open.
      EXPECT_EQ(out.rfind(c.console, 0), 0u) << out;
    } else {
      EXPECT_EQ(out, "");
    }
  }
}

// The setters are judged by the attributes recorded with the next primitive, so a line has to be
// drawn after them. The table turns code 3 into index 103, 5 into 105 and 6 into 106.
TEST_F(Primitives, ColourCodesDrawWithTheirIndicesAndOddCodesWithCodeOne) {
  GS_LINESTYLE(2, 1.5f, 3, status);
  GS_FILLSTYLE(0, 6, status);
  GS_MARKERSTYLE(4, 2.0f, 5, status);
  GS_LINE(0.1f, 0.1f, 0.2f, 0.2f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // A copy, since later drawing appends to the vector and may move its elements.
  const FakeAttributes a = fake_x11().primitives.back().attributes;
  EXPECT_EQ(a.line_type, 2);
  EXPECT_FLOAT_EQ(a.line_width, 1.5f);
  EXPECT_EQ(a.line_colour, 103);
  EXPECT_EQ(a.fill_colour, 106);
  EXPECT_EQ(a.marker_type, 4);
  EXPECT_EQ(a.marker_colour, 105);
  // Codes 0 and 16 have no entry in the colour table.
  for (int32_t code : {0, 16}) {
    GS_LINESTYLE(1, 1.0f, code, status);
    GS_LINE(0.1f, 0.1f, 0.2f, 0.2f, status);
    // 101 is the index of code 1: a code without an entry falls back to it and leaves the status
    // good.
    EXPECT_EQ(fake_x11().primitives.back().attributes.line_colour, 101) << code;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

// The expected angles are in degrees, counter-clockwise, and agree with atan2(-up_x, up_y): an up
// vector of (1, 0) points right, which turns the text by -90. The vector (0, 0) has no direction
// and gives level text.
TEST_F(Primitives, TextAngleFollowsTheUpVector) {
  struct Case {
    float up_x, up_y, angle;
  };
  for (const Case& c : {Case{0.0f, 0.0f, 0.0f}, Case{0.0f, 1.0f, 0.0f}, Case{1.0f, 0.0f, -90.0f},
                        Case{-1.0f, 0.0f, 90.0f}}) {
    GS_TEXTSTYLE(2, 4, 0.02f, 1.0f, 0.0f, 3, 2, 3, c.up_x, c.up_y, status);
    PG_TEXT(0.1f, 0.1f, "A", status);
    const FakeAttributes a = fake_x11().primitives.back().attributes;
    EXPECT_NEAR(a.text_angle, c.angle, 1e-3f) << c.up_x << " " << c.up_y;
    EXPECT_EQ(a.text_font, 2);
    EXPECT_EQ(a.text_colour, 104);
    EXPECT_EQ(a.text_h_align, 2);
    EXPECT_EQ(a.text_v_align, 3);
    EXPECT_NEAR(a.text_height, 0.02f, 1e-6f);
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

// The corners run (0.1, 0.2), (0.3, 0.2), (0.3, 0.4), (0.1, 0.4). The fill takes these four, while
// the outline repeats the first as a fifth point. The fill is drawn first, so the outline lies on
// top of it.
TEST_F(Primitives, RectangleFillsFourCornersAndClosesItsOutline) {
  GS_RECTANGLE(GS_REGION{0.1f, 0.2f, 0.3f, 0.4f}, false, false, status);
  EXPECT_TRUE(fake_x11().primitives.empty());
  GS_RECTANGLE(GS_REGION{0.1f, 0.2f, 0.3f, 0.4f}, true, true, status);
  ASSERT_EQ(fake_x11().primitives.size(), 2u);
  EXPECT_EQ(fake_x11().primitives[0].kind, "FA");
  EXPECT_EQ(fake_x11().primitives[0].x, (std::vector<float>{0.1f, 0.3f, 0.3f, 0.1f}));
  EXPECT_EQ(fake_x11().primitives[1].kind, "PL");
  EXPECT_EQ(fake_x11().primitives[1].y, (std::vector<float>{0.2f, 0.2f, 0.4f, 0.4f, 0.2f}));
  EXPECT_EQ(status, STATUS_GOOD);

  ConsoleCapture console;
  // Equal x limits are refused as well as reversed ones: a rectangle of no width gives 140013.
  GS_RECTANGLE(GS_REGION{0.3f, 0.2f, 0.3f, 0.4f}, true, true, status);
  EXPECT_EQ(status, 140013);
  // Reset so that the code of the y check cannot be mistaken for the one left by the x check.
  status = STATUS_GOOD;
  GS_RECTANGLE(GS_REGION{0.1f, 0.4f, 0.3f, 0.2f}, true, true, status);
  EXPECT_EQ(status, 140014);
  EXPECT_NE(console.text().find("IO_RECTANGLE_CHECK: y_min, y_max  = "), std::string::npos);
  // Still the two primitives from above: neither refused rectangle drew a part of itself.
  EXPECT_EQ(fake_x11().primitives.size(), 2u);
}

// The triangle gives a fill and an outline, the kite an outline alone because its last flag is
// off, hence three primitives.
TEST_F(Primitives, TriangleAndKite) {
  GS_TRIANGLE(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, true, true, status);
  GS_KITE(0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.8f, true, false, status);
  ASSERT_EQ(fake_x11().primitives.size(), 3u);
  EXPECT_EQ(fake_x11().primitives[0].x.size(), 3u);
  EXPECT_EQ(fake_x11().primitives[1].x, (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
  const FakePrimitive kite = fake_x11().primitives[2];
  EXPECT_EQ(kite.kind, "PL");
  ASSERT_EQ(kite.x.size(), 5u);
  // The kite is given by its centre and two corners; the other two are mirrored through the
  // centre: 2 * 0.5 - 0.6 = 0.4 in x and 2 * 0.5 - 0.8 = 0.2 in y.
  EXPECT_NEAR(kite.x[2], 0.4f, 1e-6f);
  EXPECT_NEAR(kite.y[3], 0.2f, 1e-6f);
  EXPECT_EQ(status, STATUS_GOOD);
}

// Four segments put a point at every quarter turn, beginning at the left end and going over the
// top: (0.3, 0.5), (0.5, 0.6), (0.7, 0.5), (0.5, 0.4). The outline adds the start again, the fill
// does not.
TEST_F(Primitives, EllipseOfFourSegmentsIsADiamond) {
  GS_ELLIPSE(0.5f, 0.5f, 0.2f, 0.1f, true, true, 4, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(fake_x11().primitives.size(), 2u);
  EXPECT_EQ(fake_x11().primitives[0].x.size(), 4u);
  const FakePrimitive outline = fake_x11().primitives[1];
  const float want_x[5] = {0.3f, 0.5f, 0.7f, 0.5f, 0.3f};
  const float want_y[5] = {0.5f, 0.6f, 0.5f, 0.4f, 0.5f};
  ASSERT_EQ(outline.x.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(outline.x[i], want_x[i], 1e-6f) << i;
    EXPECT_NEAR(outline.y[i], want_y[i], 1e-6f) << i;
  }
}

TEST_F(Primitives, EllipseArgumentChecks) {
  struct Case {
    float rx, ry;
    int32_t n;
    int32_t status;
  };
  // The segment count is accepted at 199 and refused at 200, and refused at 1 and 0. A negative x
  // radius and a negative y radius have separate codes, while a radius of zero is accepted.
  const Case cases[] = {{0.1f, 0.1f, 199, STATUS_GOOD}, {0.1f, 0.1f, 200, 140009}, {0.1f, 0.1f, 1, 140009},
                        {0.1f, 0.1f, 0, 140009},        {-0.1f, 0.1f, 10, 140021}, {0.1f, -0.1f, 10, 140022},
                        {0.0f, 0.1f, 10, STATUS_GOOD}};
  for (const Case& c : cases) {
    // The plain, turned and arc routines must agree on every case, so a change to the limits of
    // one has to be made in all three.
    for (int routine = 0; routine < 3; ++routine) {
      SCOPED_TRACE(std::to_string(c.n) + " routine " + std::to_string(routine));
      int32_t s = STATUS_GOOD;
      if (routine == 0) GS_ELLIPSE(0.5f, 0.5f, c.rx, c.ry, true, true, c.n, s);
      if (routine == 1) GS_RELLIPSE(0.5f, 0.5f, c.rx, c.ry, 0.3f, true, true, c.n, s);
      if (routine == 2) GS_ARCELLIPSE(0.5f, 0.5f, c.rx, c.ry, 0.0f, 1.0f, true, true, c.n, s);
      EXPECT_EQ(s, c.status);
    }
  }
}

// The left end lies at (-0.2, 0) from the centre; a quarter turn counter-clockwise takes it to (0,
// -0.2), that is to (0.5, 0.3) on the page. Eight segments and the closing point make nine.
TEST_F(Primitives, TurnedEllipseStartsAtTheTurnedLeftEnd) {
  GS_RELLIPSE(0.5f, 0.5f, 0.2f, 0.1f, PI / 2.0f, true, false, 8, status);
  const FakePrimitive outline = fake_x11().primitives.back();
  EXPECT_NEAR(outline.x[0], 0.5f, 1e-6f);
  EXPECT_NEAR(outline.y[0], 0.3f, 1e-6f);
  EXPECT_EQ(outline.x.size(), 9u);
}

// The end angle is smaller than the start, so the sweep passes through zero: 180 degrees in four
// steps of 45, at -90, -45, 0, 45 and 90. Point 2 is therefore (1, 0); a sweep the other way would
// put it at (-1, 0). The arc stays open, with five points in both fill and outline.
TEST_F(Primitives, ArcFromThreeHalvesPiToHalfPiRunsThroughZero) {
  GS_ARCELLIPSE(0.0f, 0.0f, 1.0f, 0.5f, 1.5f * PI, 0.5f * PI, true, true, 4, status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_EQ(fake_x11().primitives.size(), 2u);
  EXPECT_EQ(fake_x11().primitives[0].x.size(), 5u);
  const FakePrimitive arc = fake_x11().primitives[1];
  ASSERT_EQ(arc.x.size(), 5u);
  EXPECT_NEAR(arc.x[0], 0.0f, 1e-5f);
  EXPECT_NEAR(arc.y[0], -0.5f, 1e-5f);
  EXPECT_NEAR(arc.x[2], 1.0f, 1e-5f);
  EXPECT_NEAR(arc.y[2], 0.0f, 1e-5f);
  EXPECT_NEAR(arc.y[4], 0.5f, 1e-5f);
}

TEST_F(Primitives, ArrowHeadKeepsItsPageSizeWhateverTheDataScale) {
  // World x runs 0..100 over the page width 0..0.5.
  PG_DATAWINDOW(0.0f, 0.0f, 100.0f, 1.0f, status);
  // World x 80 falls at page x 80 / 100 * 0.5 = 0.4. The two axes are scaled very differently, so
  // a head sized in world units would come out distorted.
  PG_VIEWPORT(0.0f, 0.0f, 0.5f, 1.0f, status);
  ::GS_ARROW(80.0f, 0.5f, 20.0f, 0.5f, 1, 2.0f, 4.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto fills = primitives_of("FA");
  ASSERT_EQ(fills.size(), 1u);
  const auto head = page_points(fills[0]);
  ASSERT_EQ(head.size(), 3u);
  // Tip at page x 0.4; corners 0.02 behind it and 0.02 to each side.
  EXPECT_NEAR(head[1].first, 0.4f, 1e-5f);
  // Compared in page units through page_points: 0.4 - 0.02 = 0.38, which is world x 76.
  EXPECT_NEAR(head[0].first, 0.38f, 1e-5f);
  EXPECT_NEAR(head[0].second, 0.52f, 1e-5f);
  EXPECT_NEAR(head[2].second, 0.48f, 1e-5f);
  const auto lines = primitives_of("PL");
  ASSERT_EQ(lines.size(), 2u);  // the shaft and the closed outline of the head
  EXPECT_EQ(lines[1].x.size(), 4u);

  fake_x11().primitives.clear();
  ::GS_ARROW(80.0f, 0.5f, 20.0f, 0.5f, 0, 2.0f, 4.0f, status);
  EXPECT_EQ(primitives_of("FA").size(), 0u);
  // Style 0 leaves the head unfilled and open: its two sides are one line of three points, without
  // the return to the start.
  EXPECT_EQ(primitives_of("PL").back().x.size(), 3u);

  fake_x11().primitives.clear();
  ::GS_ARROW(50.0f, 0.5f, 50.0f, 0.5f, 1, 2.0f, 4.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  // An arrow whose ends coincide has no direction for its head; it draws nothing and is no error.
  EXPECT_TRUE(fake_x11().primitives.empty());
  ::GS_ARROW(80.0f, 0.5f, 20.0f, 0.5f, 2, 2.0f, 4.0f, status);
  EXPECT_EQ(status, 140017);
  EXPECT_TRUE(fake_x11().primitives.empty());
}

TEST_F(Primitives, TextBlockHeightRule) {
  // Reference width 0.1 and font 1: factor 1.4.
  const std::vector<std::string> texts{"ABCDEFGH  ", "XY"};
  // The longest text counts with its trailing blanks, 10 characters; with 8 the width rule would
  // give 0.0875 and the pitch limit of 0.08 would win. The pitch is the rectangle's height over
  // one more than the number of lines: 0.3 / 3 = 0.1.
  GS_TEXT(5, 2, texts, 0.1f, 0.1f, 0.6f, 0.4f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto written = primitives_of("TEXT");
  ASSERT_EQ(written.size(), 2u);
  // min(1.4 * 0.5 / 10, 0.8 * 0.1) = 0.07; pitch 0.1.
  const float h = 0.07f;
  EXPECT_NEAR(written[0].attributes.text_height, h, 1e-6f);
  EXPECT_NEAR(written[0].x[0], 0.1f + h, 1e-6f);
  // The first line sits half a pitch below the top, 0.4 - 0.05, and the next one a full pitch
  // lower.
  EXPECT_NEAR(written[0].y[0], 0.35f, 1e-6f);
  EXPECT_NEAR(written[1].y[0], 0.25f, 1e-6f);
  EXPECT_EQ(written[0].attributes.text_h_align, 1);
  EXPECT_EQ(written[0].attributes.text_v_align, 1);
  EXPECT_EQ(written[0].attributes.line_colour, 105);
  EXPECT_EQ(written[0].attributes.fill_colour, 102);

  // A tall rectangle: the pitch limits the height.
  GS_TEXT(5, 1, texts, 0.0f, 0.0f, 0.7f, 0.05f, status);
  // The pitch is 0.05 / 2 = 0.025, so the height is 0.02, well under the 0.098 that the width
  // would allow.
  EXPECT_NEAR(primitives_of("TEXT").back().attributes.text_height, 0.8f * 0.025f, 1e-6f);
}

TEST_F(Primitives, TextBlockEdges) {
  const std::vector<std::string> texts{"A"};
  GS_TEXT(1, 0, texts, 0.1f, 0.1f, 0.6f, 0.4f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(primitives_of("TEXT").empty());
  EXPECT_FALSE(fake_x11().calls.empty());  // the styles are set

  // A block of no width is accepted and writes nothing, unlike GS_RECTANGLE, which refuses equal x
  // limits.
  GS_TEXT(1, 1, texts, 0.3f, 0.1f, 0.3f, 0.4f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(primitives_of("TEXT").empty());

  struct Case {
    int32_t max, num;
    float x_min, y_min, x_max, y_max;
    int32_t status;
  };
  // The maximum has to be positive even when no lines are asked for, and the number of lines must
  // lie from 0 to that maximum. Reversed limits give the same codes as for a rectangle.
  for (const Case& c : {Case{0, 0, 0, 0, 1, 1, 140001}, Case{1, 2, 0, 0, 1, 1, 140005},
                        Case{1, -1, 0, 0, 1, 1, 140005}, Case{1, 1, 0.5f, 0, 0.4f, 1, 140013},
                        Case{1, 1, 0, 0.5f, 1, 0.4f, 140014}}) {
    int32_t s = STATUS_GOOD;
    GS_TEXT(c.max, c.num, texts, c.x_min, c.y_min, c.x_max, c.y_max, s);
    EXPECT_EQ(s, c.status) << c.max << " " << c.num;
  }
}

TEST_F(Primitives, BackgroundFillsThePageOnlyWhenItsFlagIsOn) {
  GS_SET_BACKGROUND(false, 3, status);
  GS_BACKGROUND(status);
  EXPECT_TRUE(fake_x11().calls.empty());

  GS_SET_BACKGROUND(true, 3, status);
  // A data window unlike the page shows that the fill covers the page whatever world coordinates
  // are in force.
  PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
  GS_BACKGROUND(status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(calls_named("CLEAR"), 1);
  const auto fills = primitives_of("FA");
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].attributes.fill_colour, 103);
  EXPECT_TRUE(primitives_of("PL").empty());
  // The whole portrait page.
  EXPECT_NEAR(fills[0].page_x[1], 0.7071f, 1e-3f);
  // Corners 1 and 2 are the lower right and the upper right, in the corner order of a filled
  // rectangle.
  EXPECT_NEAR(fills[0].page_y[2], 1.0f, 1e-5f);
}

// The status is passed from call to call: a code already set on entry makes these routines return
// without drawing, and they hand it on unchanged, so the first error of a sequence survives.
TEST_F(Primitives, EnteredWithABadStatusDrawsNothing) {
  int32_t s = 140099;
  GS_LINE(0, 0, 1, 1, s);
  GS_ELLIPSE(0.5f, 0.5f, 0.1f, 0.1f, true, true, 10, s);
  GS_LINESTYLE(1, 1.0f, 1, s);
  EXPECT_EQ(s, 140099);
  EXPECT_TRUE(fake_x11().calls.empty());
}

}  // namespace
}  // namespace talvo::test::primitives_test
