// The large ticks and their numbers shared by the graph axes, the colour
// bar and the axes of three-dimensional plots: on ranges wide and narrow,
// near zero and far from it, tiny and huge, the ticks stand at whole
// multiples of an interval of 1, 2 or 5 times a power of ten, the numbers
// read in even steps of that interval with the digits it needs, and a graph
// drawn over a narrow range far from zero places its ticks and numbers at
// equal spacing on the page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/three_d/axes_3d.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/linear_numbers.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::tick_values_test {
namespace {

struct Range {
  const char* what;
  float lo, hi;
  const char* first_text;  // the first and the last number, the power of ten
  const char* last_text;
  const char* factor;      // "" without one
};

const std::vector<Range>& ranges() {
  static const std::vector<Range> all = {
      {"-1E-20 x (1 +- 1E-6)", -1.000001e-20f, -0.999999e-20f, "-1.0000010", "-0.9999990", "*10E-20"},
      {"1000 +- 1E-4", 999.9999f, 1000.0001f, "999.99990", "1000.00010", ""},
      {"-27.70006 to -27.69988", -27.70006f, -27.69988f, "-27.70004", "-27.69990", ""},
      {"1E5 to 1E5 + 1", 1.0e5f, 100001.0f, "1.000000", "1.000010", "*10E5"},
      {"1E8 + 0 to 200", 1.0e8f, 1.000002e8f, "1.0000000", "1.0000020", "*10E8"},
      {"-0.5 to 0.5", -0.5f, 0.5f, "-0.5", "0.5", ""},
      {"0 to 1000", 0.0f, 1000.0f, "0", "1000", ""},
      {"1E-30 to 3E-30", 1.0e-30f, 3.0e-30f, "1.0", "3.0", "*10E-30"},
      {"1E30 to 5E30", 1.0e30f, 5.0e30f, "1.0", "5.0", "*10E30"},
      {"-3E-3 to 2E-3", -3.0e-3f, 2.0e-3f, "-3.0", "2.0", "*10E-3"},
  };
  return all;
}

// Digits after the point of a number's text.
int fraction_digits(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

using TickValues = GsTest;

TEST_F(TickValues, TicksStandAtWholeMultiplesOfAnEvenIntervalAndTheirNumbersReadInEvenSteps) {
  defaults();
  for (const Range& r : ranges()) {
    SCOPED_TRACE(r.what);
    int32_t status_here = STATUS_GOOD;
    const GS_TICKS ticks = gs_automatic_ticks(r.lo, r.hi, status_here);
    ASSERT_EQ(status_here, STATUS_GOOD);
    // An interval of 1, 2 or 5 times a power of ten, about ten to the range.
    const double power = std::pow(10.0, std::floor(std::log10(ticks.interval) + 1e-9));
    const double multiple = ticks.interval / power;
    EXPECT_TRUE(std::fabs(multiple - 1.0) < 1e-9 || std::fabs(multiple - 2.0) < 1e-9 ||
                std::fabs(multiple - 5.0) < 1e-9)
        << ticks.interval;
    EXPECT_GE(ticks.number, 4);
    EXPECT_LE(ticks.number, 12);
    // The first tick a whole multiple of the interval, the first at or just
    // above the minimum; the last the last at or just below the maximum.
    const double k = ticks.start / ticks.interval;
    EXPECT_NEAR(k, std::round(k), 1e-6) << ticks.start;
    const double range = static_cast<double>(r.hi) - r.lo;
    EXPECT_GE(ticks.start, r.lo - range * 1e-4);
    EXPECT_LT(ticks.start - ticks.interval, r.lo);
    EXPECT_LE(ticks.at(ticks.number - 1), r.hi + range * 1e-4);
    EXPECT_GT(ticks.at(ticks.number), r.hi);

    GS_LINEAR_NUMBERS numbers;
    gs_axis_numbers(gs_enum_style(false, status_here), ticks.start, ticks.interval, ticks.number, numbers,
                    status_here);
    ASSERT_EQ(status_here, STATUS_GOOD);
    ASSERT_EQ(numbers.texts.size(), static_cast<std::size_t>(ticks.number));
    for (std::string& text : numbers.texts) text.erase(0, text.find_first_not_of(' '));
    EXPECT_EQ(numbers.texts.front(), r.first_text);
    EXPECT_EQ(numbers.texts.back(), r.last_text);
    EXPECT_EQ(numbers.factor_label ? gs_factor_label(numbers.scale, status_here) : "", r.factor);
    // Each number is its tick's value, and neighbours differ by the interval.
    const double step = ticks.interval / numbers.scale;
    const int digits = fraction_digits(numbers.texts.front());
    for (std::size_t i = 0; i < numbers.texts.size(); ++i) {
      const std::string& text = numbers.texts[i];
      EXPECT_EQ(fraction_digits(text), digits) << text;
      const double value = std::strtod(text.c_str(), nullptr);
      EXPECT_NEAR(value, ticks.at(static_cast<int32_t>(i)) / numbers.scale, 1e-3 * step) << text;
      if (i > 0)
        EXPECT_NEAR(value - std::strtod(numbers.texts[i - 1].c_str(), nullptr), step, 1e-3 * step) << text;
    }
    // No more digits than the interval needs: one fewer would write the
    // step's last digit away (the style writes a whole step without a point).
    const int needed = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    EXPECT_EQ(digits, needed);
  }
}

TEST_F(TickValues, ARangeWithoutWidthOrWithoutFiniteEndsHasNoTicks) {
  for (const auto& [lo, hi] : {std::pair{1.0f, 0.0f}, std::pair{2.0f, 2.0f}, std::pair{0.0f, INFINITY}}) {
    int32_t status_here = STATUS_GOOD;
    gs_automatic_ticks(lo, hi, status_here);
    EXPECT_EQ(status_here, GS_BASE + 13) << lo << " " << hi;
  }
}

TEST_F(TickValues, TicksAtAWiderIntervalStartAtItsFirstMultipleInTheRange) {
  const GS_TICKS ticks = gs_ticks_at_interval(999.9999f, 1000.0001f, 1.0e-4);
  EXPECT_NEAR(ticks.start, 999.9999, 1e-12);
  EXPECT_EQ(ticks.number, 3);
  EXPECT_NEAR(ticks.at(2), 1000.0001, 1e-12);
}

// A graph over a narrow range far from zero in both directions, drawn on
// the recording driver: the large ticks of the frame's bottom and left axes
// stand at equal spacing on the page, their numbers at equal spacing beside
// them, reading the tick values, and grid lines at the ticks.
class NarrowGraph : public GsDrawingTest {
 protected:
  // The graph of x 1E5 to 1E5 + 1 against y -27.70006 to -27.69988, its
  // drawn graph page position.
  GS_REGION draw() {
    GS_SET_GPP(0.1f, 0.3f, 0.6f, 0.9f, status);
    GS_SET_AUTODDR(false, false, false, false, status);
    const float x[2] = {1.0e5f, 100001.0f};
    const float y[2] = {-27.70006f, -27.69988f};
    GS_SET_DDR(x[0], y[0], x[1], y[1], status);
    GS_XYSGRAPH(2, 1, 2, x, y, "", "", "", status);
    GS_REGION dgpp{};
    GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
    return dgpp;
  }
};

// The places along one axis of the texts written, in order, with their texts.
struct Placed {
  std::vector<std::string> texts;
  std::vector<double> at;
};

void expect_even(const std::vector<double>& at, double tolerance, const char* what) {
  ASSERT_GE(at.size(), 3u) << what;
  const double step = (at.back() - at.front()) / static_cast<double>(at.size() - 1);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], step, tolerance) << what << " " << i;
}

