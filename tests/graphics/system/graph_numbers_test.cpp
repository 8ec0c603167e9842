// Graphs of values close together, drawn by the graph engine through the
// recording window driver: the automatic data region opens only ranges that
// are empty or too narrow for single precision, by amounts of their own
// size, and the y-axis numbers tell every two neighbouring ticks apart with
// the right power of ten.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::graph_numbers_test {
namespace {

struct Plotted {
  GS_REGION region{};            // the displayed data region after the graph
  float start = 0.0f;            // the automatic y ticks
  float interval = 0.0f;
  int32_t number = 0;
  std::vector<std::string> numbers;  // the y-axis numbers, bottom to top
  double factor = 1.0;               // the power of ten of the "*10E" label
};

class GraphNumbers : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    GS_SET_GPP(0.1f, 0.4f, 0.6f, 0.9f, status);
    // Only the y axis is numbered, so every text written is one of its own.
    GS_SET_XAXISENUM(false, 1, 1, 1.0f, 1.0f, 0.0f, 5, 2, true, true, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  // The values as a curve over x = 1, 2, ..., all limits automatic.
  Plotted plot(const std::vector<float>& y) {
    std::vector<float> x(y.size());
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(i + 1);
    GS_SET_AUTODDR(true, true, true, true, status);
    fake_x11().primitives.clear();
    const int32_t n = static_cast<int32_t>(y.size());
    GS_XYSGRAPH(n, 1, n, x.data(), y.data(), "", "", "", status);
    EXPECT_EQ(status, STATUS_GOOD);
    Plotted p;
    GS_INQ_DDR(p.region.x_min, p.region.y_min, p.region.x_max, p.region.y_max, status);
    bool automatic = false;
    GS_INQ_YLTICKS(automatic, p.start, p.interval, p.number, status);
    p.numbers = texts_written();
    if (!p.numbers.empty() && p.numbers.back().rfind("*10E", 0) == 0) {
      p.factor = std::pow(10.0, std::stoi(p.numbers.back().substr(4)));
      p.numbers.pop_back();
    }
    return p;
  }
};

// Nine values evenly from lo to hi.
std::vector<float> nine(double lo, double hi) {
  std::vector<float> y;
  for (int i = 0; i < 9; ++i) y.push_back(static_cast<float>(lo + (hi - lo) * i / 8.0));
  return y;
}

// Every tick has its number, no two neighbours read alike, and each number
// times the factor is its tick's value to the last digit shown.
void expect_numbers_tell_the_ticks(const Plotted& p) {
  ASSERT_GE(p.number, 2);
  ASSERT_EQ(p.numbers.size(), static_cast<std::size_t>(p.number)) << testing::PrintToString(p.numbers);
  for (std::size_t i = 0; i < p.numbers.size(); ++i) {
    const std::string& text = p.numbers[i];
    if (i > 0) EXPECT_NE(text, p.numbers[i - 1]) << "ticks " << i - 1 << " and " << i;
    const std::size_t point = text.find('.');
    const int digits = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    const double value = static_cast<double>(p.start) + static_cast<double>(i) * p.interval;
    const double shown = std::stod(text) * p.factor;
    EXPECT_LE(std::fabs(shown - value), 0.5001 * std::pow(10.0, -digits) * p.factor + 1.0e-7 * std::fabs(value))
        << text << " for the tick at " << value;
  }
}

TEST_F(GraphNumbers, ValuesCloseTogetherAreDrawnOverTheirSpreadAndNumberedApart) {
  struct Case {
    double lo, hi;
  };
  std::vector<Case> cases = {
      {-9999.9, -9999.1},   {9999.1, 9999.9},     {-99999.9, -99999.1}, {0.99991, 0.99999},
      {-1.00009, -1.00001}, {123456.1, 123456.9}, {2.0e-6, 2.8e-6},
  };
  // Just past each power of ten, on both sides of zero.
  for (int k = -6; k <= 7; ++k) {
    const double power = std::pow(10.0, k);
    cases.push_back({1.00001 * power, 1.00009 * power});
    cases.push_back({-1.00009 * power, -1.00001 * power});
  }
  for (const Case& c : cases) {
    const std::vector<float> y = nine(c.lo, c.hi);
    SCOPED_TRACE(testing::Message() << "values " << y.front() << " to " << y.back());
    const Plotted p = plot(y);
    const auto [low, high] = std::minmax_element(y.begin(), y.end());
    const double spread = static_cast<double>(*high) - *low;
    EXPECT_LE(p.region.y_min, *low);
    EXPECT_GE(p.region.y_max, *high);
    EXPECT_LE(static_cast<double>(p.region.y_max) - p.region.y_min, 20.0 * spread)
        << p.region.y_min << " to " << p.region.y_max;
    expect_numbers_tell_the_ticks(p);
  }
}

// A single value opens by a hundredth of its own power of ten, so a point
// at 3 still gives 2.99 to 3.01 and one at 2.5E-6 is not lost in a range a
// million times wider.
TEST_F(GraphNumbers, AnEmptyRangeOpensByAHundredthOfItsPowerOfTen) {
  struct Case {
    float value, low, high;
  } cases[] = {
      {3.0f, 2.99f, 3.01f},         {5.0f, 4.99f, 5.01f},           {0.0f, -0.01f, 0.01f},
      {2.5e-6f, 2.49e-6f, 2.51e-6f}, {-40000.0f, -40100.0f, -39900.0f}, {7.0e12f, 6.99e12f, 7.01e12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value);
    const Plotted p = plot({c.value, c.value});
    EXPECT_NEAR(p.region.y_min, c.low, 1.0e-6 * std::fabs(c.low) + 1.0e-12);
    EXPECT_NEAR(p.region.y_max, c.high, 1.0e-6 * std::fabs(c.high) + 1.0e-12);
    expect_numbers_tell_the_ticks(p);
  }
}

// Values a few single-precision steps apart leave too few steps between
// ticks for their numbers: the range widens about its centre to a hundred
// steps at its largest value, and no further.
TEST_F(GraphNumbers, ARangeTooNarrowForSinglePrecisionWidensToAHundredSteps) {
  for (const float value : {1.0f, -1.0f, 123456.0f, 3.0e-20f, -7.5e9f}) {
    const float next = std::nextafter(value, HUGE_VALF);
    SCOPED_TRACE(testing::Message() << "values " << value << " and " << next);
    const Plotted p = plot({value, next, value});
    const float largest = std::max(std::fabs(p.region.y_min), std::fabs(p.region.y_max));
    const double step = static_cast<double>(std::nextafter(largest, HUGE_VALF)) - largest;
    const double width = static_cast<double>(p.region.y_max) - p.region.y_min;
    EXPECT_LE(p.region.y_min, value);
    EXPECT_GE(p.region.y_max, next);
    EXPECT_GE(width, 99.0 * step);
    EXPECT_LE(width, 101.0 * step);
    expect_numbers_tell_the_ticks(p);
  }
}

}  // namespace
}  // namespace talvo::test::graph_numbers_test
