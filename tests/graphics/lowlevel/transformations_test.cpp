// Data window, viewport, conversions, page extents and clipping.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "pg_fixture.h"

namespace talvo::test::transformations_test {
namespace {

using TransformTest = PgTest;

TEST_F(TransformTest, ConversionsAndScaling) {
  open_library();
  // World x spans 10 units over 0.5 of the page and world y spans 5 units over 0.5, giving scales
  // of 0.05 and 0.1. So world x 5 lies at 0.1 + 5 * 0.05 = 0.35, and world y 2.5 at 0.2 + 2.5 *
  // 0.1 = 0.45.
  PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 5.0f, status);
  PG_VIEWPORT(0.1f, 0.2f, 0.6f, 0.7f, status);
  EXPECT_FLOAT_EQ(PG_WC2PC(true, 5.0f, status), 0.35f);
  EXPECT_FLOAT_EQ(PG_WC2PC(false, 2.5f, status), 0.45f);
  EXPECT_FLOAT_EQ(PG_PC2WC(false, 0.45f, status), 2.5f);
  EXPECT_FLOAT_EQ(PG_PC2WC(true, 0.35f, status), 5.0f);
  float xs = 0.0f;
  float ys = 0.0f;
  PG_INQ_SCALING(xs, ys, status);
  EXPECT_FLOAT_EQ(xs, 0.05f);
  EXPECT_FLOAT_EQ(ys, 0.1f);
  // The world-to-raster transform follows.
  EXPECT_FLOAT_EQ(pg_table().raster_x_scale, 0.05f * 707.0f);
  // Both world minimums are zero here, so the offset is just the viewport's lower edge in raster
  // units.
  EXPECT_FLOAT_EQ(pg_table().raster_y_offset, 0.2f * 707.0f);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(TransformTest, EmptyRangesAreRefusedBeforeTheOpenTest) {
  struct Case {
    // The order is x1, y1, x2, y2, so the first case (1, 0, 1, 1) has the x range 1 to 1. Equal
    // limits are refused as well as reversed ones.
    void (*routine)(float, float, float, float, int32_t&);
    float x1, y1, x2, y2;
    int32_t status;
    const char* console;
  };
  const Case cases[] = {
      {PG_DATAWINDOW, 1, 0, 1, 1, PG_BAD_X_RANGE,
       "ERROR: PG_DATAWINDOW:\n       x_min_wc, x_max_wc =  1.00000E+00 1.00000E+00\n"},
      {PG_DATAWINDOW, 0, 2, 1, -1, PG_BAD_Y_RANGE,
       "ERROR: PG_DATAWINDOW:\ny_min_wc, y_max_wc =  2.00000E+00-1.00000E+00\n"},
      {PG_VIEWPORT, 2, 0, 1, 1, PG_BAD_X_RANGE, ""},
      {PG_VIEWPORT, 0, 1, 1, 1, PG_BAD_Y_RANGE, ""},
      {PG_CLIPWINDOW, 1, 0, 0, 1, PG_BAD_X_RANGE, ""},
      {PG_CLIPWINDOW, 0, 0.5f, 1, 0.2f, PG_BAD_Y_RANGE, ""},
  };
  // The closed pass proves the order of the tests: were the open test made first, its message
  // would show up in the console text and the range code would be missing from status.
  for (bool open : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.status);
      pg_table_reset_for_tests();
      if (open) PG_OPEN(0, status);
      IO_STATUS_RESET(status);
      ConsoleCapture out;
      c.routine(c.x1, c.y1, c.x2, c.y2, status);
      EXPECT_EQ(out.text(), c.console);
      EXPECT_EQ(status, c.status);
      // Nothing is stored.
      EXPECT_FLOAT_EQ(pg_table().data_window.x_max, 0.7071f);
      EXPECT_FLOAT_EQ(pg_table().viewport.x_max, 0.7071f);
      EXPECT_FLOAT_EQ(pg_table().clip_window.y_max, 1.0f);
    }
  }
}