TEST_F(NarrowGraph, TicksAndNumbersStandAtEqualSpacing) {
  const GS_REGION dgpp = draw();
  ASSERT_EQ(status, STATUS_GOOD);
  Placed x_numbers, y_numbers;
  std::vector<double> x_ticks, y_ticks;
  for (const FakePrimitive& p : fake_x11().primitives) {
    if (p.kind == "TEXT" && p.text.find("*10E") != std::string::npos) continue;
    if (p.kind == "TEXT" && p.page_y[0] < dgpp.y_min && p.page_x[0] > dgpp.x_min - 0.01f) {
      x_numbers.texts.push_back(p.text);
      x_numbers.at.push_back(p.page_x[0]);
    } else if (p.kind == "TEXT" && p.page_x[0] < dgpp.x_min && p.page_y[0] > dgpp.y_min - 0.01f) {
      y_numbers.texts.push_back(p.text);
      y_numbers.at.push_back(p.page_y[0]);
    } else if (p.kind == "PL" && p.page_x.size() == 2) {
      // Large ticks of the bottom axis rise from its line; of the left
      // axis they reach right from it; the longest ones only.
      const float dx = std::fabs(p.page_x[1] - p.page_x[0]);
      const float dy = std::fabs(p.page_y[1] - p.page_y[0]);
      if (dx == 0.0f && dy > 0.0f && dy < 0.05f && std::fabs(std::min(p.page_y[0], p.page_y[1]) - dgpp.y_min) < 1e-5f)
        x_ticks.push_back(p.page_x[0]);
      if (dy == 0.0f && dx > 0.0f && dx < 0.05f && std::fabs(std::min(p.page_x[0], p.page_x[1]) - dgpp.x_min) < 1e-5f)
        y_ticks.push_back(p.page_y[0]);
    }
  }
  const std::vector<std::string> expected_x = {"1.000000", "1.000001", "1.000002", "1.000003", "1.000004", "1.000005",
                                               "1.000006", "1.000007", "1.000008", "1.000009", "1.000010"};
  const std::vector<std::string> expected_y = {"-27.70004", "-27.70002", "-27.70000", "-27.69998",
                                               "-27.69996", "-27.69994", "-27.69992", "-27.69990"};
  std::vector<std::string> written_x;
  for (const std::string& t : x_numbers.texts) written_x.push_back(t.substr(t.find_first_not_of(' ')));
  std::vector<std::string> written_y;
  for (const std::string& t : y_numbers.texts) written_y.push_back(t.substr(t.find_first_not_of(' ')));
  // Crowded numbers are left out, every other one alike.
  for (std::size_t i = 0; i < written_x.size(); ++i)
    EXPECT_NE(std::find(expected_x.begin(), expected_x.end(), written_x[i]), expected_x.end()) << written_x[i];
  EXPECT_EQ(written_y, expected_y);
  // The bottom axis's ticks come twice (from the large ticks of both the
  // frame's bottom and, drawn downwards, its top), the small ones between.
  std::sort(x_ticks.begin(), x_ticks.end());
  x_ticks.erase(std::unique(x_ticks.begin(), x_ticks.end()), x_ticks.end());
  std::sort(y_ticks.begin(), y_ticks.end());
  y_ticks.erase(std::unique(y_ticks.begin(), y_ticks.end()), y_ticks.end());
  // A thousandth of a tick interval: well under a device unit on paper.
  const double x_space = (dgpp.x_max - dgpp.x_min) / 10.0;
  const double y_space = (dgpp.y_max - dgpp.y_min) / 8.0;
  expect_even(x_numbers.at, 1e-3 * x_space, "x numbers");
  expect_even(y_numbers.at, 1e-3 * y_space, "y numbers");
  expect_even(x_ticks, 1e-3 * x_space / 5.0, "x ticks");
  expect_even(y_ticks, 1e-3 * y_space / 5.0, "y ticks");
}

