// Raster mode: the raster made for the active workstation, the pixels that
// polylines and polygons set, the search for the changed region, and the
// picture sent to the workstations when the mode ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/raster/raster_mode.h"
#include "graphics/lowlevel/raster/raster_primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "pg_fixture.h"

namespace talvo::test::raster_test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// A raster of its own with world coordinates equal to raster coordinates and
// row 1 at the bottom.
class RasterPrimitiveTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    open_library();
    PG_WORKSTATION_TABLE& t = pg_table();
    t.raster_x_scale = 1.0f;
    t.raster_y_scale = 1.0f;
    t.raster_x_offset = 0.0f;
    t.raster_y_offset = 0.0f;
    t.raster_origin = false;
    t.line_colour = 7;
    t.raster_fill_colour = 9;
    raster_.assign(static_cast<std::size_t>(NX * NY), 0);
  }
  // The (column, row) of every element that is not 0.
  Pixels set_pixels() const {
    Pixels out;
    for (int r = 1; r <= NY; ++r)
      for (int c = 1; c <= NX; ++c)
        if (raster_[static_cast<std::size_t>((r - 1) * NX + c - 1)] != 0) out.insert({c, r});
    return out;
  }
  static constexpr int NX = 30;
  static constexpr int NY = 20;
  std::vector<uint8_t> raster_;
};

