// Clicks and overlays on a graph whose values are too wide for single
// precision to draw them as they are (the graph is drawn in units of a power
// of ten of them), beside ordinary graphs: every road that gives out a
// clicked position gives the data value under the click, and what is drawn
// at data values over the graph lands where the curve is.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "coordinate_input_fixture.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/annotations.h"
#include "graphics/system/graphs/data_unit.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/input/click_readout.h"
#include "graphics/system/input/coordinate_input.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/input/zoom.h"
#include "graphics/system/three_d/hidden_lines_3d.h"

namespace talvo::test::graph_unit_clicks_test {
namespace {

constexpr int kPoints = 9;

struct Values {
  const char* name;
  float first;
  float step;
};

// Wide symmetric, wide near the largest value, ordinary, and tiny.
const Values kCases[] = {
    {"-3E38 to 3E38", -3.0e38f, 0.75e38f},
    {"1E38 to 3.4E38", 1.0e38f, 0.3e38f},
    {"-1 to 1", -1.0f, 0.25f},
    {"2E-30 to 6E-30", 2.0e-30f, 0.5e-30f},
};

// Value k (from 0) of a case, worked in double: k steps can pass the
// largest value on their way.
float at(const Values& v, int k) { return static_cast<float>(v.first + static_cast<double>(k) * v.step); }

class GraphUnitClicks : public GsDrawingTest {
 protected:
  // One row of kPoints values, x at 1..kPoints, drawn as the graph of the row.
  void draw(const Values& v) {
    row_.defined = true;
    row_.dim = DIM_RECORD{kPoints, 1};
    row_.size = row_.dim;
    row_.roi = REGION_RECORD{1, 1, kPoints, 1};
    row_.data.clear();
    row_.XAXIS.clear();
    for (int k = 0; k < kPoints; ++k) {
      row_.data.push_back(at(v, k));
      row_.XAXIS.push_back(static_cast<float>(k + 1));
    }
    row_.YAXIS = {1.0f};
    // Point 5 (index 4) is masked: its marker is drawn on it.
    row_.mask_defined = true;
    row_.mask.assign(kPoints, 0);
    row_.mask[4] = 1;
    fake_x11().primitives.clear();
    GS_MPLOT(row_, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // The curve may come in pieces: each point's page position from the
    // first piece that holds it (tick marks are lines of two points).
    page_x_.assign(kPoints, -1.0f);
    page_y_.assign(kPoints, -1.0f);
    for (const FakePrimitive& p : fake_x11().primitives) {
      if (p.kind != "PL" || p.x.size() < 3) continue;
      for (std::size_t i = 0; i < p.x.size(); ++i) {
        const auto k = static_cast<std::size_t>(std::lround(p.x[i]) - 1);
        if (p.x[i] == std::round(p.x[i]) && k < page_x_.size() && page_x_[k] < 0.0f) {
          page_x_[k] = p.page_x[i];
          page_y_[k] = p.page_y[i];
        }
      }
    }
    for (int k = 0; k < kPoints; ++k)
      ASSERT_GE(page_x_[static_cast<std::size_t>(k)], 0.0f) << v.name << ": point " << k << " was not drawn";
    range_ = std::fabs(static_cast<double>(v.step)) * (kPoints - 1);
  }
  // The value of point k (from 0) and its page position.
  float value(int k) const { return row_.data[static_cast<std::size_t>(k)]; }
  float page_x(int k) const { return page_x_[static_cast<std::size_t>(k)]; }
  float page_y(int k) const { return page_y_[static_cast<std::size_t>(k)]; }
  FakeEvent on_point(int k) const { return press_at(page_x(k), page_y(k)); }
  // A data value read back from a click: within a thousandth of the range
  // (a click is placed to a pixel of the page).
  bool near_value(float got, float want) const {
    return std::fabs(static_cast<double>(got) - want) <= 1e-3 * range_;
  }

  IMAGE_RECORD row_;
  std::vector<float> page_x_;
  std::vector<float> page_y_;
  double range_ = 1.0;
};

TEST_F(GraphUnitClicks, ClickedPointsAreTheValuesUnderTheClick) {
  for (const Values& v : kCases) {
    SCOPED_TRACE(v.name);
    ASSERT_NO_FATAL_FAILURE(draw(v));
    GS_REGION gui{};
    GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);

    // The plain input: the point, its console line, and its mark on it.
    fake_x11().events = {on_point(2)};
    int32_t count = 1;
    std::vector<float> x(1), y(1);
    std::string out;
    {
      ConsoleCapture console;
      GS_INP_COORDINATES(gui, 1, {"CLICK"}, {"info"}, false, 1, count, x, y, status);
      out = console.text();
    }
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(x[0], 3.0f, 1e-2f);
    EXPECT_TRUE(near_value(y[0], value(2))) << y[0] << " for " << value(2);
    const std::size_t at = out.find("INFO: Graphical coordinate = ");
    ASSERT_NE(at, std::string::npos) << out;
    const float told = std::strtof(out.c_str() + at + 29 + 14, nullptr);
    EXPECT_TRUE(near_value(told, value(2))) << out;
    const FakePrimitive mark = primitives_of("PM").back();
    EXPECT_NEAR(mark.page_x[0], page_x(2), 1e-4f);
    EXPECT_NEAR(mark.page_y[0], page_y(2), 1e-4f);

    // The input with buttons that the interfaces use, on the row's graph.
    fake_x11().events = {on_point(6)};
    count = 1;
    {
      ConsoleCapture quiet;
      GS_INPS_FCOORDINATES(true, row_, "CLICK ON THE PEAK", 1, {"info"}, false, 1, count, x, y, status);
    }
    ASSERT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(x[0], 7.0f, 1e-2f);
    EXPECT_TRUE(near_value(y[0], value(6))) << y[0] << " for " << value(6);
    EXPECT_NEAR(primitives_of("PM").back().page_y[0], page_y(6), 1e-4f);

    // A mark at a typed value lands on the point.
    GS_MARK(5.0f, value(4), 1.0f, status);
    EXPECT_NEAR(primitives_of("PM").back().page_y[0], page_y(4), 1e-4f);
  }
}

TEST_F(GraphUnitClicks, TheReadOutAndTheZoomTakeTheValues) {
  for (const Values& v : kCases) {
    SCOPED_TRACE(v.name);
    ASSERT_NO_FATAL_FAILURE(draw(v));
    // The read-out of a click off the menu's boxes, given its position on
    // the drawn region as the menu gives it.
    const float wx = PG_PC2WC(true, page_x(1), status);
    const float wy = PG_PC2WC(false, page_y(1), status);
    fake_x11().primitives.clear();
    GS_XYCLICK(wx, wy, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive> texts = primitives_of("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(texts[1].text.rfind(" Y = ", 0), 0u) << texts[1].text;
    const float shown = std::strtof(texts[1].text.c_str() + 5, nullptr);
    EXPECT_TRUE(near_value(shown, value(1))) << texts[1].text << " for " << value(1);

    // Two corners clicked on points 2 and 6 zoom onto their values.
    fake_x11().events = {on_point(1), on_point(5)};
    {
      ConsoleCapture quiet;
      GS_INP_XYREGION(status);
    }
    ASSERT_EQ(status, STATUS_GOOD);
    GS_REGION ddr{};
    GS_INQ_DDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
    EXPECT_TRUE(near_value(ddr.y_min, std::min(value(1), value(5)))) << ddr.y_min;
    EXPECT_TRUE(near_value(ddr.y_max, std::max(value(1), value(5)))) << ddr.y_max;
    GS_SET_AUTODDR(true, true, true, true, status);
  }
}

TEST_F(GraphUnitClicks, WhatIsDrawnAtDataValuesLandsOnTheCurve) {
  for (const Values& v : kCases) {
    SCOPED_TRACE(v.name);
    // An arrow and a label placed at data values: head and label at the
    // column of point 3 and the height of point 7.
    GS_SET_ARROW(1, true, 3.0f, at(v, 6), 2.0f, at(v, 1), 1, status);
    GS_SET_ALABEL(1, true, 3.0f, at(v, 6), "L", 1, status);
    // Curve 1's markers are dots, one marker primitive each.
    GS_SET_CURVEMARKERS(1, 1, 1, 1.0f, status);
    ASSERT_NO_FATAL_FAILURE(draw(v));
    bool head_found = false;
    for (const FakePrimitive& p : fake_x11().primitives) {
      if (p.kind != "PL" && p.kind != "FA") continue;
      for (std::size_t i = 0; i < p.page_x.size(); ++i)
        head_found = head_found ||
                     (std::fabs(p.page_x[i] - page_x(2)) < 1e-4f && std::fabs(p.page_y[i] - page_y(6)) < 1e-4f);
    }
    EXPECT_TRUE(head_found) << "no line of the arrow ends at its head";
    bool label_found = false;
    for (const FakePrimitive& p : primitives_of("TEXT"))
      label_found = label_found || (p.text.rfind("L ", 0) == 0 && std::fabs(p.page_y[0] - page_y(6)) < 1e-3f);
    EXPECT_TRUE(label_found) << "the label is not at the height of its value";
    const std::vector<FakePrimitive> marks = primitives_of("PM");
    ASSERT_FALSE(marks.empty());
    EXPECT_NEAR(marks.front().page_x[0], page_x(4), 1e-5f);
    EXPECT_NEAR(marks.front().page_y[0], page_y(4), 1e-5f) << "the masked point's marker is not on it";
    GS_SET_ARROW(1, true, 0.0f, 0.0f, 0.0f, 0.0f, 0, status);
    GS_SET_ALABEL(1, true, 0.0f, 0.0f, "", 0, status);

    // The curve drawn again from the values over the page.
    fake_x11().primitives.clear();
    gs_data_polyline(kPoints, row_.XAXIS.data(), row_.data.data(), status);
    const std::vector<FakePrimitive> lines = primitives_of("PL");
    ASSERT_EQ(lines.size(), 1u);
    for (int k = 0; k < kPoints; ++k)
      EXPECT_NEAR(lines[0].page_y[static_cast<std::size_t>(k)], page_y(k), 1e-5f) << "point " << k;
  }
}

TEST_F(GraphUnitClicks, TicksSetAtValuesStandAtThoseValues) {
  for (const Values& v : kCases) {
    SCOPED_TRACE(v.name);
    // The automatic ticks kept from a graph are values of the data.
    GS_SET_YLTICKS(true, 0.0f, 1.0f, 5, status);
    ASSERT_NO_FATAL_FAILURE(draw(v));
    bool automatic = false;
    float start = 0.0f, interval = 0.0f;
    int32_t number = 0;
    GS_INQ_YLTICKS(automatic, start, interval, number, status);
    EXPECT_GT(interval, 0.05f * range_);
    EXPECT_LT(interval, 0.6f * range_);

    // Ticks set at points 1, 3, 5, 7 and 9 are numbered at their heights,
    // left of the frame.
    GS_SET_YLTICKS(false, v.first, 2.0f * v.step, 5, status);
    ASSERT_NO_FATAL_FAILURE(draw(v));
    GS_REGION dgpp{};
    GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
    for (int k = 0; k < kPoints; k += 2) {
      bool numbered = false;
      for (const FakePrimitive& p : primitives_of("TEXT"))
        numbered = numbered || (p.page_x[0] < dgpp.x_min && std::fabs(p.page_y[0] - page_y(k)) < 0.02f);
      EXPECT_TRUE(numbered) << "no number at the height of point " << k;
    }
    GS_SET_YLTICKS(true, 0.0f, 1.0f, 5, status);
  }
}

// The 3-D line plot of an image of such values numbers ticks set at its
// values, as it numbers its automatic ticks.
TEST_F(GraphUnitClicks, TicksSetOnA3DLinePlotAreNumbered) {
  for (const Values& v : kCases) {
    SCOPED_TRACE(v.name);
    IMAGE_RECORD image;
    image.defined = true;
    image.dim = image.size = {kPoints, 4};
    image.roi = {1, 1, kPoints, 4};
    for (int32_t j = 0; j < 4; ++j)
      for (int k = 0; k < kPoints; ++k) image.data.push_back(at(v, (k + j) % kPoints));
    for (int k = 0; k < kPoints; ++k) image.XAXIS.push_back(static_cast<float>(k) + 0.5f);
    for (int32_t j = 0; j < 4; ++j) image.YAXIS.push_back(static_cast<float>(j) + 0.5f);
    // The intensity numbers left of the frame, each value read from its
    // text with the page height it stands at.
    auto numbers = [&](bool automatic) {
      GS_SET_YLTICKS(automatic, at(v, 0), 2.0f * v.step, 5, status);
      fake_x11().primitives.clear();
      {
        ConsoleCapture quiet;
        GS_3DLINES(false, image, status);
      }
      EXPECT_EQ(status, STATUS_GOOD);
      GS_REGION dgpp{};
      GS_INQ_DGPP(dgpp.x_min, dgpp.y_min, dgpp.x_max, dgpp.y_max, status);
      std::vector<std::pair<float, float>> out;
      for (const FakePrimitive& p : primitives_of("TEXT")) {
        char* end = nullptr;
        const float value = std::strtof(p.text.c_str(), &end);
        if (p.page_x[0] < dgpp.x_min && end != p.text.c_str() && *end == '\0') out.emplace_back(value, p.page_y[0]);
      }
      return out;
    };
    const auto automatic = numbers(true);
    const auto set = numbers(false);
    EXPECT_EQ(set.size(), 5u) << "the five ticks set are not all numbered";
    // Each stands where the automatic numbers put its value.
    ASSERT_GE(automatic.size(), 2u);
    const auto [v0, h0] = automatic.front();
    const auto [v1, h1] = automatic.back();
    for (const auto& [value, height] : set)
      EXPECT_NEAR(height, h0 + (value - v0) * (h1 - h0) / (v1 - v0), 1e-3f) << "number " << value;
    GS_SET_YLTICKS(true, 0.0f, 1.0f, 5, status);
  }
}

}  // namespace
}  // namespace talvo::test::graph_unit_clicks_test