TEST_F(TransformTest, ClosedLibraryWritesItsMessage) {
  ConsoleCapture out;
  PG_DATAWINDOW(0, 0, 2, 2, status);
  float a = 9.0f;
  // One variable serves for all four results, so a write to any of them would show in the check of
  // a below.
  PG_INQ_VIEWPORT(a, a, a, a, status);
  EXPECT_EQ(PG_WC2PC(true, 1.0f, status), 0.0f);
  EXPECT_EQ(out.text(),
            "ERROR: Plain Graphics system is not open (PG_DATAWINDOW)\n"
            "ERROR: Plain Graphics system is not open (PG_INQ_VIEWPORT)\n"
            "ERROR: Plain Graphics system is not open (PG_WC2PC)\n");
  EXPECT_EQ(a, 9.0f);
  // A closed library is reported on the console only; status stays good, unlike after a refused
  // range.
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(TransformTest, ViewportBeyondThePageIsAccepted) {
  open_library();
  // The default page is 0.7071 wide, so this x limit lies outside it and must be stored uncut.
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FLOAT_EQ(pg_table().viewport.x_max, 1.0f);
}

TEST_F(TransformTest, UnityTransformSavesAndRestores) {
  open_library();
  PG_UNITYTRANSFORM(false, status);
  EXPECT_EQ(status, PG_NOTHING_SAVED);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_UNITYTRANSFORM V0.1");
  // Clears the code just checked, so that the last check of this test cannot pass on the old one.
  IO_STATUS_RESET(status);
  PG_DATAWINDOW(-3.0f, 2.0f, 7.5f, 9.0f, status);
  PG_VIEWPORT(0.1f, 0.15f, 0.6f, 0.9f, status);
  PG_UNITYTRANSFORM(true, status);
  EXPECT_FLOAT_EQ(pg_table().data_window.x_max, 1.0f);
  EXPECT_FLOAT_EQ(pg_table().viewport.y_min, 0.0f);
  PG_UNITYTRANSFORM(false, status);
  float x1, y1, x2, y2;
  PG_INQ_DATAWINDOW(x1, y1, x2, y2, status);
  // Exact comparison is meant: the saved limits must come back unchanged, not recomputed through
  // the scaling.
  EXPECT_EQ(x1, -3.0f);
  EXPECT_EQ(y1, 2.0f);
  EXPECT_EQ(x2, 7.5f);
  EXPECT_EQ(y2, 9.0f);
  PG_INQ_VIEWPORT(x1, y1, x2, y2, status);
  EXPECT_EQ(x1, 0.1f);
  EXPECT_EQ(y2, 0.9f);
  // The first restore used up the saved transform, so a second one finds nothing.
  PG_UNITYTRANSFORM(false, status);
  EXPECT_EQ(status, PG_NOTHING_SAVED);
}

TEST_F(TransformTest, PageExtentFollowsTheWindow) {
  open_library();
  float x = 0.0f;
  float y = 0.0f;
  PG_INQ_MAXPC(1, x, y, status);
  EXPECT_FLOAT_EQ(x, 0.7071f);
  EXPECT_FLOAT_EQ(y, 1.0f);
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  // The size changes after the workstation was opened, so the inquiry has to ask the window again.
  // The longer side counts as 1, which makes y 600 / 800 = 0.75.
  fake_x11().client_width = 800;
  fake_x11().client_height = 600;
  PG_INQ_MAXPC(1, x, y, status);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_FLOAT_EQ(y, 0.75f);
  EXPECT_FLOAT_EQ(pg_table().slots[0].y_extent, 0.75f);
  // A window driver without a window answers nothing: the stored extent.
  fake_x11().has_window = false;
  // Were this width still read, the page would be 300 x 600 and y would be 1.
  fake_x11().client_width = 300;
  PG_INQ_MAXPC(1, x, y, status);
  EXPECT_FLOAT_EQ(y, 0.75f);
}

TEST_F(TransformTest, TransformationsReachOpenWorkstationsClipOnlyActiveOnes) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  fake_x11().calls.clear();
  PG_DATAWINDOW(0.0f, 0.0f, 2.0f, 4.0f, status);
  EXPECT_EQ(calls_of("TRANSFORM"), std::vector<std::string>{"TRANSFORM 0 0 2 4 0 0 0.7071 1"});
  PG_CLIPWINDOW(0.5f, 1.0f, 1.5f, 3.0f, status);
  PG_CLIP(true, status);
  EXPECT_TRUE(calls_of("CLIP").empty());
  PG_ACTIVATE_WK(1, status);
  // The clip window set while the workstation was inactive is the one sent now.
  PG_CLIP(true, status);
  EXPECT_EQ(calls_of("CLIP"), std::vector<std::string>{"CLIP on 0.5 1 1.5 3"});
  // Makes the fake driver answer the next transform with an error, which must reach the caller as
  // PG_BAD_VALUE under the name of PG_VIEWPORT.
  fake_x11().codes["TRANSFORM"] = 1;
  PG_VIEWPORT(0.0f, 0.0f, 0.5f, 0.5f, status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_VIEWPORT V0.2");
}

}  // namespace
}  // namespace talvo::test::transformations_test

namespace talvo::test::transformations_test {
namespace {

// A display that draws its range's height again round it keeps that room
// within single precision: ordinary ranges are untouched, one near the
// largest or lowest value moves in with its width, one too wide narrows
// about its centre; the room round the result is finite every time.
TEST(PageRange, TheRoomRoundARangeStaysWithinSinglePrecision) {
  constexpr float GREATEST = std::numeric_limits<float>::max();
  struct Case {
    const char* name;
    float low, high;
    bool kept;
  };
  const Case cases[] = {
      {"ordinary", -5.0f, 1000.0f, true},
      {"1E-36 wide", 1.0e-36f, 2.0e-36f, true},
      {"a tenth of the largest", 0.0f, 3.0e37f, true},
      {"near the largest", 2.7e38f, 3.3e38f, false},
      {"near the lowest", -GREATEST, -3.0e38f, false},
      {"wider than the largest", -0.5f * GREATEST, 0.5f * GREATEST, false},
  };
  // Room is counted in range widths on each side. From 2.7e38 to 3.3e38 the width is 6e37, so even
  // room 1 would reach 3.9e38, past the largest float of about 3.4e38.
  for (const double room : {1.0, 2.0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", room " + std::to_string(room));
      float low = c.low;
      float high = c.high;
      pg_hold_page_range(low, high, room, room);
      if (c.kept) {
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(high, c.high);
      }
      ASSERT_LT(low, high);
      // Worked out in double, because a sum past the largest float would become infinite in single
      // precision.
      const double range = static_cast<double>(high) - low;
      EXPECT_LE(high + room * range, GREATEST);
      EXPECT_GE(low - room * range, -GREATEST);
      // Moved in, the width stays.
      if (!c.kept && static_cast<double>(c.high) - c.low < GREATEST / 4.0) {
        // The quarter limit leaves out the range that had to narrow. The tolerance allows for
        // rounding of the moved ends.
        EXPECT_NEAR(range, static_cast<double>(c.high) - c.low, 1.0e-6 * range);
      }
    }
  }
}

}  // namespace
}  // namespace talvo::test::transformations_test
