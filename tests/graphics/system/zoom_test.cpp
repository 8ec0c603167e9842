// Zoom and un-zoom: the region of two clicked corners (degenerate and
// logarithmic cases), the region typed under a macro, the step-wise and
// full un-zoom of images, rows and columns, and the click read-out.
#include <cmath>
#include <string>
#include <vector>

#include "coordinate_input_fixture.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/input/click_readout.h"
#include "graphics/system/input/zoom.h"

namespace talvo::test::zoom_test {
namespace {

using Zoom = CoordinateTest;

TEST(ZoomRegion, CornersAreOrderedAndDegenerateRangesWidened) {
  struct Case {
    float x1, y1, x2, y2;
    bool x_linear, y_linear;
    GS_REGION want;
  };
  const Case cases[] = {
      {8.0f, 1.0f, 2.0f, 4.0f, true, true, {2.0f, 1.0f, 8.0f, 4.0f}},
      {5.0f, 1.0f, 5.0f, 4.0f, true, true, {4.95f, 1.0f, 5.05f, 4.0f}},
      {0.0f, 1.0f, 0.0f, 4.0f, true, true, {-0.01f, 1.0f, 0.01f, 4.0f}},
      {1.0f, -5.0f, 2.0f, -5.0f, true, true, {1.0f, -5.05f, 2.0f, -4.95f}},
      {1.0f, -40.0f, 2.0f, -35.0f, false, false, {10.0f, 1e-31f, 100.0f, 1e-29f}},
      {1.0f, 0.0f, 2.0f, 2.0f, true, false, {1.0f, 1.0f, 2.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    const GS_REGION r = gs_cal_zoom_region(c.x1, c.y1, c.x2, c.y2, c.x_linear, c.y_linear);
    const float got[4] = {r.x_min, r.y_min, r.x_max, r.y_max};
    const float want[4] = {c.want.x_min, c.want.y_min, c.want.x_max, c.want.y_max};
    for (int i = 0; i < 4; ++i) {
      // The tolerance is relative because the wanted limits run from 1e-31 to 100, and a fixed one
      // would accept nearly anything for the tiny ones. It becomes zero for a wanted limit of 0,
      // so such a case would have to match exactly.
      EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * 1e-5f) << c.x1 << " " << c.y1 << " limit " << i;
    }
  }
}

TEST_F(Zoom, TwoCornersSetTheRegionAndSwitchTheAutomaticLimitsOff) {
  // The first click is the lower right corner and the second the upper left. Neither holds both
  // minima, so x and y have to be sorted separately.
  fake_x11().events = {at_data(80.0f, 10.0f), at_data(20.0f, 60.0f)};
  {
    ConsoleCapture quiet;
    GS_INP_XYREGION(status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  GS_REGION ddr{};
  GS_INQ_DDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
  EXPECT_NEAR(ddr.x_min, 20.0f, 1e-3f);
  EXPECT_NEAR(ddr.y_min, 10.0f, 1e-3f);
  EXPECT_NEAR(ddr.x_max, 80.0f, 1e-3f);
  EXPECT_NEAR(ddr.y_max, 60.0f, 1e-3f);
  // Set true first, so that a false can only come from the inquiry.
  bool flags[4] = {true, true, true, true};
  GS_INQ_AUTODDR(flags[0], flags[1], flags[2], flags[3], status);
  for (bool f : flags) EXPECT_FALSE(f);
  const std::vector<std::string> texts = texts_written();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "CLICK ON OPPOSITE CORNERS OF NEW REGION"), texts.end());
}

TEST_F(Zoom, CornersFromAMacroAndAnEscapeThatChangesNothing) {
  GS_SET_DDR(1.0f, 2.0f, 3.0f, 4.0f, status);
  GS_SET_AUTODDR(true, true, true, true, status);
  // The answer after the 2 is a line of two backslashes, the user's escape. It comes before a
  // corner is complete, so the limits and flags set above must survive it.
  run_macro("2\n\\\\\n");
  {
    ConsoleCapture quiet;
    GS_INP_XYREGION(status);
  }
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  GS_REGION ddr{};
  // The inquiries get a status of their own, since the fixture's still holds the escape.
  int32_t s = STATUS_GOOD;
  GS_INQ_DDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, s);
  EXPECT_FLOAT_EQ(ddr.x_max, 3.0f);
  bool flags[4] = {false, false, false, false};
  GS_INQ_AUTODDR(flags[0], flags[1], flags[2], flags[3], s);
  for (bool f : flags) EXPECT_TRUE(f);

  // The first macro is ended and the units closed before another is run, and the escape is cleared
  // from the status.
  io_state().INPUT_MACRO = false;
  unit_close_all();
  status = STATUS_GOOD;
  GS_SET_DATALOGLIN(true, false, status);
  // After the 2 come x and y of one corner, then of the other. x is linear, so 5 twice widens to
  // 4.95 and 5.05. y is logarithmic, so -40 and -35 are exponents and end as the same 1e-31 to
  // 1e-29 as in the table of corners.
  run_macro("2\n5\n-40\n5\n-35\n");
  {
    ConsoleCapture quiet;
    GS_INP_XYREGION(status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  GS_INQ_DDR(ddr.x_min, ddr.y_min, ddr.x_max, ddr.y_max, status);
  EXPECT_FLOAT_EQ(ddr.x_min, 4.95f);
  EXPECT_FLOAT_EQ(ddr.x_max, 5.05f);
  EXPECT_NEAR(ddr.y_min, 1e-31f, 1e-36f);
  EXPECT_NEAR(ddr.y_max, 1e-29f, 1e-34f);
}

// Each side moves out by half the region's length, by 50 pixels at least, and stops at 1 and at
// the image size. 100 to 109 is 10 long and half of it only 5, so 50 is used: 50 to 159. 101 to
// 400 is 300 long, so 150 is used: -49 becomes 1, and 400 becomes 550.
TEST(Unzoom, RegionWidensByHalfItsSizeAtLeastFiftyPixels) {
  struct Case {
    REGION_RECORD roi;
    DIM_RECORD size;
    REGION_RECORD want;
  };
  const Case cases[] = {
      {{100, 100, 109, 109}, {1000, 1000}, {50, 50, 159, 159}},
      {{101, 101, 400, 400}, {1000, 1000}, {1, 1, 550, 550}},
      {{1, 1, 1000, 1000}, {1000, 1000}, {1, 1, 1000, 1000}},
      {{10, 500, 20, 500}, {1000, 1000}, {1, 450, 70, 550}},
  };
  for (const Case& c : cases) {
    const REGION_RECORD r = gs_cal_unzoom(c.roi, c.size);
    EXPECT_EQ(r.x_start, c.want.x_start);
    EXPECT_EQ(r.y_start, c.want.y_start);
    EXPECT_EQ(r.x_end, c.want.x_end);
    EXPECT_EQ(r.y_end, c.want.y_end);
  }
}

// A record of the given defined size and region, its arrays as large.
IMAGE_RECORD record(int32_t nx, int32_t ny, REGION_RECORD roi) {
  IMAGE_RECORD r;
  r.defined = true;
  r.dim = DIM_RECORD{nx, ny};
  r.size = r.dim;
  r.roi = roi;
  return r;
}

// The region is checked against the defined size, not against the 20 x 20 of dim: an x end of 11
// is refused for a size of 10. 110001 and 110002 stand for a zero size in x and y, 110005 and
// 110006 for a bad range in x and y.
TEST_F(Zoom, UnzoomRefusesABadRecordAndLeavesIt) {
  struct Case {
    DIM_RECORD size;
    REGION_RECORD roi;
    int32_t want;
  };
  const Case cases[] = {
      {{0, 10}, {1, 1, 5, 5}, 110001},
      {{10, 0}, {1, 1, 5, 5}, 110002},
      {{10, 10}, {1, 1, 11, 5}, 110005},
      {{10, 10}, {4, 1, 3, 5}, 110005},
      {{10, 10}, {1, 6, 5, 5}, 110006},
  };
  for (const Case& c : cases) {
    IMAGE_RECORD image = record(20, 20, c.roi);
    image.size = c.size;
    int32_t s = STATUS_GOOD;
    GS_INP_UNZOOM(image, s);
    EXPECT_EQ(s, c.want);
    EXPECT_EQ(image.roi.x_start, c.roi.x_start);
    EXPECT_EQ(image.roi.x_end, c.roi.x_end);
    EXPECT_EQ(image.roi.y_end, c.roi.y_end);
  }
}

TEST_F(Zoom, UnzoomOfARowWidensOnlyWithAutomaticLimits) {
  IMAGE_RECORD row = record(1000, 1000, REGION_RECORD{100, 7, 109, 7});
  // The x_max flag is not asked.
  GS_SET_AUTODDR(true, true, false, true, status);
  GS_INP_UNZOOM(row, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The 50 pixels are added across the row as well as along it: y 7 gives -43, cut to 1, and 57.
  // The row has become a two-dimensional region.
  EXPECT_EQ(row.roi.x_start, 50);
  EXPECT_EQ(row.roi.x_end, 159);
  EXPECT_EQ(row.roi.y_start, 1);
  EXPECT_EQ(row.roi.y_end, 57);

  // A limit set by a zoom: the flags come back on and the region stays.
  IMAGE_RECORD zoomed = record(1000, 1000, REGION_RECORD{100, 7, 109, 7});
  // With y_min off, this call only restores the flags. The same row with the flags on is widened,
  // as above.
  GS_SET_AUTODDR(true, false, true, true, status);
  GS_INP_UNZOOM(zoomed, status);
  EXPECT_EQ(zoomed.roi.x_start, 100);
  EXPECT_EQ(zoomed.roi.x_end, 109);
  EXPECT_EQ(zoomed.roi.y_end, 7);
  bool flags[4] = {false, false, false, false};
  GS_INQ_AUTODDR(flags[0], flags[1], flags[2], flags[3], status);
  for (bool f : flags) EXPECT_TRUE(f);
}

TEST_F(Zoom, FullRegion) {
  IMAGE_RECORD image = record(100, 80, REGION_RECORD{10, 10, 20, 20});
  GS_IMAGE_FULL(image, status);
  EXPECT_EQ(image.roi.x_end, 100);
  EXPECT_EQ(image.roi.y_end, 80);

  // One column with some automatic limits off: all four on, the whole
  // column shown, the column kept.
  IMAGE_RECORD column = record(100, 80, REGION_RECORD{30, 10, 30, 20});
  GS_SET_AUTODDR(false, true, true, false, status);
  GS_IMAGE_FULL(column, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(column.roi.x_start, 30);
  EXPECT_EQ(column.roi.x_end, 30);
  EXPECT_EQ(column.roi.y_start, 1);
  EXPECT_EQ(column.roi.y_end, 80);
  bool flags[4] = {false, false, false, false};
  GS_INQ_AUTODDR(flags[0], flags[1], flags[2], flags[3], status);
  for (bool f : flags) EXPECT_TRUE(f);

  // A row with the limits automatic: the whole image.
  IMAGE_RECORD row = record(100, 80, REGION_RECORD{10, 5, 20, 5});
  // Relies on the flags that the column's call has just switched back on.
  GS_IMAGE_FULL(row, status);
  EXPECT_EQ(row.roi.y_start, 1);
  EXPECT_EQ(row.roi.y_end, 80);
  EXPECT_EQ(row.roi.x_end, 100);

  // The x end of 120 lies beyond the width of 100, so the call must fail before it touches the
  // region.
  IMAGE_RECORD bad = record(100, 80, REGION_RECORD{10, 5, 120, 5});
  {
    ConsoleCapture quiet;
    GS_IMAGE_FULL(bad, status);
  }
  EXPECT_EQ(status, 110005);
  EXPECT_EQ(bad.roi.x_end, 120);
}

TEST_F(Zoom, ClickReadOutInTheTopLeftCornerKeepsTheTransformation) {
  GS_REGION message{};
  GS_INQ_MESSAGE(message.x_min, message.y_min, message.x_max, message.y_max, status);
  GS_XYCLICK(12.5f, -3.0f, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const std::vector<FakePrimitive> texts = primitives_of("TEXT");
  ASSERT_EQ(texts.size(), 2u);
  // A search that may only match at position 0 tests how the text starts, and leaves the digits
  // after 12.5 free.
  EXPECT_EQ(texts[0].text.rfind(" X = 12.5", 0), 0u) << texts[0].text;
  EXPECT_EQ(texts[1].text.rfind(" Y = -3", 0), 0u) << texts[1].text;
  EXPECT_FLOAT_EQ(texts[0].page_y[0], message.y_max - 0.02f);
  EXPECT_FLOAT_EQ(texts[1].page_y[0], message.y_max - 0.04f);
  EXPECT_EQ(texts[0].attributes.text_colour, 105);
  const FakePrimitive box = primitives_of("FA").front();
  EXPECT_EQ(box.attributes.fill_colour, 102);
  // The texts are placed on the page, not in data coordinates, so the data window and viewport in
  // force before the call must be back afterwards. One value of each is checked.
  float w[4] = {};
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  EXPECT_FLOAT_EQ(w[2], 100.0f);
  PG_INQ_VIEWPORT(w[0], w[1], w[2], w[3], status);
  EXPECT_FLOAT_EQ(w[1], 0.4f);
}

}  // namespace
}  // namespace talvo::test::zoom_test
