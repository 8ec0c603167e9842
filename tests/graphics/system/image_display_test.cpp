// The image display through the recording window driver: the data window of
// the pixels' outer edges, the page rectangle fitted to the pixel block, the
// intensity range of each scaling mode with its warnings, masked elements,
// and the pixel nearest to a data coordinate.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/axis_numbers.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_cells.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/images/image_range.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::image_display_test {
namespace {

// An image of nx by ny elements whose pixel centres lie at 0.5, 1.5, ...,
// with element (x, y) = x + nx (y - 1), the whole array as the region.
IMAGE_RECORD ramp_image(int32_t nx, int32_t ny) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = {nx, ny};
  image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  image.data.resize(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
  for (std::size_t i = 0; i < image.data.size(); ++i) image.data[i] = static_cast<float>(i + 1);
  for (int32_t x = 0; x < nx; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < ny; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.title = "A test image";
  image.z_axis_label = "Intensity";
  return image;
}

class ImageDisplay : public GsDrawingTest {
 protected:
  GS_REGION dgpp() {
    GS_REGION r;
    GS_INQ_DGPP(r.x_min, r.y_min, r.x_max, r.y_max, status);
    return r;
  }
  GS_REGION idr() {
    GS_REGION r;
    GS_INQ_IDR(r.x_min, r.y_min, r.x_max, r.y_max, status);
    return r;
  }
  // The cell-array calls of the real-image driver routine.
  std::vector<std::string> cell_calls() {
    std::vector<std::string> out;
    for (const std::string& c : fake_x11().calls)
      if (c.rfind("RMCA", 0) == 0) out.push_back(c);
    return out;
  }
};

void expect_region(const GS_REGION& got, const GS_REGION& want) {
  EXPECT_NEAR(got.x_min, want.x_min, 1e-6f);
  EXPECT_NEAR(got.y_min, want.y_min, 1e-6f);
  EXPECT_NEAR(got.x_max, want.x_max, 1e-6f);
  EXPECT_NEAR(got.y_max, want.y_max, 1e-6f);
}

TEST_F(ImageDisplay, PixelBlockIsFittedIntoTheGraphPagePosition) {
  struct Case {
    int32_t nx, ny;
    bool keep_aspect;
    GS_REGION page;
  };
  // A square graph page position 0.4 on each side.
  const Case cases[] = {
      {1000, 500, true, {0.1f, 0.2f, 0.5f, 0.4f}},  // full width, half height, centred
      {1000, 500, false, {0.1f, 0.1f, 0.5f, 0.5f}},
      {10, 20, true, {0.2f, 0.1f, 0.4f, 0.5f}},  // full height, half width
      {30, 30, true, {0.1f, 0.1f, 0.5f, 0.5f}},
      // A strip under a tenth of the page position fills it; a tenth or more
      // keeps its shape.
      {758, 3, true, {0.1f, 0.1f, 0.5f, 0.5f}},
      {3, 758, true, {0.1f, 0.1f, 0.5f, 0.5f}},
      {100, 11, true, {0.1f, 0.278f, 0.5f, 0.322f}},
  };
  // Without the colour scale bar, which would take room under the image.
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  style.bar = false;
  GS_SET_LUTSTYLE(style, status);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.nx) + " x " + std::to_string(c.ny));
    GS_SET_GPP(0.1f, 0.1f, 0.5f, 0.5f, status);
    GS_SET_IASPECT(c.keep_aspect, status);
    GS_2DMIMAGE(ramp_image(c.nx, c.ny), status);
    ASSERT_EQ(status, STATUS_GOOD);
    expect_region(dgpp(), c.page);
    EXPECT_NEAR(fake_x11().viewport[1], c.page.y_min, 1e-6f);
    EXPECT_NEAR(fake_x11().viewport[2], c.page.x_max, 1e-6f);
  }
}

