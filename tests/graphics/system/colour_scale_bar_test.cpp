// The colour scale bar through the recording window driver: its axis range,
// the cells and numbers on the right sides of a horizontal and a vertical
// bar, the place the image display gives it, and the image's regions and
// transformation kept across it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/images/colour_scale_bar.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::colour_scale_bar_test {
namespace {

class ColourScaleBar : public GsDrawingTest {
 protected:
  void place_bar(int32_t orientation, const GS_REGION& r, bool drawn = true) {
    GS_LUT_STYLE style;
    GS_INQLUTSTYLE(style, status);
    style.bar = drawn;
    style.orientation = orientation;
    style.x_min = r.x_min;
    style.y_min = r.y_min;
    style.x_max = r.x_max;
    style.y_max = r.y_max;
    GS_SET_LUTSTYLE(style, status);
  }
  // The drawn data region and graph page position of an image, with its
  // transformation.
  void image_regions() {
    GS_SET_DDDR(0.0f, 0.0f, 100.0f, 50.0f, status);
    GS_SET_DGPP(0.1f, 0.4f, 0.6f, 0.65f, status);
    PG_DATAWINDOW(0.0f, 0.0f, 100.0f, 50.0f, status);
    PG_VIEWPORT(0.1f, 0.4f, 0.6f, 0.65f, status);
  }
  void expect_image_regions() {
    GS_REGION r;
    GS_INQ_DDDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
    EXPECT_EQ(r.x_max, 100.0f);
    EXPECT_EQ(r.y_max, 50.0f);
    GS_INQ_DGPP(r.x_min, r.y_min, r.x_max, r.y_max, status);
    EXPECT_EQ(r.y_min, 0.4f);
    EXPECT_EQ(fake_x11().window[2], 100.0f);
    EXPECT_EQ(fake_x11().window[3], 50.0f);
    EXPECT_EQ(fake_x11().viewport[1], 0.4f);
    EXPECT_EQ(fake_x11().viewport[2], 0.6f);
  }
  std::vector<std::string> cell_calls() {
    std::vector<std::string> out;
    for (const std::string& c : fake_x11().calls)
      if (c.rfind("CA ", 0) == 0) out.push_back(c);
    return out;
  }
  int32_t image_colours() {
    int32_t first = 0;
    int32_t last = 0;
    PG_INQ_IMAGERANGE(first, last, status);
    return last - first + 1;
  }
};

// The bar's range is the one the image is coloured over: a logarithmic
// bar of a maximum at most 0.01 with a minimum below 1E-5 starts at a
// thousandth of the maximum, as the image's colours do.
TEST_F(ColourScaleBar, AxisRangeOfTheBar) {
  struct Case {
    bool log_z;
    float z_min, z_max;
    float low, high;
  };
  const Case cases[] = {
      {false, 100.0f, 100.0f, 90.0f, 110.0f},   {false, 0.0f, 0.0f, -0.1f, 0.1f},
      {false, -100.0f, -100.0f, -110.0f, -90.0f}, {false, 3.0f, 7.0f, 3.0f, 7.0f},
      {true, 0.0f, 50000.0f, 0.1f, 50000.0f},   {true, 0.0f, 0.005f, 5.0e-6f, 0.005f},
      {true, 0.0f, 0.01f, 1.0e-5f, 0.01f},      {true, 1.0e-6f, 0.0100001f, 1.0e-7f, 0.0100001f},
      {true, 2.0e-5f, 0.005f, 2.0e-5f, 0.005f}, {true, 1.0e-30f, 2.0e-30f, 2.0e-33f, 2.0e-30f},
      {true, -7.0f, -3.0f, 1.0e-10f, 1.0e-9f},  {true, 4.0f, 4.0f, 2.0f, 8.0f},
      {true, 2.0f, 40.0f, 2.0f, 40.0f},
      // A range wider than the largest value is the bar's whole.
      {false, -3.0e38f, 3.0e38f, -3.0e38f, 3.0e38f},
  };
  for (const Case& c : cases) {
    float low = 0.0f;
    float high = 0.0f;
    gs_lut_axis_range(c.log_z, c.z_min, c.z_max, low, high);
    EXPECT_FLOAT_EQ(low, c.low) << c.log_z << " " << c.z_min << " " << c.z_max;
    EXPECT_FLOAT_EQ(high, c.high) << c.log_z << " " << c.z_min << " " << c.z_max;
  }
}

TEST_F(ColourScaleBar, HorizontalBarHasItsNumbersAndLabelBelow) {
  for (const bool log_z : {false, true}) {
    SCOPED_TRACE(log_z ? "logarithmic" : "linear");
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
    PG_SET_LOGZSCALING(log_z, status);
    image_regions();
    const GS_REGION bar{0.1f, 0.2f, 0.6f, 0.225f};
    place_bar(0, bar);
    GS_LUTSCALE(1.0f, 1000.0f, "Counts", status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<std::string> cells = cell_calls();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0], "CA 1 1 " + std::to_string(image_colours()) + " 1");
    int numbers = 0;
    bool label = false;
    for (const FakePrimitive& p : primitives_of("TEXT")) {
      EXPECT_LT(p.page_y[0], bar.y_min) << p.text;
      EXPECT_GE(p.page_x[0], bar.x_min - 0.05f) << p.text;
      EXPECT_LE(p.page_x[0], bar.x_max + 0.05f) << p.text;
      if (p.text == "Counts") {
        label = true;
      } else {
        ++numbers;
      }
    }
    EXPECT_TRUE(label);
    EXPECT_GE(numbers, 3);
    bool drawn = false;
    GS_REGION r;
    GS_INQ_DLUTPC(drawn, r.x_min, r.y_min, r.x_max, r.y_max, status);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(r.y_max, bar.y_max);
    expect_image_regions();
  }
}

