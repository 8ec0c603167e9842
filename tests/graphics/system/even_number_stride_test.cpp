// Axes whose numbers cannot all be written clear of each other write the
// numbers of every k-th tick: on graph axes, horizontal and vertical colour
// bars, the intensity axis of the 3-D line plot and the surface viewer's
// axes, over narrow ranges far from zero and ordinary ones, long and short,
// the numbers written step evenly by 1, 2 or 5 times a power of ten, stand
// at whole multiples of that step, have the digits it needs and no more,
// and stand clear of each other.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/enumeration_style.h"
#include "graphics/system/graphs/axis_ticks.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/graphs/number_stride.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/images/colour_scale_bar.h"
#include "graphics/system/three_d/axes_3d.h"
#include "graphics/system/three_d/lines_3d_ticks.h"
#include "gs_drawing_fixture.h"
#include "lines_3d_images.h"

namespace talvo::test::even_number_stride_test {
namespace {

struct Range {
  const char* what;
  float lo, hi;
};

const std::vector<Range>& ranges() {
  static const std::vector<Range> all = {
      {"-1E-20 x (1 +- 1E-6)", -1.000001e-20f, -0.999999e-20f},
      {"1000 +- 1E-4", 999.9999f, 1000.0001f},
      {"-27.70006 to -27.69988", -27.70006f, -27.69988f},
      {"1E5 to 1E5 + 1", 1.0e5f, 100001.0f},
      {"1E8 to 1E8 + 200", 1.0e8f, 1.000002e8f},
      {"0 to 1000", 0.0f, 1000.0f},
      {"-0.5 to 0.5", -0.5f, 0.5f},
  };
  return all;
}

// A number written along an axis: its text and its place along the axis
// (page units), with its width across a horizontal axis.
struct Written {
  std::string text;
  double value = 0.0;
  float at = 0.0f;
  float width = 0.0f;
};

// The numbers among the texts drawn that the test takes, in order along
// the axis; power-of-ten labels left out.
std::vector<Written> numbers_drawn(bool along_x, const std::function<bool(const FakePrimitive&)>& taken) {
  std::vector<Written> out;
  for (const FakePrimitive& p : primitives_of("TEXT")) {
    const std::string text = p.text.substr(std::min(p.text.size(), p.text.find_first_not_of(' ')));
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !taken(p)) continue;
    out.push_back({text, value, along_x ? p.page_x[0] : p.page_y[0], drawn_width(p)});
  }
  std::sort(out.begin(), out.end(), [](const Written& a, const Written& b) { return a.at < b.at; });
  return out;
}

int fraction_digits(const std::string& text) {
  const std::size_t point = text.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// The numbers written step evenly by 1, 2 or 5 times a power of ten, at
// whole multiples of it, each with the digits of that step; along x no two
// boxes overlap, along y no two stand closer than a character's height.
void expect_even(const std::vector<Written>& numbers, bool along_x, float character_height) {
  ASSERT_GE(numbers.size(), 1u) << "no numbers";
  std::string texts;
  for (const Written& w : numbers) texts += " \"" + w.text + "\"";
  SCOPED_TRACE("numbers" + texts);
  if (numbers.size() < 2) return;
  const double measured = std::fabs(numbers[1].value - numbers[0].value);
  ASSERT_GT(measured, 0.0);
  const int power = static_cast<int>(std::floor(std::log10(measured) + 1e-6));
  const double multiple = measured / std::pow(10.0, power);
  EXPECT_TRUE(std::fabs(multiple - 1.0) < 1e-4 || std::fabs(multiple - 2.0) < 1e-4 || std::fabs(multiple - 5.0) < 1e-4)
      << "a step of " << measured;
  const double step = std::round(multiple) * std::pow(10.0, power);
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const Written& w = numbers[i];
    EXPECT_EQ(fraction_digits(w.text), std::max(0, -power)) << w.text << " in steps of " << step;
    const double k = w.value / step;
    EXPECT_NEAR(k, std::round(k), 1e-3) << w.text << " is no whole multiple of " << step;
    if (i == 0) continue;
    const Written& v = numbers[i - 1];
    EXPECT_NEAR(std::fabs(w.value - v.value), step, 1e-3 * step) << v.text << " to " << w.text;
    const float room = along_x ? 0.5f * (v.width + w.width) : character_height;
    EXPECT_GT(w.at - v.at, room) << v.text << " meets " << w.text;
  }
}

float numbers_height(bool x_style) {
  int32_t s = STATUS_GOOD;
  return gs_enum_style(x_style, s).height * 0.0166667f;
}

using EvenNumberStride = GsDrawingTest;

// The frame of a graph of the range along both axes, in a large and in a
// small graph page position.
TEST_F(EvenNumberStride, GraphAxesWriteTheirNumbersAtAnEvenStep) {
  for (const Range& r : ranges())
    for (const GS_REGION& gpp : {GS_REGION{0.1f, 0.3f, 0.6f, 0.9f}, GS_REGION{0.1f, 0.3f, 0.3f, 0.45f}}) {
      SCOPED_TRACE(std::string(r.what) + " in a graph " + std::to_string(gpp.x_max - gpp.x_min) + " wide");
      fake_x11().primitives.clear();
      GS_SET_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
      GS_SET_AUTODDR(false, false, false, false, status);
      const float x[2] = {r.lo, r.hi};
      GS_SET_DDR(r.lo, r.lo, r.hi, r.hi, status);
      GS_XYSGRAPH(2, 1, 2, x, x, "", "", "", status);
      ASSERT_EQ(status, STATUS_GOOD);
      GS_REGION f{};
      GS_INQ_DGPP(f.x_min, f.y_min, f.x_max, f.y_max, status);
      // The bottom axis's numbers are centred under their ticks, the left
      // axis's right-aligned by them.
      const float middle_x = 0.5f * (f.x_min + f.x_max);
      const float middle_y = 0.5f * (f.y_min + f.y_max);
      expect_even(numbers_drawn(true,
                                [&](const FakePrimitive& p) {
                                  return p.page_y[0] < middle_y && p.attributes.text_h_align == 2;
                                }),
                  true, numbers_height(true));
      expect_even(numbers_drawn(false,
                                [&](const FakePrimitive& p) {
                                  return p.page_x[0] < middle_x && p.attributes.text_h_align == 3;
                                }),
                  false, numbers_height(false));
    }
}

// Colour bars of the range across the page and up it, long and short.
TEST_F(EvenNumberStride, ColourBarsWriteTheirNumbersAtAnEvenStep) {
  struct Bar {
    const char* what;
    int32_t orientation;
    GS_REGION place;
  };
  const Bar bars[] = {
      {"long horizontal", 0, {0.1f, 0.1f, 0.6f, 0.13f}},
      {"short horizontal", 0, {0.1f, 0.1f, 0.3f, 0.13f}},
      {"long vertical", 1, {0.55f, 0.3f, 0.58f, 0.9f}},
      {"short vertical", 1, {0.55f, 0.3f, 0.58f, 0.4f}},
  };
  for (const Range& r : ranges())
    for (const Bar& bar : bars) {
      SCOPED_TRACE(std::string(r.what) + " on a " + bar.what + " bar");
      GS_LUT_STYLE style;
      GS_INQLUTSTYLE(style, status);
      style.bar = true;
      style.orientation = bar.orientation;
      style.x_min = bar.place.x_min;
      style.y_min = bar.place.y_min;
      style.x_max = bar.place.x_max;
      style.y_max = bar.place.y_max;
      GS_SET_LUTSTYLE(style, status);
      fake_x11().primitives.clear();
      GS_LUTSCALE(r.lo, r.hi, "", status);
      ASSERT_EQ(status, STATUS_GOOD);
      const bool across = bar.orientation == 0;
      const std::vector<Written> numbers = numbers_drawn(across, [&](const FakePrimitive& p) {
        return across ? p.page_y[0] < bar.place.y_min : p.page_x[0] > bar.place.x_max;
      });
      expect_even(numbers, across, numbers_height(across));
      // The bars of the two images reported.
      std::vector<std::string> texts;
      for (const Written& w : numbers) texts.push_back(w.text);
      if (std::string(bar.what) == "long horizontal" && r.lo == 999.9999f) {
        EXPECT_EQ(texts, (std::vector<std::string>{"999.9999", "1000.0000", "1000.0001"}));
      }
      if (std::string(bar.what) == "long horizontal" && r.lo == -1.000001e-20f) {
        EXPECT_EQ(texts, (std::vector<std::string>{"-1.000001", "-1.000000", "-0.999999"}));
      }
    }
}

// The intensity axis of the 3-D line plot of an image over the range, in
// the program's graph page position and a small one: with automatic ticks
// (spaced wide enough apart for every number) and, where single precision
// holds them, with the same ticks set by the user, which crowd in the small
// plot.
TEST_F(EvenNumberStride, TheLinePlotsIntensityAxisWritesItsNumbersAtAnEvenStep) {
  for (const Range& r : ranges())
    for (const GS_REGION& gpp : {GS_REGION{0.08f, 0.3529f, 0.6271f, 0.92f}, GS_REGION{0.1f, 0.4f, 0.4f, 0.6f}})
      for (const bool set : {false, true}) {
        SCOPED_TRACE(std::string(r.what) + " in a plot " + std::to_string(gpp.x_max - gpp.x_min) + " wide" +
                     (set ? ", its ticks set" : ""));
        const GS_TICKS ticks = gs_automatic_ticks(r.lo, r.hi, status);
        // Ticks set in single precision far from zero stand off the
        // interval's multiples: numbered as they stand, not at an even step.
        if (set && static_cast<double>(static_cast<float>(ticks.start)) != ticks.start) continue;
        GS_SET_YLTICKS(!set, static_cast<float>(ticks.start), static_cast<float>(ticks.interval), ticks.number,
                       status);
        GS_SET_GPP(gpp.x_min, gpp.y_min, gpp.x_max, gpp.y_max, status);
        fake_x11().primitives.clear();
        GS_3DLINES(true, lines_3d_image(32, 24, r.lo, r.hi - r.lo), status);
        GS_SET_YLTICKS(true, 0.0f, 1.0f, 0, status);
        ASSERT_EQ(status, STATUS_GOOD);
        // The frame's left axis writes its numbers right-aligned by it.
        expect_even(numbers_drawn(false, [](const FakePrimitive& p) { return p.attributes.text_h_align == 3; }),
                    false, numbers_height(false));
      }
}

// An axis of the surface viewer carrying the range, long and short on the
// page: its numbers written, level, in the X-axis enumeration style.
TEST_F(EvenNumberStride, SurfaceAxesWriteTheirNumbersAtAnEvenStep) {
  for (const Range& r : ranges())
    for (const float length : {1.6f, 0.4f}) {
      SCOPED_TRACE(std::string(r.what) + " along an axis " + std::to_string(length) + " long");
      PG_DATAWINDOW(-1.0f, -1.0f, 1.0f, 1.0f, status);
      fake_x11().primitives.clear();
      GS_3LINAXIS(1, -0.8f, -0.8f + length, r.lo, r.hi, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, true, 2, 1, status);
      ASSERT_EQ(status, STATUS_GOOD);
      expect_even(numbers_drawn(true, [](const FakePrimitive&) { return true; }), true, numbers_height(true));
    }
}

// The row axis of the 3-D line plot keeps its numbers clear of the texts
// under the frame: where such a text stands by a number between its ends,
// the ticks are spaced wider rather than that number left out, so the
// numbers written still step evenly; an end number meeting one gives way.
TEST_F(EvenNumberStride, TheRowAxisSpacesItsTicksWiderRatherThanLeaveOutANumberBetween) {
  GS_SLANTED_AXIS axis{0.4f, 0.3f, 0.6f, 0.5f, 0.0f, 48.0f, false, false, true, {}};
  const GS_SLANTED_AXIS_TEXTS free = gs_slanted_axis_texts(axis, "", status);
  ASSERT_EQ(status, STATUS_GOOD);
  ASSERT_GE(free.ticks.number, 4);
  for (const std::size_t kept_clear : {std::size_t{0}, static_cast<std::size_t>(free.ticks.number / 2)}) {
    SCOPED_TRACE(kept_clear == 0 ? "a text by the first number" : "a text by a number between");
    const GS_REGION box = gs_slanted_number_box(axis, free, kept_clear);
    axis.keep_clear = {box};
    const GS_SLANTED_AXIS_TEXTS texts = gs_slanted_axis_texts(axis, "", status);
    ASSERT_EQ(status, STATUS_GOOD);
    std::vector<std::size_t> numbered;
    for (std::size_t i = 0; i < texts.texts.size(); ++i) {
      if (texts.texts[i].find_first_not_of(' ') == std::string::npos) continue;
      numbered.push_back(i);
      EXPECT_FALSE(gs_slanted_number_box(axis, texts, i).near(box, 0.5f * texts.rooms[i].cell)) << texts.texts[i];
    }
    ASSERT_GE(numbered.size(), 1u);
    // No number left out between the first and the last written.
    EXPECT_EQ(numbered.back() - numbered.front() + 1, numbered.size());
    if (kept_clear == 0) {
      EXPECT_EQ(texts.ticks.interval, free.ticks.interval);
      EXPECT_EQ(numbered.front(), 1u);
    }
  }
}

// One rule tells whether an interval is 1, 2 or 5 times a power of ten, for
// the strides of numbers and the finer ticks of colour bars: every interval
// the automatic ticks choose is one, over the whole single-precision range,
// and the next wider interval of each is the next such multiple.
TEST_F(EvenNumberStride, AutomaticAndWiderIntervalsAreOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double interval;
    int32_t multiple;
  } cases[] = {
      {1.0e-6, 1},       {2.0e-5, 2},         {5.0e3, 5},     {1.0e30, 1},   {0.2, 2},
      {0.0999999999, 10}, {2.000001, 2},       {2.00001, 0},   {0.3, 0},      {7.5e-8, 0},
      {0.0, 0},          {-2.0, 0},           {INFINITY, 0},  {NAN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(gs_even_multiple(c.interval), c.multiple) << c.interval;
  int checked = 0;
  for (int exponent = -37; exponent <= 37; ++exponent) {
    for (const double mantissa : {1.0, 1.3, 2.7, 4.9, 7.7}) {
      for (const double from : {0.0, -3.0, 1000.0}) {
        const float lo = static_cast<float>(from * std::pow(10.0, exponent));
        const float hi = static_cast<float>((from + mantissa) * std::pow(10.0, exponent));
        if (!(lo < hi) || !std::isfinite(hi)) continue;
        int32_t s = STATUS_GOOD;
        const GS_TICKS ticks = gs_automatic_ticks(lo, hi, s);
        ASSERT_EQ(s, STATUS_GOOD) << lo << " " << hi;
        // Ten times a power of ten is once the next.
        const auto multiple = [](double interval) {
          const int32_t m = gs_even_multiple(interval);
          return m == 10 ? 1 : m;
        };
        const int32_t m = multiple(ticks.interval);
        EXPECT_NE(m, 0) << lo << " " << hi << ": " << ticks.interval;
        EXPECT_EQ(multiple(gs_wider_interval(ticks.interval)), m == 1 ? 2 : m == 2 ? 5 : 1)
            << lo << " " << hi << ": " << ticks.interval;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 1000);
}

// The strides tried: those whose step of ticks is 1, 2 or 5 times a power
// of ten, and for ticks at another interval 1, 2, 5, 10, ... ticks; the
// first number of a stride the first tick at a whole multiple of its step.
TEST_F(EvenNumberStride, StridesStepByOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double interval;
    std::vector<int32_t> strides;
  };
  const Case cases[] = {
      {1.0e-6, {1, 2, 5, 10, 20, 50}},
      {2.0e-5, {1, 5, 10, 25, 50, 100}},
      {5.0e3, {1, 2, 4, 10, 20, 40}},
      {0.3, {1, 2, 5, 10, 20, 50}},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> strides{1};
    while (strides.size() < c.strides.size()) strides.push_back(gs_next_stride(c.interval, strides.back()));
    EXPECT_EQ(strides, c.strides) << c.interval;
  }
  // 999.99988 to 1000.00006 in 2E-5: every fifth from 999.9999.
  const GS_STRIDE fifth = gs_stride(999.99988, 2.0e-5, 10, 5);
  EXPECT_EQ(fifth.first, 1);
  EXPECT_EQ(fifth.count, 2);
  // -2 to 2 in halves: every fourth from -2, every second from -2.
  EXPECT_EQ(gs_stride(-2.0, 0.5, 9, 4).first, 0);
  EXPECT_EQ(gs_stride(-2.0, 0.5, 9, 4).count, 3);
  EXPECT_EQ(gs_stride(-1.5, 0.5, 8, 2).first, 1);
}

}  // namespace
}  // namespace talvo::test::even_number_stride_test