// The result of a series integrated into 758 bins: three rows that fill the
// graph page, their numbers along both axes clear of each other.
TEST_F(ImageDisplay, ThreeScansOfManyBinsFillThePageWithReadableNumbers) {
  GS_SET_GPP(0.08f, 0.3928933f, 0.6271f, 0.92f, status);
  GS_SET_IASPECT(true, status);
  GS_2DMIMAGE(ramp_image(758, 3), status);
  ASSERT_EQ(status, STATUS_GOOD);
  expect_region(dgpp(), {0.08f, 0.3928933f, 0.6271f, 0.92f});
  // The axis numbers: centred below the X axis, at half height left of the
  // Y axis; the bar's numbers lie below the page position.
  std::vector<float> along_x;
  std::vector<float> along_y;
  std::vector<FakePrimitive> x_numbers;
  for (const FakePrimitive& t : primitives_of("TEXT")) {
    if (t.page_y[0] < 0.3928933f - 0.1f) continue;
    if (t.attributes.text_v_align == 6 && t.attributes.text_h_align == 3) along_y.push_back(t.page_y[0]);
    if (t.attributes.text_v_align == 1 && t.attributes.text_h_align == 2) x_numbers.push_back(t);
  }
  ASSERT_GE(along_y.size(), 2u);
  std::sort(along_y.begin(), along_y.end());
  for (std::size_t i = 1; i < along_y.size(); ++i) EXPECT_GE(along_y[i] - along_y[i - 1], 1.0f / 60.0f) << i;
  ASSERT_GE(x_numbers.size(), 2u);
  std::sort(x_numbers.begin(), x_numbers.end(),
            [](const FakePrimitive& a, const FakePrimitive& b) { return a.page_x[0] < b.page_x[0]; });
  for (std::size_t i = 1; i < x_numbers.size(); ++i) {
    const float gap = (x_numbers[i].page_x[0] - 0.5f * drawn_width(x_numbers[i])) -
                      (x_numbers[i - 1].page_x[0] + 0.5f * drawn_width(x_numbers[i - 1]));
    EXPECT_GT(gap, 0.0f) << x_numbers[i - 1].text << " and " << x_numbers[i].text;
  }
}

