// The display of the current data through the recording window driver: an
// image, a row or a column by the shape of the region, masked elements of a
// row marked in the mask colour, logarithmic intensities, the checks of the
// axis values, and the printed form without mask.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::plot_data_test {
namespace {

// A 5 by 4 record of values 1, 2, ... with axis values 10, 20, ... and
// 100, 200, ..., the given region of interest.
IMAGE_RECORD record(REGION_RECORD roi) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {5, 4};
  image.size = {5, 4};
  image.roi = roi;
  image.data.resize(20);
  image.mask.assign(20, 0);
  for (std::size_t i = 0; i < image.data.size(); ++i) image.data[i] = static_cast<float>(i + 1);
  for (int32_t x = 1; x <= 5; ++x) image.XAXIS.push_back(10.0f * static_cast<float>(x));
  for (int32_t y = 1; y <= 4; ++y) image.YAXIS.push_back(100.0f * static_cast<float>(y));
  image.title = "Plot test";
  image.x_axis_label = "Column";
  image.y_axis_label = "Row";
  image.z_axis_label = "Counts";
  return image;
}

class PlotData : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    // Markers of curve 1 as device dots, so that each marker is one call.
    GS_SET_CURVEMARKERS(1, 1, 5, 1.0f, status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
  static int cell_arrays() {
    int n = 0;
    for (const std::string& c : fake_x11().calls) n += c.rfind("RMCA", 0) == 0 ? 1 : 0;
    return n;
  }
  // The polylines of more than two points: the curve of the graph.
  static std::vector<FakePrimitive> curves() {
    std::vector<FakePrimitive> out;
    for (const FakePrimitive& p : primitives_of("PL"))
      if (p.x.size() > 2) out.push_back(p);
    return out;
  }
  // The markers drawn in the colour index of a colour code.
  static std::vector<FakePrimitive> markers_in(int32_t colour) {
    std::vector<FakePrimitive> out;
    for (const FakePrimitive& p : primitives_of("PM"))
      if (p.attributes.marker_colour == 100 + colour) out.push_back(p);
    return out;
  }
};

TEST_F(PlotData, TheRegionChoosesImageRowOrColumn) {
  struct Case {
    const char* what;
    REGION_RECORD roi;
    int images;
    std::vector<float> curve_x, curve_y;  // the curve's points (none for an image)
    float ddr_x_min, ddr_x_max;           // the graph's x range covers the points
  } cases[] = {
      {"image", {1, 1, 5, 4}, 1, {}, {}, 0.0f, 0.0f},
      {"row", {2, 3, 5, 3}, 0, {20, 30, 40, 50}, {12, 13, 14, 15}, 20.0f, 50.0f},
      {"column", {4, 2, 4, 4}, 0, {200, 300, 400}, {9, 14, 19}, 200.0f, 400.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
    GS_MPLOT(record(c.roi), status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(cell_arrays(), c.images);
    if (c.images > 0) {
      EXPECT_TRUE(curves().empty());
      continue;
    }
    const std::vector<FakePrimitive> drawn = curves();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].x, c.curve_x);
    EXPECT_EQ(drawn[0].y, c.curve_y);
    GS_REGION ddr;
    GS_INQ_DDDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
    EXPECT_LE(ddr.x_min, c.ddr_x_min);
    EXPECT_GE(ddr.x_max, c.ddr_x_max);
    const std::vector<std::string> texts = texts_written();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Counts"), texts.end());
  }
  // One element is a graph of one point.
  fake_x11().calls.clear();
  GS_MPLOT(record({3, 2, 3, 2}), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(cell_arrays(), 0);
}

TEST_F(PlotData, AxisValuesThatDoNotIncreaseFailBeforeAnythingIsDrawn) {
  struct Case {
    const char* what;
    REGION_RECORD roi;
    int x_swap, y_swap;  // axis elements set below their predecessor (0: none)
    int32_t expected;
    std::string console;
    bool all_equal = false;  // every axis value 3.0
  } cases[] = {
      {"row, X falls", {1, 2, 3, 2}, 3, 0, 140013,
       "GS_MPLOT: image%XAXIS(image%roi%x_start) =   10.00000    \n"
       "GS_MPLOT: image%XAXIS(image%roi%x_end) =   5.000000    \n"},
      {"image, Y falls", {1, 1, 5, 4}, 0, 4, 140014,
       "GS_MPLOT: image%roi%y_start =            1\n"
       "GS_MPLOT: image%roi%y_end =            4\n"
       "GS_MPLOT: image%YAXIS(image%roi%y_start) =   100.0000    \n"
       "GS_MPLOT: image%YAXIS(image%roi%y_end) =   50.00000    \n"},
      {"one column, X falls elsewhere", {2, 1, 2, 4}, 3, 0, STATUS_GOOD, ""},
      // A row or a column is a curve whose range is opened about equal
      // positions; an image needs rising axis values.
      {"row, X all equal", {1, 2, 5, 2}, 0, 0, STATUS_GOOD, "", true},
      {"column, Y all equal", {2, 1, 2, 4}, 0, 0, STATUS_GOOD, "", true},
      {"image, X all equal", {1, 1, 5, 4}, 0, 0, 140013,
       "GS_MPLOT: image%XAXIS(image%roi%x_start) =   3.000000    \n"
       "GS_MPLOT: image%XAXIS(image%roi%x_end) =   3.000000    \n",
       true},
  };
  for (const bool open : {true, false}) {
    if (!open) GS_CLOSE_GRAPHICS(status);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (open ? "" : ", graphics closed"));
      IMAGE_RECORD image = record(c.roi);
      if (c.x_swap > 0) image.XAXIS[static_cast<std::size_t>(c.x_swap - 1)] = 5.0f;
      if (c.y_swap > 0) image.YAXIS[static_cast<std::size_t>(c.y_swap - 1)] = 50.0f;
      if (c.all_equal) {
        std::fill(image.XAXIS.begin(), image.XAXIS.end(), 3.0f);
        std::fill(image.YAXIS.begin(), image.YAXIS.end(), 3.0f);
      }
      fake_x11().primitives.clear();
      fake_x11().calls.clear();
      int32_t s = STATUS_GOOD;
      ConsoleCapture console;
      GS_MPLOT(image, s);
      EXPECT_EQ(s, c.expected);
      EXPECT_EQ(console.text(), c.console);
      if (c.expected != STATUS_GOOD || !open) {
        EXPECT_TRUE(fake_x11().primitives.empty());
        EXPECT_EQ(cell_arrays(), 0);
      } else if (c.all_equal) {
        // The graph is drawn over a range opened about 3.0.
        EXPECT_FALSE(fake_x11().primitives.empty());
        GS_REGION ddr;
        GS_INQ_DDDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
        EXPECT_FLOAT_EQ(ddr.x_min, 2.99f);
        EXPECT_FLOAT_EQ(ddr.x_max, 3.01f);
      }
    }
  }
  // A record that fails its check gives the check's error in the graphics
  // module.
  IMAGE_RECORD bad = record({1, 1, 6, 4});
  int32_t s = STATUS_GOOD;
  ConsoleCapture quiet;
  GS_MPLOT(bad, s);
  EXPECT_EQ(s, 140005);
}

