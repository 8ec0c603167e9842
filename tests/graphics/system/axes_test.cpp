// Axes, ticks, numbers and grids of graphs, drawn through the recording
// window driver: the automatic tick choice, linear numbers with and without
// a power-of-ten factor, logarithmic axes, the frame and grid flags, the
// argument checks, and one frame printed to PostScript and rendered by
// Ghostscript.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/graphs/axes.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/grids.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::axes_test {
namespace {

// The graph's page rectangle.
constexpr float PX0 = 0.1f, PY0 = 0.2f, PX1 = 0.6f, PY1 = 0.7f;

class Axes : public GsDrawingTest {
 protected:
  // A graph over the data region on the page rectangle above, as the graph
  // engine leaves it before it draws the axes.
  void graph(float x_min, float y_min, float x_max, float y_max) {
    PG_VIEWPORT(PX0, PY0, PX1, PY1, status);
    PG_DATAWINDOW(x_min, y_min, x_max, y_max, status);
    GS_SET_DGPP(PX0, PY0, PX1, PY1, status);
    GS_SET_DDDR(x_min, y_min, x_max, y_max, status);
    ASSERT_EQ(status, STATUS_GOOD);
    fake_x11().primitives.clear();
  }
  static std::vector<FakePrimitive> lines() { return primitives_of("PL"); }
};

bool near(float a, float b) { return std::fabs(a - b) <= 1.0e-5f * std::max(1.0f, std::fabs(b)); }

TEST_F(Axes, AutomaticTicksChooseOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    float lo, hi;
    float start, interval;
    int32_t number;
  } cases[] = {
      {0.0f, 1.0f, 0.0f, 0.1f, 11},       {0.0f, 7.0f, 0.0f, 1.0f, 8},
      {-3.7f, 12.2f, -2.0f, 2.0f, 8},     {0.0f, 20000.0f, 0.0f, 2000.0f, 11},
      {-0.5f, 0.5f, -0.5f, 0.1f, 11},     {-7.0f, -3.0f, -7.0f, 0.5f, 9},
      {1.0f, 1.0001f, 1.0f, 1.0e-5f, 11}, {-1.0e30f, 1.0e30f, -1.0e30f, 2.0e29f, 11},
      {2.0e-7f, 9.0e-7f, 2.0e-7f, 1.0e-7f, 8},
  };
  for (const Case& c : cases) {
    float start = 0.0f, interval = 0.0f;
    int32_t number = 0;
    int32_t s = STATUS_GOOD;
    GS_CAL_TICKS(c.lo, c.hi, start, interval, number, s);
    EXPECT_EQ(s, STATUS_GOOD) << c.lo << " " << c.hi;
    EXPECT_TRUE(near(start, c.start)) << c.lo << " " << c.hi << ": " << start;
    EXPECT_TRUE(near(interval, c.interval)) << c.lo << " " << c.hi << ": " << interval;
    EXPECT_EQ(number, c.number) << c.lo << " " << c.hi;
  }
  // Reversed, empty and unbounded ranges have no ticks.
  for (const auto& [lo, hi] : std::vector<std::pair<float, float>>{
           {1.0f, 0.0f}, {5.0f, 5.0f}, {0.0f, INFINITY}, {NAN, 1.0f}}) {
    float start = 0.0f, interval = 0.0f;
    int32_t number = 0;
    int32_t s = STATUS_GOOD;
    GS_CAL_TICKS(lo, hi, start, interval, number, s);
    EXPECT_EQ(s, 140013) << lo << " " << hi;
  }
}