// Ticks crowded closer than their numbers are wide: the numbers that would
// print over the one before are left out, along both axes.
TEST_F(ImageDisplay, CrowdedAxisNumbersAreLeftOut) {
  for (const bool x_axis : {true, false}) {
    SCOPED_TRACE(x_axis ? "horizontal" : "vertical");
    PG_VIEWPORT(0.1f, 0.1f, 0.2f, 0.2f, status);
    PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
    GS_SET_DGPP(0.1f, 0.1f, 0.2f, 0.2f, status);
    fake_x11().primitives.clear();
    // Eleven numbers a hundredth of a page apart.
    GS_LINAXENUM(x_axis, 0.0f, 1.0f, 11, 0.0f, true, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<std::string> texts = texts_written();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_LT(texts.size(), 11u);
    EXPECT_EQ(texts.front(), "0");
  }
}

TEST_F(ImageDisplay, DataWindowReachesTheOuterEdgesOfTheRegionsPixels) {
  struct Case {
    const char* what;
    REGION_RECORD roi;
    std::vector<float> x_axis;  // empty: centres 0.5, 1.5, ...
    GS_REGION window;
  };
  const Case cases[] = {
      {"full region", {1, 1, 6, 4}, {}, {0.0f, 0.0f, 6.0f, 4.0f}},
      {"inner region", {2, 2, 4, 3}, {}, {1.0f, 1.0f, 4.0f, 3.0f}},
      {"uneven steps", {1, 1, 6, 4}, {0, 2, 3, 4, 5, 9}, {-1.0f, 0.0f, 11.0f, 4.0f}},
      // One column: the step to the neighbour outside the region.
      {"last column alone", {6, 1, 6, 4}, {}, {5.0f, 0.0f, 6.0f, 4.0f}},
      {"first column alone", {1, 1, 1, 4}, {0, 2, 3, 4, 5, 9}, {-1.0f, 0.0f, 1.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IMAGE_RECORD image = ramp_image(6, 4);
    image.roi = c.roi;
    if (!c.x_axis.empty()) image.XAXIS = c.x_axis;
    GS_2DMIMAGE(image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    expect_region(idr(), c.window);
    GS_REGION dddr;
    GS_INQ_DDDR(dddr.x_min, dddr.y_min, dddr.x_max, dddr.y_max, status);
    expect_region(dddr, c.window);
    expect_region({fake_x11().window[0], fake_x11().window[1], fake_x11().window[2], fake_x11().window[3]},
                  c.window);
  }
  // An axis of one pixel takes the step 1.
  float low = 0.0f;
  float high = 0.0f;
  const float single[] = {7.0f};
  gs_pixel_edges(single, 1, 1, 1, low, high);
  EXPECT_EQ(low, 6.5f);
  EXPECT_EQ(high, 7.5f);
}

TEST_F(ImageDisplay, DecreasingAxisEndsTheDisplayBeforeAnyCell) {
  IMAGE_RECORD image = ramp_image(3, 3);
  image.XAXIS = {3.0f, 2.0f, 1.0f};
  ConsoleCapture console;
  GS_2DMIMAGE(image, status);
  EXPECT_EQ(status, 140013);
  EXPECT_EQ(console.text().rfind("GS_2DMIMAGE: image%roi%x, image%roi%x_end, image%roi_y_start, image%roi_y_end = "
                                 "           1           3           1           3\n"
                                 "x_min_idr, x_max_idr, y_min_idr, y_max_idr = ",
                                 0),
            0u)
      << console.text();
  EXPECT_TRUE(cell_calls().empty());
}

TEST_F(ImageDisplay, ScalingModesSettleDrawAndStoreTheRange) {
  const std::string min_warning = "WARNING: The minimum data value is greater than the user input maximum\n";
  const std::string max_warning = "WARNING: The maximum data value is less than the user input minimum\n";
  const std::string advice =
      "         Z-value (intensity)\n         Use \"Z-SCALE\" to change values or scaling mode\n";
  struct Case {
    const char* what;
    int32_t mode;
    float user_min, user_max;
    bool constant;           // the data all 5.0
    const char* drawn;       // the cell call, or "" for none
    float stored_min, stored_max;
    std::string console;
  };
  const std::vector<Case> cases = {
      {"data range", 0, 0.0f, 1.0f, false, "RMCA mask 4 3 1 12 103", 1.0f, 12.0f, ""},
      {"constant data", 0, 0.0f, 1.0f, true, "RMCA mask 4 3 4.5 5.5 103", 5.0f, 5.0f, ""},
      {"user range", 1, 2.0f, 5.0f, false, "RMCA mask 4 3 2 5 103", 2.0f, 5.0f, ""},
      {"user range empty", 1, 100.0f, 100.0f, false, "", 100.0f, 1100.0f, min_warning + advice},
      {"user minimum", 2, 3.0f, 0.0f, false, "RMCA mask 4 3 3 12 103", 3.0f, 12.0f, ""},
      {"user minimum above the data", 2, 50.0f, 60.0f, false, "", -988.0f, 12.0f, max_warning + advice},
      {"user maximum", 3, 0.0f, 7.0f, false, "RMCA mask 4 3 1 7 103", 1.0f, 7.0f, ""},
      {"user maximum below the data", 3, 0.0f, 0.5f, false, "", 1.0f, 1001.0f, min_warning + advice},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().calls.clear();
    IMAGE_RECORD image = ramp_image(4, 3);
    image.mask_defined = true;
    image.mask.assign(12, 0);
    if (c.constant) image.data.assign(12, 5.0f);
    GS_SET_IMAGESCALE(c.mode, c.user_min, c.user_max, status);
    ConsoleCapture console;
    GS_2DMIMAGE(image, status);
    EXPECT_EQ(console.text(), c.console);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<std::string> cells = cell_calls();
    if (*c.drawn == '\0') {
      EXPECT_TRUE(cells.empty());
    } else {
      ASSERT_EQ(cells.size(), 1u);
      EXPECT_EQ(cells[0], c.drawn);
    }
    int32_t mode = -1;
    float minimum = 0.0f;
    float maximum = 0.0f;
    GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(minimum, c.stored_min);
    EXPECT_EQ(maximum, c.stored_max);
  }
}

TEST_F(ImageDisplay, FrameTextsAndBarAreDrawnAlsoWhenTheCellsAreNot) {
  for (const bool empty_range : {false, true}) {
    SCOPED_TRACE(empty_range ? "empty user range" : "data range");
    fake_x11().calls.clear();
    fake_x11().primitives.clear();
    GS_SET_IMAGESCALE(empty_range ? 1 : 0, 100.0f, 100.0f, status);
    IMAGE_RECORD image = ramp_image(4, 3);
    image.x_axis_label = "Column";
    image.y_axis_label = "Row";
    gs_store().atext_count = 1;
    gs_store().atext[0] = "A note";
    ConsoleCapture console;
    GS_2DMIMAGE(image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(cell_calls().size(), empty_range ? 0u : 1u);
    const std::vector<std::string> texts = texts_written();
    for (const char* text : {"A test image", "Column", "Row", "Intensity", "A note"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    // The colour scale bar's cells.
    EXPECT_EQ(calls_named("CA"), 1);
  }
}

TEST_F(ImageDisplay, AutomaticRangeLiesWithinTheDataAndIsStored) {
  GS_SET_IMAGESCALE(4, 0.0f, 0.0f, status);
  IMAGE_RECORD image = ramp_image(20, 20);
  GS_2DIMAGE(image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  int32_t mode = -1;
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
  EXPECT_EQ(mode, 4);
  EXPECT_GE(minimum, 1.0f);
  EXPECT_LE(maximum, 400.0f);
  EXPECT_LT(minimum, maximum);
  ASSERT_EQ(cell_calls().size(), 1u);
}

TEST_F(ImageDisplay, MaskedElementsTakeTheMaskColourOnlyWhileTheMaskIsInUse) {
  IMAGE_RECORD image = ramp_image(4, 3);
  image.mask.assign(12, 0);
  image.mask[5] = 1;
  image.mask_defined = true;
  gs_store().mask_colour = 6;
  GS_2DMIMAGE(image, status);
  GS_2DIMAGE(image, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<std::string> cells = cell_calls();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0], "RMCA mask 4 3 1 12 106");
  EXPECT_EQ(cells[1].rfind("RMCA nomask 4 3 1 12", 0), 0u) << cells[1];
  EXPECT_TRUE(image.mask_defined);  // the record comes back as it came
}

TEST_F(ImageDisplay, BadRecordsAndClosedGraphics) {
  struct Case {
    const char* what;
    void (*spoil)(IMAGE_RECORD&);
    int32_t status;
  };
  const Case cases[] = {
      {"no columns", [](IMAGE_RECORD& i) { i.dim.x = 0; }, 140001},
      {"region beyond the array", [](IMAGE_RECORD& i) { i.roi.x_end = 9; }, 140005},
      {"region starting at 0", [](IMAGE_RECORD& i) { i.roi.y_start = 0; }, 140006},
      {"short data", [](IMAGE_RECORD& i) { i.data.resize(5); }, 140005},
      {"short y axis", [](IMAGE_RECORD& i) { i.YAXIS.resize(2); }, 140006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int routine = 0; routine < 3; ++routine) {
      IMAGE_RECORD image = ramp_image(4, 3);
      c.spoil(image);
      int32_t s = STATUS_GOOD;
      float minimum = 0.0f;
      float maximum = 1.0f;
      ConsoleCapture console;
      if (routine == 0) GS_2DIMAGE(image, s);
      if (routine == 1) GS_2DCELLARRAY(image, 0, minimum, maximum, s);
      if (routine == 2) GS_CAL_ZRANGE(image, 1, 0, minimum, maximum, s);
      EXPECT_EQ(s, c.status) << routine;
    }
  }
  EXPECT_TRUE(cell_calls().empty());

  GS_CLOSE_GRAPHICS(status);
  ConsoleCapture console;
  GS_2DMIMAGE(ramp_image(4, 3), status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(console.text(), "");
}

TEST_F(ImageDisplay, CellArrayWithoutMaskFitsTheRangeToTheScaling) {
  struct Case {
    const char* what;
    bool log_z;
    float data_max;  // the data run from 0 to this in four steps
    int32_t mode;
    float user_min, user_max;
    float drawn_min, drawn_max;
  };
  const Case cases[] = {
      {"log from zero", true, 500.0f, 0, 0.0f, 0.0f, 0.001f, 500.0f},
      {"log all negative", true, -2.0f, 1, -4.0f, -2.0f, 1e-10f, 1e-9f},
      {"linear", false, 500.0f, 0, 0.0f, 0.0f, 0.0f, 500.0f},
      {"linear constant", false, 0.0f, 0, 0.0f, 0.0f, -0.1f, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().calls.clear();
    PG_SET_LOGZSCALING(c.log_z, status);
    IMAGE_RECORD image = ramp_image(5, 1);
    for (int i = 0; i < 5; ++i) image.data[static_cast<std::size_t>(i)] = c.data_max * static_cast<float>(i) / 4.0f;
    image.mask_defined = true;
    image.mask.assign(5, 1);  // ignored: the mask is left out
    float minimum = c.user_min;
    float maximum = c.user_max;
    GS_2DCELLARRAY(image, c.mode, minimum, maximum, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_FLOAT_EQ(minimum, c.drawn_min);
    EXPECT_FLOAT_EQ(maximum, c.drawn_max);
    const std::vector<std::string> cells = cell_calls();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].rfind("RMCA nomask 5 1", 0), 0u) << cells[0];
  }
}

// An element of +infinity, -infinity or NaN: every scaling mode takes its
// range from the finite elements, and the image, its colour bar and the
// stored range come out as for the finite elements alone.
TEST_F(ImageDisplay, ElementsThatAreNotFiniteLeaveTheRangeToTheOthers) {
  const float bad_values[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN()};
  struct Case {
    int32_t mode;
    float user_min, user_max;
    const char* drawn;
  };
  // A 4 by 3 ramp 1 to 12 whose element 6 is bad.
  const Case cases[] = {{0, 0.0f, 0.0f, "RMCA nomask 4 3 1 12 103"},
                        {2, 3.0f, 0.0f, "RMCA nomask 4 3 3 12 103"},
                        {3, 0.0f, 7.0f, "RMCA nomask 4 3 1 7 103"}};
  for (float bad : bad_values)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(bad) + " mode " + std::to_string(c.mode));
      fake_x11().calls.clear();
      IMAGE_RECORD image = ramp_image(4, 3);
      image.data[5] = bad;
      GS_SET_IMAGESCALE(c.mode, c.user_min, c.user_max, status);
      ConsoleCapture console;
      GS_2DMIMAGE(image, status);
      ASSERT_EQ(status, STATUS_GOOD);
      EXPECT_EQ(console.text(), "");
      const std::vector<std::string> cells = cell_calls();
      ASSERT_EQ(cells.size(), 1u);
      EXPECT_EQ(cells[0], c.drawn);
      EXPECT_EQ(calls_named("CA"), 1);  // the colour bar
    }
  // The automatic range of a larger image, and blocks of elements.
  for (float bad : bad_values) {
    SCOPED_TRACE(bad);
    IMAGE_RECORD image = ramp_image(20, 20);
    image.data[210] = bad;
    GS_SET_IMAGESCALE(4, 0.0f, 0.0f, status);
    GS_2DMIMAGE(image, status);
    ASSERT_EQ(status, STATUS_GOOD);
    int32_t mode = -1;
    float minimum = 0.0f;
    float maximum = 0.0f;
    GS_INQ_IMAGESCALE(mode, minimum, maximum, status);
    EXPECT_GE(minimum, 1.0f);
    EXPECT_LE(maximum, 400.0f);
    EXPECT_LT(minimum, maximum);
    // Blocks of 2 by 2 of a 4 by 4 ramp have means 3.5, 5.5, 11.5 and 13.5;
    // the block holding the bad element is left out.
    IMAGE_RECORD blocks = ramp_image(4, 4);
    blocks.data[15] = bad;
    GS_CAL_ZRANGE(blocks, 2, 0, minimum, maximum, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_FLOAT_EQ(minimum, 3.5f);
    EXPECT_FLOAT_EQ(maximum, 11.5f);
  }
}

TEST_F(ImageDisplay, RangeOverBlocksOfElements) {
  // Blocks of 2 by 2 of a 4 by 4 ramp have means 3.5, 5.5, 11.5 and 13.5.
  float minimum = 0.0f;
  float maximum = 0.0f;
  GS_CAL_ZRANGE(ramp_image(4, 4), 2, 0, minimum, maximum, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(minimum, 3.5f);
  EXPECT_FLOAT_EQ(maximum, 13.5f);
  EXPECT_TRUE(cell_calls().empty());
}

TEST_F(ImageDisplay, PixelNearestToADataCoordinate) {
  const float axis[] = {1.0f, 2.0f, 3.0f, 99.0f};
  struct Case {
    float coordinate;
    int32_t pixel;
  };
  const Case cases[] = {{1.4f, 1}, {1.5f, 2}, {0.2f, 1}, {7.0f, 3}, {2.6f, 3}, {2.5f, 3}, {1.0f, 1}, {3.0f, 3}};
  for (const Case& c : cases) {
    int32_t pixel = 0;
    GS_CAL_WCTOPIX(4, 3, axis, c.coordinate, pixel, status);
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(pixel, c.pixel) << c.coordinate;
  }
  int32_t pixel = 0;
  GS_CAL_WCTOPIX(4, 5, axis, 2.0f, pixel, status);
  EXPECT_EQ(status, 140005);
}

}  // namespace
}  // namespace talvo::test::image_display_test