TEST_F(RasterPrimitiveTest, PolylineSetsTheStepsOfEachSegment) {
  struct Case {
    const char* what;
    std::vector<float> x;
    std::vector<float> y;
    Pixels pixels;
  };
  const std::vector<Case> cases = {
      {"both ends in one pixel", {4.2f, 4.8f}, {5.1f, 5.9f}, {{5, 6}}},
      {"horizontal, columns 3 to 12", {2.5f, 11.5f}, {0.5f, 0.5f},
       {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}}},
      {"equal steps are steep: one pixel per row", {0.5f, 3.5f}, {0.5f, 3.5f}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
      {"shallow, rows stepped by the error term", {0.5f, 4.5f}, {0.5f, 2.5f},
       {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}}},
      {"partly outside: only the pixels inside", {-3.5f, 2.5f}, {0.5f, 0.5f}, {{1, 1}, {2, 1}, {3, 1}}},
      {"a point at -0.5 falls in column 1", {-0.5f, -0.5f}, {3.5f, 4.5f}, {{1, 4}, {1, 5}}},
      {"a far-off end is stepped only inside the raster", {0.5f, 3.0e9f}, {0.5f, 0.5f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::fill(raster_.begin(), raster_.end(), 0);
    PG_RAS_PL(static_cast<int32_t>(c.x.size()), c.x.data(), c.y.data(), NX, NY, raster_.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    if (c.pixels.empty()) {
      // The whole bottom row and nothing else.
      EXPECT_EQ(set_pixels().size(), static_cast<std::size_t>(NX));
    } else {
      EXPECT_EQ(set_pixels(), c.pixels);
    }
  }
  EXPECT_EQ(raster_[0], 7);
  const float one[1] = {1.0f};
  PG_RAS_PL(1, one, one, NX, NY, raster_.data(), status);
  EXPECT_EQ(status, PG_BAD_ARGUMENT);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_RAS_PL V0.4");
}

// Each row of a polygon runs from the leftmost to the rightmost crossing of
// the row's centre line, columns from trunc(left + 0.5) + 1 to
// trunc(right + 0.5) + 1.
TEST_F(RasterPrimitiveTest, PolygonFillsTheRowsBetweenItsOutermostCrossings) {
  // A triangle with corners (2, 2), (12, 2) and (2, 12): on row r (centre
  // r - 0.5, from 3 to 12) the crossings are 2 and 14 - (r - 0.5).
  const float tx[3] = {2.0f, 12.0f, 2.0f};
  const float ty[3] = {2.0f, 2.0f, 12.0f};
  PG_RAS_FA(3, tx, ty, NX, NY, raster_.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  Pixels expected;
  for (int r = 3; r <= 12; ++r) {
    const float right = 14.0f - (static_cast<float>(r) - 0.5f);
    const int last = static_cast<int>(right + 0.5f) + 1;
    for (int c = 3; c <= last; ++c) expected.insert({c, r});
  }
  EXPECT_EQ(set_pixels(), expected);
  EXPECT_EQ(raster_[static_cast<std::size_t>(2 * NX + 2)], 9);

  // A U shape: the notch is filled across on every row it crosses.
  std::fill(raster_.begin(), raster_.end(), 0);
  const float ux[8] = {1.0f, 10.0f, 10.0f, 7.0f, 7.0f, 4.0f, 4.0f, 1.0f};
  const float uy[8] = {1.0f, 1.0f, 10.0f, 10.0f, 4.0f, 4.0f, 10.0f, 10.0f};
  PG_RAS_FA(8, ux, uy, NX, NY, raster_.data(), status);
  ASSERT_EQ(status, STATUS_GOOD);
  Pixels rectangle;
  for (int r = 2; r <= 10; ++r)
    for (int c = 2; c <= 11; ++c) rectangle.insert({c, r});
  EXPECT_EQ(set_pixels(), rectangle);

  // Partly outside: only what lies inside the raster.
  std::fill(raster_.begin(), raster_.end(), 0);
  const float ox[4] = {-20.0f, 2.0f, 2.0f, -20.0f};
  const float oy[4] = {-5.0f, -5.0f, 1.0f, 1.0f};
  PG_RAS_FA(4, ox, oy, NX, NY, raster_.data(), status);
  EXPECT_EQ(set_pixels(), (Pixels{{1, 1}, {2, 1}, {3, 1}}));
}

TEST_F(RasterPrimitiveTest, PolygonVertexLimits) {
  std::vector<float> x;
  std::vector<float> y;
  for (int i = 0; i < 20; ++i) {
    const double a = 6.2831853 * i / 20.0;
    x.push_back(static_cast<float>(15.0 + 8.0 * std::cos(a)));
    y.push_back(static_cast<float>(10.0 + 8.0 * std::sin(a)));
  }
  struct Case {
    int32_t n;
    int32_t status;
    const char* position;
  };
  for (const Case& c : {Case{19, STATUS_GOOD, ""}, Case{20, PG_TOO_MANY_VERTICES, "Subroutine PG_RAS_FA V0.4"},
                        Case{2, PG_BAD_ARGUMENT, "Subroutine PG_RAS_FA V0.4"}}) {
    SCOPED_TRACE(c.n);
    IO_STATUS_RESET(status);
    std::fill(raster_.begin(), raster_.end(), 0);
    PG_RAS_FA(c.n, x.data(), y.data(), NX, NY, raster_.data(), status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(trim_blanks(io_error_position()), c.position);
    EXPECT_EQ(set_pixels().empty(), c.status != STATUS_GOOD);
  }
}

TEST_F(RasterPrimitiveTest, ChangedRegionSearch) {
  std::vector<uint8_t> a(100, 0);
  int32_t b = 0;
  int32_t x0 = 0;
  int32_t y0 = 0;
  int32_t x1 = 0;
  int32_t y1 = 0;
  a[static_cast<std::size_t>(5 * 10 + 4)] = 7;  // column 5, row 6
  PG_BMAXSETREGION(10, 10, 1, 1, 10, 10, a.data(), b, x0, y0, x1, y1, status);
  EXPECT_EQ(std::vector<int32_t>({b, x0, y0, x1, y1}), std::vector<int32_t>({0, 4, 5, 6, 7}));

  // A background of 200 is found as well.
  std::vector<uint8_t> high(100, 200);
  high[0 * 10 + 9] = 3;  // a corner that differs: the other three agree
  PG_BMAXSETREGION(10, 10, 1, 1, 10, 10, high.data(), b, x0, y0, x1, y1, status);
  EXPECT_EQ(b, 200);
  EXPECT_EQ(std::vector<int32_t>({x0, y0, x1, y1}), std::vector<int32_t>({9, 1, 10, 2}));

  std::vector<uint8_t> corners(100, 0);
  corners[9] = 1;
  corners[90] = 2;
  corners[99] = 3;
  PG_BMAXSETREGION(10, 10, 1, 1, 10, 10, corners.data(), b, x0, y0, x1, y1, status);
  EXPECT_EQ(std::vector<int32_t>({b, x0, y0, x1, y1}), std::vector<int32_t>({-1, 1, 1, 10, 10}));

  std::vector<uint8_t> flat(100, 4);
  PG_BMAXSETREGION(10, 10, 1, 1, 10, 10, flat.data(), b, x0, y0, x1, y1, status);
  EXPECT_EQ(std::vector<int32_t>({b, x0, y0, x1, y1}), std::vector<int32_t>({4, 10, 10, 1, 1}));
  ASSERT_EQ(status, STATUS_GOOD);

  struct Bad {
    int32_t x_dim;
    int32_t x_end;
    int32_t y_start;
    int32_t code;
  };
  for (const Bad& c : {Bad{0, 10, 1, 20001}, Bad{10, 11, 1, 20005}, Bad{10, 10, 0, 20006}}) {
    IO_STATUS_RESET(status);
    PG_BMAXSETREGION(c.x_dim, 10, 1, c.y_start, c.x_end, 10, a.data(), b, x0, y0, x1, y1, status);
    EXPECT_EQ(status, c.code);
    EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_BMAXSETREGION V0.2");
  }
}

class RasterModeTest : public PgTest {};

TEST_F(RasterModeTest, RasterSizeFollowsTheActiveWorkstation) {
  open_active_window();
  EXPECT_TRUE(PG_SET_RASTERMODE(true, status));
  const PG_WORKSTATION_TABLE& t = pg_table();
  EXPECT_EQ(t.raster_nx, 500);
  EXPECT_EQ(t.raster_ny, 707);
  EXPECT_EQ(t.raster_scale, 707);
  EXPECT_TRUE(t.raster_origin);
  EXPECT_EQ(t.raster.size(), 500u * 707u);
  EXPECT_TRUE(std::all_of(t.raster.begin(), t.raster.end(), [](uint8_t v) { return v == 0; }));
  {
    ConsoleCapture out;
    EXPECT_TRUE(PG_SET_RASTERMODE(true, status));
    EXPECT_NE(out.text().find("WARNING: Raster mode is already enabled"), std::string::npos);
  }
  EXPECT_FALSE(PG_SET_RASTERMODE(false, status));
  EXPECT_TRUE(t.raster.empty());
  {
    ConsoleCapture out;
    EXPECT_FALSE(PG_SET_RASTERMODE(false, status));
    EXPECT_NE(out.text().find("WARNING: Raster mode is not enabled"), std::string::npos);
  }
  EXPECT_EQ(status, STATUS_GOOD);

  // A PostScript page in the higher slot decides the raster.
  open_postscript(2, PG_DEVICE_PS_COLOUR_PORTRAIT, "raster_size.ps");
  PG_ACTIVATE_WK(2, status);
  PG_SET_RASTERMODE(true, status);
  EXPECT_EQ(t.raster_nx, 672);
  EXPECT_EQ(t.raster_ny, 950);
  EXPECT_EQ(t.raster_scale, 950);
  EXPECT_FALSE(t.raster_origin);
  PG_SET_RASTERMODE(false, status);
  PG_DEACTIVATE_WK(2, status);
  PG_CLOSE_WK(2, status);
  finish_postscript();
  EXPECT_EQ(status, STATUS_GOOD);
}

// The page is filled with the background and only the changed block is
// sent, placed at its pixel position from the top of the window.
TEST_F(RasterModeTest, OutputSendsTheChangedBlockOverTheBackground) {
  open_active_window();
  PG_DATAWINDOW(0.0f, 0.0f, 500.0f, 707.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 500.0f / 707.0f, 1.0f, status);
  PG_SET_RASTERMODE(true, status);
  PG_FILLCOLOUR(3, status);
  const float bx[4] = {-1.0f, 501.0f, 501.0f, -1.0f};
  const float by[4] = {-1.0f, -1.0f, 708.0f, 708.0f};
  PG_FILLAREA(4, bx, by, status);
  PG_LINECOLOUR(12, status);
  const float px[2] = {9.5f, 9.5f};
  const float py[2] = {19.5f, 19.5f};  // column 10, row 20 from the bottom
  PG_POLYLINE(2, px, py, status);
  fake_x11().calls.clear();
  PG_SET_RASTERMODE(false, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Row 20 from the bottom is raster row 688 of the window's raster.
  const std::vector<std::string> calls = calls_of("");
  const auto fa = std::find(calls.begin(), calls.end(), "FA 4");
  const auto bca = std::find(calls.begin(), calls.end(), "BCA 8 686 9 687 3 3");
  ASSERT_NE(fa, calls.end());
  ASSERT_NE(bca, calls.end());
  EXPECT_LT(fa - calls.begin(), bca - calls.begin());
  EXPECT_NE(std::find(calls.begin(), fa, "FILLCOLOUR 3"), fa);
  EXPECT_EQ(fake_x11().last_bytes, std::vector<uint8_t>({3, 3, 3, 3, 12, 3, 3, 3, 3}));
}

TEST_F(RasterModeTest, AWholePictureIsSentWithoutBackgroundFill) {
  open_active_window();
  PG_SET_RASTERMODE(true, status);
  pg_table().raster[0] = 1;
  pg_table().raster[499] = 2;
  pg_table().raster[500 * 706] = 3;
  fake_x11().calls.clear();
  PG_SET_RASTERMODE(false, status);
  EXPECT_EQ(calls_of("FA"), std::vector<std::string>{});
  EXPECT_EQ(calls_of("BCA"), std::vector<std::string>{"BCA 0 0 1 1 500 707"});
}

}  // namespace
}  // namespace talvo::test::raster_test