// A logarithmic bar of an image up to 6E+4: each number is a mark as meant
// (20000, not 20000.01), stands under its own place on the bar, and no two
// numbers run together.
TEST_F(ColourScaleBar, LogarithmicBarNumbersAreTheMarksAndStandApart) {
  const std::vector<std::string> marks = {"10000", "20000", "30000", "40000", "50000", "60000"};
  for (const float right : {0.6f, 0.35f}) {
    SCOPED_TRACE("bar to " + std::to_string(right));
    fake_x11().primitives.clear();
    PG_SET_LOGZSCALING(true, status);
    image_regions();
    const GS_REGION bar{0.1f, 0.2f, right, 0.225f};
    place_bar(0, bar);
    GS_LUTSCALE(10000.0f, 60000.0f, " ", status);
    ASSERT_EQ(status, STATUS_GOOD);
    float low = 0.0f;
    float high = 0.0f;
    gs_lut_axis_range(true, 10000.0f, 60000.0f, low, high);
    std::vector<std::pair<float, float>> boxes;
    for (const FakePrimitive& p : primitives_of("TEXT")) {
      ASSERT_NE(std::find(marks.begin(), marks.end(), p.text), marks.end()) << p.text;
      const float at = bar.x_min + (bar.x_max - bar.x_min) * (std::log10(std::stof(p.text)) - std::log10(low)) /
                                       (std::log10(high) - std::log10(low));
      EXPECT_NEAR(p.page_x[0], at, 1.0e-4f) << p.text;
      const float half = 0.5f * drawn_width(p);
      for (const auto& [from, to] : boxes)
        EXPECT_TRUE(p.page_x[0] + half <= from || p.page_x[0] - half >= to) << p.text << " runs into another number";
      boxes.emplace_back(p.page_x[0] - half, p.page_x[0] + half);
    }
    EXPECT_GE(boxes.size(), 3u);
  }
}

TEST_F(ColourScaleBar, VerticalBarHasItsNumbersOnTheRight) {
  image_regions();
  const GS_REGION bar{0.66f, 0.4f, 0.685f, 0.65f};
  place_bar(1, bar);
  GS_LUTSCALE(0.0f, 250.0f, " ", status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<std::string> cells = cell_calls();
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0], "CA 1 1 1 " + std::to_string(image_colours()));
  const std::vector<FakePrimitive> texts = primitives_of("TEXT");
  ASSERT_GE(texts.size(), 3u);
  for (const FakePrimitive& p : texts) {
    EXPECT_GT(p.page_x[0], bar.x_max) << p.text;
    EXPECT_GE(p.page_y[0], bar.y_min - 0.01f) << p.text;
    EXPECT_LE(p.page_y[0], bar.y_max + 0.01f) << p.text;
  }
  expect_image_regions();
}