// The coarse grid of the same graph: a line across the frame at every
// large tick of each axis, where the tick stands.
TEST_F(NarrowGraph, GridLinesStandAtTheTicks) {
  GS_SET_GRID(true, true, false, false, status);
  const GS_REGION dgpp = draw();
  ASSERT_EQ(status, STATUS_GOOD);
  std::vector<float> x_lines, y_lines, x_ticks, y_ticks;
  const float width = dgpp.x_max - dgpp.x_min;
  const float height = dgpp.y_max - dgpp.y_min;
  for (const FakePrimitive& p : primitives_of("PL")) {
    if (p.page_x.size() != 2) continue;
    const float dx = std::fabs(p.page_x[1] - p.page_x[0]);
    const float dy = std::fabs(p.page_y[1] - p.page_y[0]);
    const bool inside_x = p.page_x[0] > dgpp.x_min + 1e-4f && p.page_x[0] < dgpp.x_max - 1e-4f;
    const bool inside_y = p.page_y[0] > dgpp.y_min + 1e-4f && p.page_y[0] < dgpp.y_max - 1e-4f;
    if (dx == 0.0f && dy > 0.99f * height && inside_x) x_lines.push_back(p.page_x[0]);
    if (dy == 0.0f && dx > 0.99f * width && inside_y) y_lines.push_back(p.page_y[0]);
    // The longer ticks along the frame's bottom and left edges.
    if (dx == 0.0f && dy > 0.0f && dy < 0.05f && std::fabs(std::min(p.page_y[0], p.page_y[1]) - dgpp.y_min) < 1e-5f &&
        inside_x)
      x_ticks.push_back(p.page_x[0]);
    if (dy == 0.0f && dx > 0.0f && dx < 0.05f && std::fabs(std::min(p.page_x[0], p.page_x[1]) - dgpp.x_min) < 1e-5f &&
        inside_y)
      y_ticks.push_back(p.page_y[0]);
  }
  ASSERT_GE(x_lines.size(), 5u);
  ASSERT_GE(y_lines.size(), 5u);
  const auto nearest = [](const std::vector<float>& all, float at) {
    float best = 1.0f;
    for (float a : all) best = std::min(best, std::fabs(a - at));
    return best;
  };
  for (float at : x_lines) EXPECT_LT(nearest(x_ticks, at), 1e-5f) << "x grid line at " << at;
  for (float at : y_lines) EXPECT_LT(nearest(y_ticks, at), 1e-5f) << "y grid line at " << at;
}