TEST_F(Axes, LinearNumbersTakeOutAPowerOfTenOnlyOutsideTheReadableRange) {
  struct Case {
    float start, interval;
    int32_t number;
    std::vector<std::string> texts;  // the numbers, then any factor label
  } cases[] = {
      {0.0f, 0.1f, 11, {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1.0"}},
      {0.0f, 2000.0f, 11, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2", "1.4", "1.6", "1.8", "2.0", "*10E4"}},
      {0.001f, 0.0005f, 9, {"1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "*10E-3"}},
      {0.0f, 2000.0f, 5, {"0", "2000", "4000", "6000", "8000"}},
      // Crossing zero: the tick next to zero is zero, not "-0.0".
      {-1.2f, 0.4f, 7, {"-1.2", "-0.8", "-0.4", "0.0", "0.4", "0.8", "1.2"}},
      {-30000.0f, 15000.0f, 5, {"-3.0", "-1.5", "0.0", "1.5", "3.0", "*10E4"}},
      {-3000.0f, 1500.0f, 9, {"-3000", "-1500", "0", "1500", "3000", "4500", "6000", "7500", "9000"}},
      // Every number zero: nothing to scale, no label.
      {0.0f, 1.0f, 1, {"0"}},
  };
  for (const Case& c : cases) {
    // The axis spans its ticks, as a graph's axis does.
    const float end = c.start + c.interval * static_cast<float>(std::max(1, c.number - 1));
    graph(c.start, 0.0f, end, 1.0f);
    GS_LINAXENUM(true, c.start, c.interval, c.number, 0.0f, true, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(texts_written(), c.texts) << c.start << " by " << c.interval;
  }
}

TEST_F(Axes, NumberFormatFollowsShorteningAndConstantLength) {
  struct Case {
    bool shortening, constant;
    std::vector<std::string> texts;
  } cases[] = {
      {false, false, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
      {true, false, {"0", "0.25", "0.5", "0.75", "1"}},
      {true, true, {"0.00", "0.25", "0.50", "0.75", "1.00"}},
  };
  for (const Case& c : cases) {
    GS_SET_YAXISENUM(true, 1, 1, 1.0f, 1.0f, 0.0f, 5, 2, c.shortening, c.constant, status);
    graph(0.0f, 0.0f, 1.0f, 1.0f);
    GS_LINAXENUM(false, 0.0f, 0.25f, 5, 0.0f, true, status);
    EXPECT_EQ(texts_written(), c.texts) << c.shortening << c.constant;
  }
  int32_t digits = -1;
  GS_CAL_ENUMFIELD(0.5f, 0.125f, 2, digits, status);
  EXPECT_EQ(digits, 2);
  GS_CAL_ENUMFIELD(10.0f, 5.0f, 2, digits, status);
  EXPECT_EQ(digits, 0);
}

// Ticks whose numbers would read alike in the style's digits get more
// digits, all of them, until neighbours differ; the power of ten stays that
// of the largest value. The axes of graphs and those of three-dimensional
// plots form their numbers alike; the widened numbers have a widened field,
// so a three-dimensional axis does not write them as stars.
TEST_F(Axes, NeighbouringNumbersGetMoreDigitsUntilTheyDiffer) {
  struct Case {
    bool shortening, constant;
    float start, interval;
    int32_t number;
    std::vector<std::string> texts;  // the numbers, then any factor label
  } cases[] = {
      {true, true, -9999.9f, 0.1f, 5, {"-9.9999", "-9.9998", "-9.9997", "-9.9996", "-9.9995", "*10E3"}},
      {true, true, -99999.9f, 0.1f, 3, {"-9.99999", "-9.99998", "-9.99997", "*10E4"}},
      {true, true, 0.99991f, 0.00001f, 3, {"0.99991", "0.99992", "0.99993"}},
      {true, true, -1.00009f, 0.00001f, 3, {"-1.00009", "-1.00008", "-1.00007"}},
      {true, true, 123456.1f, 0.1f, 3, {"1.234561", "1.234562", "1.234563", "*10E5"}},
      {true, true, 1.0f, 0.00001f, 3, {"1.00000", "1.00001", "1.00002"}},
      // Trailing zeros still go number by number, or all stay.
      {true, false, 1.0f, 0.00001f, 3, {"1", "1.00001", "1.00002"}},
      {false, false, 1.0f, 0.00001f, 3, {"1.00000", "1.00001", "1.00002"}},
      // Numbers that differ keep the style's digits.
      {true, true, -3.0f, 1.5f, 5, {"-3.0", "-1.5", "0.0", "1.5", "3.0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.interval << ", shortening " << c.shortening
                                    << ", constant length " << c.constant);
    GS_SET_YAXISENUM(true, 1, 1, 1.0f, 1.0f, 0.0f, 5, 2, c.shortening, c.constant, status);
    graph(0.0f, c.start - c.interval, 1.0f, c.start + c.interval * static_cast<float>(c.number));
    GS_LINAXENUM(false, c.start, c.interval, c.number, 0.0f, true, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(texts_written(), c.texts);

    GS_LINEAR_NUMBERS numbers;
    gs_linear_numbers(false, c.start, c.interval, c.number, numbers, status);
    EXPECT_EQ(status, STATUS_GOOD);
    std::vector<std::string> texts = numbers.texts;
    if (numbers.factor_label) texts.push_back(gs_factor_label(numbers.scale, status));
    EXPECT_EQ(texts, c.texts);
  }
}

TEST_F(Axes, NumbersAndTheirLabelStandWhereTheAxisSideSays) {
  graph(0.0f, 0.0f, 20000.0f, 1.0f);
  GS_LINAXENUM(true, 0.0f, 10000.0f, 3, 0.0f, true, status);
  GS_LINAXENUM(false, 0.0f, 0.5f, 3, 20000.0f, false, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 7u);
  // Numbers under a horizontal axis: centred, their top at the position.
  EXPECT_EQ(texts[1].text, "1");
  EXPECT_NEAR(texts[1].page_x[0], 0.35f, 1e-5f);
  EXPECT_NEAR(texts[1].page_y[0], PY0, 1e-5f);
  EXPECT_EQ(texts[1].attributes.text_h_align, 2);
  EXPECT_EQ(texts[1].attributes.text_v_align, 1);
  // The factor label right of the bottom right corner of the graph.
  EXPECT_EQ(texts[3].text, "*10E4");
  EXPECT_NEAR(texts[3].page_x[0], PX1 + 0.01f, 1e-5f);
  EXPECT_NEAR(texts[3].page_y[0], PY0 - 0.05f, 1e-5f);
  EXPECT_EQ(texts[3].attributes.text_h_align, 1);
  EXPECT_EQ(texts[3].attributes.text_v_align, 4);
  // Numbers right of a vertical axis: left-aligned, centred on a capital;
  // the character height is one sixtieth of the page in data units.
  EXPECT_EQ(texts[5].text, "0.5");
  EXPECT_EQ(texts[5].attributes.text_h_align, 1);
  EXPECT_EQ(texts[5].attributes.text_v_align, 6);
  EXPECT_NEAR(texts[5].attributes.text_height, 0.0166667f, 1e-6f);
  EXPECT_EQ(texts[5].attributes.text_colour, 101);
}

TEST_F(Axes, TinyCharacterScaleIsReportedAndOffMeansNoNumbers) {
  GS_SET_XAXISENUM(true, 1, 1, 0.001f, 1.0f, 0.0f, 5, 2, true, true, status);
  graph(0.0f, 0.0f, 1.0f, 1.0f);
  ConsoleCapture console;
  GS_LINAXENUM(true, 0.0f, 0.1f, 11, 0.0f, true, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(console.text(), "ERROR: GS_LINAXENUM: scale_factor_char=  0.1000000E-02\n");
  EXPECT_TRUE(texts_written().empty());
  GS_SET_XAXISENUM(false, 1, 1, 1.0f, 1.0f, 0.0f, 5, 2, true, true, status);
  GS_LINAXENUM(true, 0.0f, 0.1f, 11, 0.0f, true, status);
  EXPECT_TRUE(texts_written().empty());
}

TEST_F(Axes, LargeTicksGoWhereTheyAreToldSmallTicksStayInsideTheRange) {
  graph(0.0f, 0.0f, 1.0f, 1.0f);
  GS_LINTICKS(true, 0.0f, 1.0f, 0.0f, -0.5f, 0.5f, 4, 1, true, false, 0.02f, 0.01f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> pl = lines();
  ASSERT_EQ(pl.size(), 1u + 4u + 2u);
  EXPECT_EQ(pl[0].x, (std::vector<float>{0.0f, 1.0f}));
  std::vector<float> large, small;
  for (std::size_t i = 1; i < pl.size(); ++i) {
    EXPECT_EQ(pl[i].x[0], pl[i].x[1]);
    EXPECT_EQ(pl[i].y[1], 0.0f);  // nothing on the positive side
    (pl[i].y[0] == -0.02f ? large : small).push_back(pl[i].x[0]);
  }
  EXPECT_EQ(large, (std::vector<float>{-0.5f, 0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(small, (std::vector<float>{0.25f, 0.75f}));

  // Both sides cross the axis; neither gives ticks of no length.
  struct Sides {
    bool negative, positive;
    float from, to;
  } sides[] = {{true, true, 0.48f, 0.52f}, {false, false, 0.5f, 0.5f}, {false, true, 0.5f, 0.52f}};
  for (const Sides& s : sides) {
    fake_x11().primitives.clear();
    GS_LINTICKS(false, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f, 2, 0, s.negative, s.positive, 0.02f, 0.01f, status);
    ASSERT_EQ(lines().size(), 3u);
    EXPECT_NEAR(lines()[1].x[0], s.from, 1e-6f);
    EXPECT_NEAR(lines()[1].x[1], s.to, 1e-6f);
  }
}

// An x axis at y = 128 of a y range 80 single-precision steps high, on a
// linear and a logarithmic axis: every tick keeps its page length (large
// ticks 0.01 of the page on each side, small ones 0.005), where lengths
// added in data units would vanish or snap to whole steps.
TEST_F(Axes, TicksKeepTheirPageLengthOnARangeOfFewSteps) {
  const float height = 128.0012f - 128.0f;  // as the data window holds it
  const float y_scale = (PY1 - PY0) / height;
  for (const bool logarithmic : {false, true}) {
    SCOPED_TRACE(logarithmic ? "logarithmic" : "linear");
    graph(0.0f, 128.0f, 2.0f, 128.0012f);
    if (logarithmic)
      GS_ALOGTICKS(true, 0.0f, 2.0f, 128.0006f, true, true, 0.01f / y_scale, 0.005f / y_scale, status);
    else
      GS_LINTICKS(true, 0.0f, 2.0f, 128.0006f, 0.0f, 1.0f, 3, 1, true, true, 0.01f / y_scale, 0.005f / y_scale,
                  status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive> pl = lines();
    ASSERT_GE(pl.size(), 5u);
    const float axis_y = pl[0].page_y[0];
    EXPECT_NEAR(axis_y, PY0 + (PY1 - PY0) * (128.0006f - 128.0f) / height, 1e-5f);
    int large = 0;
    for (std::size_t i = 1; i < pl.size(); ++i) {
      const float half = (pl[i].page_y[1] - pl[i].page_y[0]) / 2.0f;
      EXPECT_NEAR(pl[i].page_y[0] + half, axis_y, 1e-5f);
      EXPECT_TRUE(std::fabs(half - 0.01f) < 1e-5f || std::fabs(half - 0.005f) < 1e-5f) << half;
      large += std::fabs(half - 0.01f) < 1e-5f ? 1 : 0;
    }
    EXPECT_EQ(large, 3);
    float w[4];
    PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
    EXPECT_EQ(std::vector<float>(w, w + 4), (std::vector<float>{0.0f, 128.0f, 2.0f, 128.0012f}));
  }
}

TEST_F(Axes, TickLengthsAndGapsArePageUnitsTurnedIntoDataUnits) {
  graph(0.0f, 0.0f, 10.0f, 100.0f);
  GS_LINAXIS(true, 0.0f, 10.0f, 0.0f, 0.0f, 5.0f, 3, true, false, true, true, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> pl = lines();
  // Axis line, 3 large ticks, 9 small ticks in each of the two intervals.
  ASSERT_EQ(pl.size(), 1u + 3u + 18u);
  EXPECT_NEAR(pl[1].page_y[1] - pl[1].page_y[0], 0.01f, 1e-6f);
  EXPECT_NEAR(pl[4].page_y[1] - pl[4].page_y[0], 0.005f, 1e-6f);
  EXPECT_EQ(pl[0].attributes.line_colour, 101);
  const std::vector<FakePrimitive> texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NEAR(texts[0].page_y[0], PY0 - 0.013f, 1e-6f);
}

TEST_F(Axes, LogarithmicNumbersThinOutWithTheNumberOfPositions) {
  struct Case {
    float lo, hi;
    std::vector<std::string> texts;  // decades first, then the multiples
  } cases[] = {
      {0.0f, 1.0f, {"1", "10", "2", "3", "4", "6"}},
      {0.0f, 2.0f, {"1", "10", "100", "3", "30"}},
      {0.2f, 0.9f, {"2", "3", "4", "5", "6", "7"}},
      {-2.0f, 2.0f, {"0.01", "0.1", "1", "10", "100"}},
      {0.0f, 0.5f, {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    graph(0.0f, c.lo, 1.0f, c.hi);
    GS_ALOGAXENUM(false, 2, c.lo, c.hi, 0.0f, true, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(texts_written(), c.texts) << c.lo << " to " << c.hi;
  }
  graph(-3.0f, 0.0f, 3.0f, 1.0f);
  GS_ALOGAXENUM(true, 1, -3.0f, 3.0f, 0.0f, true, status);
  EXPECT_EQ(texts_written(), (std::vector<std::string>{"10E-3", "10E-2", "10E-1", "10E0", "10E1", "10E2", "10E3"}));
}

// Over every decade from 1E-7 to 1E+7, and below 1E-31, the numbers are the
// decade marks as meant, k times a power of ten, never the rounding of the
// logarithm (a mark of 2E+4 is not "20000.01") nor 0 for a tiny mark.
TEST_F(Axes, LogarithmicNumbersAreTheMarksAsMeantOverFourteenDecades) {
  struct Case {
    int32_t decade;
    std::vector<std::string> texts;  // 1, 10, then 2, 3, 4 and 6 times the decade
  } cases[] = {
      {-7, {"1.E-7", "1.E-6", "2.E-7", "3.E-7", "4.E-7", "6.E-7"}},
      {-6, {"1.E-6", "1.E-5", "2.E-6", "3.E-6", "4.E-6", "6.E-6"}},
      {-5, {"1.E-5", "1.E-4", "2.E-5", "3.E-5", "4.E-5", "6.E-5"}},
      {-4, {"1.E-4", "1.E-3", "2.E-4", "3.E-4", "4.E-4", "6.E-4"}},
      {-3, {"1.E-3", "0.01", "2.E-3", "3.E-3", "4.E-3", "6.E-3"}},
      {-2, {"0.01", "0.1", "0.02", "0.03", "0.04", "0.06"}},
      {-1, {"0.1", "1", "0.2", "0.3", "0.4", "0.6"}},
      {0, {"1", "10", "2", "3", "4", "6"}},
      {1, {"10", "100", "20", "30", "40", "60"}},
      {2, {"100", "1000", "200", "300", "400", "600"}},
      {3, {"1000", "10000", "2000", "3000", "4000", "6000"}},
      {4, {"10000", "1.E5", "20000", "30000", "40000", "60000"}},
      {5, {"1.E5", "1.E6", "2.E5", "3.E5", "4.E5", "6.E5"}},
      {6, {"1.E6", "1.E7", "2.E6", "3.E6", "4.E6", "6.E6"}},
      // Below 1E-31 as above it.
      {-32, {"1.E-32", "1.E-31", "2.E-32", "3.E-32", "4.E-32", "6.E-32"}},
      {-33, {"1.E-33", "1.E-32", "2.E-33", "3.E-33", "4.E-33", "6.E-33"}},
      {-37, {"1.E-37", "1.E-36", "2.E-37", "3.E-37", "4.E-37", "6.E-37"}},
  };
  for (const Case& c : cases) {
    const float lo = static_cast<float>(c.decade);
    graph(0.0f, lo, 1.0f, lo + 1.0f);
    GS_ALOGAXENUM(false, 2, lo, lo + 1.0f, 0.0f, true, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(texts_written(), c.texts) << "decade " << c.decade;
  }
}

// Positions closer than their numbers are wide: a number that would reach
// one already written is left out, the decades first kept; every number
// written stands at its own position.
TEST_F(Axes, CrowdedLogarithmicNumbersLeaveOneOutRatherThanOverlap) {
  const float lo = 4.0f;
  const float hi = std::log10(60000.0f);
  for (const float width : {0.5f, 0.25f, 0.12f}) {
    SCOPED_TRACE("axis " + std::to_string(width) + " wide");
    PG_VIEWPORT(PX0, PY0, PX0 + width, PY1, status);
    PG_DATAWINDOW(lo, 0.0f, hi, 1.0f, status);
    fake_x11().primitives.clear();
    GS_ALOGAXENUM(true, 2, lo, hi, 0.0f, true, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive> texts = primitives_of("TEXT");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "10000");
    const std::vector<std::string> marks = {"10000", "20000", "30000", "40000", "50000", "60000"};
    std::vector<std::pair<float, float>> boxes;
    for (const FakePrimitive& t : texts) {
      ASSERT_NE(std::find(marks.begin(), marks.end(), t.text), marks.end()) << t.text;
      const float at = PX0 + width * (std::log10(std::stof(t.text)) - lo) / (hi - lo);
      EXPECT_NEAR(t.page_x[0], at, 1.0e-4f) << t.text;
      const float half = 0.5f * drawn_width(t);
      for (const auto& [low, high] : boxes)
        EXPECT_TRUE(t.page_x[0] + half <= low || t.page_x[0] - half >= high) << t.text << " overlaps";
      boxes.emplace_back(t.page_x[0] - half, t.page_x[0] + half);
    }
    if (width == 0.5f) {
      EXPECT_GE(texts.size(), 5u);
    }
    if (width == 0.12f) {
      EXPECT_LE(texts.size(), 3u);
    }
  }
}

TEST_F(Axes, LogarithmicTicksDropSmallTicksBeyondTwentyDecades) {
  struct Case {
    float lo, hi;
    std::size_t large, small;
  } cases[] = {{0.0f, 20.0f, 21, 160}, {0.0f, 21.0f, 22, 0}, {0.2f, 0.9f, 0, 6}, {-1.5f, -0.5f, 1, 8}};
  for (const Case& c : cases) {
    graph(0.0f, c.lo, 1.0f, c.hi);
    GS_ALOGTICKS(false, c.lo, c.hi, 0.0f, true, false, 0.02f, 0.01f, status);
    ASSERT_EQ(status, STATUS_GOOD);
    std::size_t large = 0, small = 0;
    const std::vector<FakePrimitive> pl = lines();
    for (std::size_t i = 1; i < pl.size(); ++i) {
      EXPECT_GE(pl[i].y[0], c.lo);
      EXPECT_LE(pl[i].y[0], c.hi);
      (std::fabs(pl[i].x[0] + 0.02f) < 1e-6f ? large : small)++;
    }
    EXPECT_EQ(large, c.large) << c.lo << " to " << c.hi;
    EXPECT_EQ(small, c.small) << c.lo << " to " << c.hi;
  }
}

TEST_F(Axes, FrameDrawsTheAxesTheStylesAskForAndStoresItsTicks) {
  struct Case {
    int32_t x_style, y_style;
    std::size_t axis_lines, texts;
  } cases[] = {{0, 0, 4, 2 * 11 + 2 * 8}, {1, 1, 2, 11 + 8}, {2, 2, 4, 11 + 8}, {0, 1, 3, 2 * 11 + 8}};
  for (const Case& c : cases) {
    GS_SET_AXESSTYLE(c.x_style, c.y_style, status);
    GS_SET_HAXESSTYLE(1, 1.0f, 2, 0.01f, 0.005f, 0, status);
    GS_SET_VAXESSTYLE(1, 1.0f, 3, 0.01f, 0.005f, 0, status);
    graph(0.0f, 0.0f, 1.0f, 7.0f);
    GS_AXISFRAME(status);
    ASSERT_EQ(status, STATUS_GOOD);
    std::size_t axis_lines = 0;
    for (const FakePrimitive& p : lines()) {
      const bool along_x = p.y[0] == p.y[1] && p.x[0] == 0.0f && p.x[1] == 1.0f;
      const bool along_y = p.x[0] == p.x[1] && p.y[0] == 0.0f && p.y[1] == 7.0f;
      axis_lines += along_x || along_y ? 1 : 0;
    }
    EXPECT_EQ(axis_lines, c.axis_lines) << c.x_style << c.y_style;
    EXPECT_EQ(texts_written().size(), c.texts) << c.x_style << c.y_style;
  }
  bool automatic = false;
  float start = 0.0f, interval = 0.0f;
  int32_t number = 0;
  GS_INQ_YLTICKS(automatic, start, interval, number, status);
  EXPECT_TRUE(automatic);
  EXPECT_EQ(start, 0.0f);
  EXPECT_EQ(interval, 1.0f);
  EXPECT_EQ(number, 8);
}

TEST_F(Axes, GridsFollowTheTicksAndFineLinesStayInsideTheRange) {
  GS_SET_GRID(true, true, true, false, status);
  GS_SET_AXESLOGLIN(false, true, status);
  GS_SET_VAXESSTYLE(1, 1.0f, 1, 0.01f, 0.005f, 4, status);
  graph(0.0f, 0.0f, 2.0f, 1.0f);
  GS_GRID(status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::size_t h_coarse = 0, h_fine = 0, v_coarse = 0;
  for (const FakePrimitive& p : lines()) {
    if (p.y[0] == p.y[1]) {
      EXPECT_EQ(p.x, (std::vector<float>{0.0f, 2.0f}));
      EXPECT_GE(p.y[0], 0.0f);
      EXPECT_LE(p.y[0], 1.0f + 1e-6f);
      (p.attributes.line_type == 4 ? h_coarse : h_fine)++;
    } else {
      EXPECT_EQ(p.y, (std::vector<float>{0.0f, 1.0f}));
      EXPECT_EQ(p.attributes.line_type, 4);
      ++v_coarse;
    }
  }
  EXPECT_EQ(h_coarse, 11u);   // y ticks 0 to 1 by 0.1
  EXPECT_EQ(h_fine, 10u * 4u);
  EXPECT_EQ(v_coarse, 3u);    // the decades 1, 10 and 100; no fine vertical grid

  // Coarse lines given by hand are drawn outside the range, fine ones not.
  fake_x11().primitives.clear();
  GS_LINGRID(false, 0.0f, 1.0f, -1.0f, 1.0f, 3, 1, 0.0f, 1.0f, status);
  std::vector<float> at;
  for (const FakePrimitive& p : lines()) at.push_back(p.x[0]);
  EXPECT_EQ(at, (std::vector<float>{-1.0f, 0.0f, 1.0f, 0.5f}));
}

TEST_F(Axes, BadArgumentsFailWithTheirStatusAndDrawNothing) {
  graph(0.0f, 0.0f, 1.0f, 1.0f);
  struct Case {
    const char* what;
    void (*call)(int32_t&);
    int32_t expected;
  } cases[] = {
      {"ticks reversed", [](int32_t& s) { GS_LINTICKS(true, 1, 0, 0, 0, 1, 2, 0, true, true, 0, 0, s); }, 140013},
      {"ticks count", [](int32_t& s) { GS_LINTICKS(true, 0, 1, 0, 0, 1, -1, 0, true, true, 0, 0, s); }, 140017},
      {"small count", [](int32_t& s) { GS_LINTICKS(true, 0, 1, 0, 0, 1, 2, 101, true, true, 0, 0, s); }, 140017},
      {"tick length", [](int32_t& s) { GS_LINTICKS(true, 0, 1, 0, 0, 1, 2, 0, true, true, 0, -1, s); }, 140021},
      {"log ticks", [](int32_t& s) { GS_ALOGTICKS(true, 1, 1, 0, true, true, 0, 0, s); }, 140013},
      {"log length", [](int32_t& s) { GS_ALOGTICKS(true, 0, 1, 0, true, true, -1, 0, s); }, 140021},
      {"log axis", [](int32_t& s) { GS_ALOGAXIS(true, 2, 1, 0, 0, true, true, true, true, s); }, 140013},
      {"log numbers", [](int32_t& s) { GS_ALOGAXENUM(true, 2, 1, 0, 0, true, s); }, 140021},
      {"numbers count", [](int32_t& s) { GS_LINAXENUM(true, 0, 1, -1, 0, true, s); }, 140017},
      {"grid count", [](int32_t& s) { GS_LINGRID(true, 0, 1, 0, 1, -1, 0, 0, 1, s); }, 140017},
      {"log grid x", [](int32_t& s) { GS_ALOGGRID(true, 1, 0, 1, 1, true, s); }, 140013},
      {"log grid y", [](int32_t& s) { GS_ALOGGRID(true, 0, 1, 1, 1, true, s); }, 140014},
      {"mode", [](int32_t& s) { GS_EXPONT(0, 0, 3, 1, 1, true, 2, 0.1f, s); }, 140017},
      {"exponent", [](int32_t& s) { GS_EXPONT(0, 0, 1, 1, 1, true, 100, 0.1f, s); }, 140017},
      {"height", [](int32_t& s) { GS_EXPONT(0, 0, 1, 1, 1, true, 2, 0.0f, s); }, 140021},
  };
  for (const Case& c : cases) {
    int32_t s = STATUS_GOOD;
    c.call(s);
    EXPECT_EQ(s, c.expected) << c.what;
  }
  EXPECT_TRUE(fake_x11().primitives.empty());

  ConsoleCapture console;
  int32_t s = STATUS_GOOD;
  GS_LINAXIS(true, 2.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, true, true, true, true, s);
  EXPECT_EQ(s, 140013);
  s = STATUS_GOOD;
  GS_LINAXIS(true, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, -3, true, true, true, true, s);
  EXPECT_EQ(s, 140017);
  EXPECT_EQ(console.text(),
            "GS_LINAXIS: minaxis =   2.000000     maxaxis =   1.000000    \n"
            "GS_LINAXIS: numlargeticks =           -3\n");
}

TEST_F(Axes, APrintedFrameWithGridRendersInGhostscript) {
  GS_CAL_COLOURS(status);
  const std::string name = "axes_frame.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  GS_SET_HAXESSTYLE(1, 6.0f, 1, 0.02f, 0.01f, 0, status);
  GS_SET_VAXESSTYLE(1, 6.0f, 1, 0.02f, 0.01f, 0, status);
  GS_SET_GRID(false, true, false, false, status);
  GS_SET_VCOARSEGRID(1, 6.0f, 3, status);
  graph(0.0f, 0.0f, 4.0f, 1.0f);
  GS_AXISFRAME(status);
  GS_GRID(status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  auto px = [](float p) { return (180.0 + 7871.0 * p) / 10.0; };
  auto py = [](float p) { return (230.0 + 7871.0 * p) / 10.0; };
  int r = 0, g = 0, b = 0;
  // The bottom axis line is black between the grid lines, a vertical grid
  // line (x = 1, a quarter of the way across) red, and the space between
  // grid lines white.
  pages[0].at_point(px(PX0 + 0.03125f), py(PY0), r, g, b);
  EXPECT_LT(r + g + b, 100) << r << " " << g << " " << b;
  pages[0].at_point(px(PX0 + 0.125f), py(0.5f * (PY0 + PY1)), r, g, b);
  EXPECT_GT(r, 200);
  EXPECT_LT(g + b, 100) << r << " " << g << " " << b;
  pages[0].at_point(px(PX0 + 0.15625f), py(0.5f * (PY0 + PY1)), r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);
  // The numbers stand under the axis: something dark below "2.0".
  bool dark = false;
  for (float dy = 0.015f; dy <= 0.035f; dy += 0.002f)
    for (float dx = -0.01f; dx <= 0.01f; dx += 0.002f) {
      pages[0].at_point(px(0.5f * (PX0 + PX1) + dx), py(PY0 - dy), r, g, b);
      dark = dark || r + g + b < 200;
    }
  EXPECT_TRUE(dark);
}

}  // namespace
}  // namespace talvo::test::axes_test