// Bars of ranges wider than the largest value, across the page and
// upright: the numbers carry the power of ten of the values, stand where
// their values lie on the whole range, and reach within a quarter of it
// from each end; the image's regions come back.
TEST_F(ColourScaleBar, BarsWiderThanTheLargestValueAreNumberedOverTheirWholeRange) {
  constexpr float GREATEST = std::numeric_limits<float>::max();
  const std::pair<float, float> ranges[] = {{-3.0e38f, 3.0e38f}, {-GREATEST, GREATEST}, {-1.0e38f, 3.0e38f}};
  const GS_REGION bars[] = {{0.1f, 0.2f, 0.6f, 0.225f}, {0.66f, 0.4f, 0.685f, 0.65f}};
  for (const auto& [low, high] : ranges)
    for (int32_t orientation = 0; orientation <= 1; ++orientation) {
      SCOPED_TRACE(testing::Message() << low << " to " << high << (orientation == 0 ? " across" : " upright"));
      fake_x11().primitives.clear();
      image_regions();
      const GS_REGION& bar = bars[orientation];
      place_bar(orientation, bar);
      GS_LUTSCALE(low, high, " ", status);
      ASSERT_EQ(status, STATUS_GOOD);
      bool factor = false;
      std::vector<double> values;
      for (const FakePrimitive& p : primitives_of("TEXT")) {
        if (p.text == "*10E38") {
          factor = true;
          continue;
        }
        if (p.text == " ") continue;
        const double value = std::stod(p.text) * 1.0e38;
        values.push_back(value);
        const double along = (value - low) / (static_cast<double>(high) - low);
        if (orientation == 0)
          EXPECT_NEAR(p.page_x[0], bar.x_min + along * (bar.x_max - bar.x_min), 1.0e-3) << p.text;
        else
          EXPECT_NEAR(p.page_y[0], bar.y_min + along * (bar.y_max - bar.y_min), 1.0e-3) << p.text;
      }
      EXPECT_TRUE(factor);
      ASSERT_GE(values.size(), 3u);
      const double quarter = 0.25 * (static_cast<double>(high) - low);
      EXPECT_LE(*std::min_element(values.begin(), values.end()), low + quarter);
      EXPECT_GE(*std::max_element(values.begin(), values.end()), high - quarter);
      expect_image_regions();
    }
}

TEST_F(ColourScaleBar, NothingIsDrawnWhenSwitchedOffOrGivenAReversedRange) {
  GS_SET_DLUTPC(true, 0.1f, 0.1f, 0.2f, 0.2f, status);
  image_regions();
  place_bar(0, {0.1f, 0.2f, 0.6f, 0.225f}, false);
  GS_LUTSCALE(0.0f, 10.0f, "Counts", status);
  EXPECT_EQ(status, STATUS_GOOD);

  place_bar(0, {0.1f, 0.2f, 0.6f, 0.225f}, true);
  ConsoleCapture console;
  GS_LUTSCALE(10.0f, 5.0f, "Counts", status);
  EXPECT_EQ(status, 140013);
  EXPECT_EQ(console.text(), "ERROR: z_min, z_max =   10.00000      5.000000\n");

  EXPECT_TRUE(fake_x11().primitives.empty());
  EXPECT_TRUE(cell_calls().empty());
  bool drawn = false;
  GS_REGION r;
  int32_t s = STATUS_GOOD;
  GS_INQ_DLUTPC(drawn, r.x_min, r.y_min, r.x_max, r.y_max, s);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(r.x_max, 0.2f);
}