// The height axis of the surface viewer over -1E-20 x (1 +- 1E-6): its
// numbers read in even steps of the ticks' interval.
TEST_F(NarrowGraph, ThreeDimensionalAxisNumbersReadInEvenSteps) {
  PG_DATAWINDOW(-1.0f, -1.0f, 1.0f, 1.0f, status);
  GS_3LINAXIS(3, 0.0f, 1.0f, -1.000001e-20f, -0.999999e-20f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f, true, 3, 3, status);
  ASSERT_EQ(status, STATUS_GOOD);
  std::vector<std::string> texts;
  for (const std::string& t : texts_written())
    if (t.find("*10E") == std::string::npos) texts.push_back(t.substr(t.find_first_not_of(' ')));
  ASSERT_GE(texts.size(), 3u);
  EXPECT_EQ(texts.front(), "-1.0000010");
  double step = 0.0;
  for (std::size_t i = 1; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].size() - texts[i].find('.'), texts[0].size() - texts[0].find('.')) << texts[i];
    const double d = std::strtod(texts[i].c_str(), nullptr) - std::strtod(texts[i - 1].c_str(), nullptr);
    if (i == 1) step = d;
    EXPECT_NEAR(d, step, 1e-3 * std::fabs(step)) << texts[i];
  }
}

}  // namespace
}  // namespace talvo::test::tick_values_test