TEST_F(PlotData, MaskedElementsOfARowAreMarkedInTheMaskColour) {
  IMAGE_RECORD image = record({1, 2, 5, 2});
  for (const int x : {1, 3, 5}) image.mask[static_cast<std::size_t>(5 + x - 1)] = 1;
  image.mask[2] = 1;  // another row: not marked
  for (const bool in_use : {true, false}) {
    SCOPED_TRACE(in_use ? "mask in use" : "mask not in use");
    image.mask_defined = in_use;
    fake_x11().primitives.clear();
    GS_MPLOT(image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive> marks = markers_in(3);
    if (!in_use) {
      EXPECT_TRUE(marks.empty());
      continue;
    }
    ASSERT_EQ(marks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(marks[i].x, (std::vector<float>{10.0f + 20.0f * static_cast<float>(i)}));
      EXPECT_EQ(marks[i].y, (std::vector<float>{6.0f + 2.0f * static_cast<float>(i)}));
    }
    // Drawn after (on top of) the curve.
    const std::vector<FakePrimitive>& all = fake_x11().primitives;
    const auto curve_at = std::find_if(all.begin(), all.end(), [](const FakePrimitive& p) { return p.x.size() > 2; });
    const auto mark_at = std::find_if(all.begin(), all.end(), [](const FakePrimitive& p) { return p.kind == "PM"; });
    EXPECT_LT(curve_at - all.begin(), mark_at - all.begin());
  }
  int32_t type = 0, colour = 0;
  float size = 0.0f;
  GS_INQ_CURVEMARKERS(1, type, colour, size, status);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(colour, 5);

  // Printed: no marks.
  image.mask_defined = true;
  fake_x11().primitives.clear();
  GS_PLOT(image, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(markers_in(3).empty());
  EXPECT_TRUE(image.mask_defined);
}

TEST_F(PlotData, LogarithmicIntensityScalingMakesTheIntensityAxisLogarithmic) {
  PG_SET_LOGZSCALING(true, status);
  GS_SET_AXESLOGLIN(true, true, status);
  IMAGE_RECORD image = record({1, 1, 5, 1});
  image.data[1] = 0.0f;
  image.mask[1] = 1;
  image.mask_defined = true;
  GS_MPLOT(image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> marks = markers_in(3);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].y, (std::vector<float>{-30.0f}));
  // The intensity axis is numbered in decades; the flags are put back.
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1"), texts.end());
  bool x_linear = false, y_linear = false;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  EXPECT_TRUE(x_linear);
  EXPECT_TRUE(y_linear);
  PG_SET_LOGZSCALING(false, status);
}

TEST_F(PlotData, PrintingShowsTheImageWithoutItsMask) {
  IMAGE_RECORD image = record({1, 1, 5, 4});
  image.mask[7] = 1;
  image.mask_defined = true;
  GS_PLOT(image, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(cell_arrays(), 1);
  EXPECT_TRUE(image.mask_defined);
  // Decreasing axes are not checked for a printed page.
  image.XAXIS[4] = 0.0f;
  image.roi = {2, 2, 2, 4};
  GS_PLOT(image, status);
  EXPECT_EQ(status, STATUS_GOOD);
}

}  // namespace
}  // namespace talvo::test::plot_data_test