TEST_F(ColourScaleBar, ImageDisplayPutsTheBarBesideTheImageByThePageShape) {
  struct Case {
    const char* what;
    int32_t width, height;  // window client size in pixels
    bool right;             // the bar stands right of the image, else below
  };
  const Case cases[] = {{"portrait", 500, 707, false}, {"landscape", 707, 500, true}, {"square", 600, 600, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().client_width = c.width;
    fake_x11().client_height = c.height;
    GS_SET_GPP(0.1f, 0.2f, 0.5f, 0.6f, status);
    GS_LUT_STYLE before;
    GS_INQLUTSTYLE(before, status);
    IMAGE_RECORD image;
    image.defined = true;
    image.dim = image.size = {4, 4};
    image.roi = {1, 1, 4, 4};
    image.data.assign(16, 1.0f);
    image.data[5] = 9.0f;
    image.XAXIS = image.YAXIS = {0.5f, 1.5f, 2.5f, 3.5f};
    GS_2DMIMAGE(image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    bool drawn = false;
    GS_REGION bar;
    GS_INQ_DLUTPC(drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
    EXPECT_TRUE(drawn);
    // On a landscape page the image keeps 0.16 of the graph page's width for
    // the bar: the square image is 0.24 wide and high, centred in height.
    // On a portrait or square page, whose regions are laid out for its shape
    // with the menu strip across its foot, the image is raised from the foot
    // of the page position so that the bar under it, its numbers and its
    // label keep above the menu strip: the square image is 0.2903 wide and
    // high.
    const GS_REGION expected = c.right ? GS_REGION{0.4f, 0.28f, 0.425f, 0.52f}
                                       : GS_REGION{0.1548333f, 0.1846667f, 0.4451667f, 0.2096667f};
    EXPECT_NEAR(bar.x_min, expected.x_min, 1e-6f);
    EXPECT_NEAR(bar.y_min, expected.y_min, 1e-6f);
    EXPECT_NEAR(bar.x_max, expected.x_max, 1e-6f);
    EXPECT_NEAR(bar.y_max, expected.y_max, 1e-6f);
    // The style record is as it was, and the image's transformation is in
    // force for clicks.
    GS_LUT_STYLE after;
    GS_INQLUTSTYLE(after, status);
    EXPECT_EQ(after.orientation, before.orientation);
    EXPECT_EQ(after.x_min, before.x_min);
    EXPECT_EQ(after.y_max, before.y_max);
    EXPECT_EQ(fake_x11().window[2], 4.0f);
    EXPECT_NEAR(fake_x11().viewport[0], c.right ? 0.1f : expected.x_min, 1e-6f);
  }
}

// On a landscape page the image's numbers right of its frame stand clear of
// the bar's power-of-ten label, written left of the bar's top, and of the
// bar's label centred under it: the bar stands further from the image
// where they need it.
TEST_F(ColourScaleBar, OnALandscapePageTheBarsTextsStandClearOfTheImagesNumbers) {
  fake_x11().client_width = 707;
  fake_x11().client_height = 500;
  GS_SET_GPP(0.05f, 0.05f, 0.75f, 0.6071f, status);
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {120, 100};
  image.roi = {1, 1, 120, 100};
  image.data.assign(120 * 100, 100.0f);
  image.data[5] = 60000.0f;
  for (int i = 0; i < 120; ++i) image.XAXIS.push_back(static_cast<float>(i) + 0.5f);
  for (int i = 0; i < 100; ++i) image.YAXIS.push_back(static_cast<float>(i) + 0.5f);
  image.z_axis_label = "Intensity (counts)";
  GS_2DMIMAGE(image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  GS_REGION frame;
  GS_INQ_DGPP(frame.x_min, frame.y_min, frame.x_max, frame.y_max, status);
  bool drawn = false;
  GS_REGION bar;
  GS_INQ_DLUTPC(drawn, bar.x_min, bar.y_min, bar.x_max, bar.y_max, status);
  ASSERT_TRUE(drawn);
  float numbers_end = frame.x_max;
  float label_start = bar.x_min;
  float factor_start = bar.x_min;
  int numbers = 0;
  for (const FakePrimitive& p : primitives_of("TEXT")) {
    const float x = p.page_x[0];
    if (x > frame.x_max && x < bar.x_min && p.text.rfind("*10", 0) != 0 && p.text != image.z_axis_label) {
      // A number of the frame's right axis, written from its place on.
      numbers_end = std::max(numbers_end, x + drawn_width(p));
      ++numbers;
    } else if (p.text == image.z_axis_label) {
      label_start = x - 0.5f * drawn_width(p);
    } else if (p.text.rfind("*10", 0) == 0 && x < bar.x_min) {
      factor_start = x;
    }
  }
  EXPECT_GE(numbers, 3);
  EXPECT_LT(factor_start, bar.x_min) << "the bar has no power-of-ten label";
  EXPECT_LT(numbers_end, factor_start);
  EXPECT_LT(numbers_end, label_start);
}

}  // namespace
}  // namespace talvo::test::colour_scale_bar_test
