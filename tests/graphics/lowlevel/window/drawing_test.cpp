// Polylines, markers, filled polygons, text and clipping, read back from
// the drawing surface. World coordinates are pixels with y up from the
// bottom, so pixel row = height - y.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::drawing_test {
namespace {

constexpr int H = 300;  // height of the test window

class Drawing : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    table = distinct_colour_table();
    PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  }
  void line(float x1, float y1, float x2, float y2) {
    float x[2] = {x1, x2}, y[2] = {y1, y2};
    PG_X11_PL(2, x, y, code);
  }
  std::vector<float> table;
};

TEST_F(Drawing, PolylineDrawsItsPixels) {
  line(10, 50, 100, 50);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  for (int x = 10; x <= 100; ++x) EXPECT_EQ(p.at(x, H - 50), BLACK) << x;
  EXPECT_EQ(p.inked(0, 0, 399, H - 51), 0);
  EXPECT_EQ(p.inked(0, H - 49, 399, 299), 0);
  // The window shows the same picture as the surface.
  EXPECT_EQ(read_picture(true), p);
}

TEST_F(Drawing, TooFewPointsAreRefused) {
  float x[1] = {5}, y[1] = {5};
  PG_X11_PL(1, x, y, code);
  EXPECT_EQ(code, 2);
  PG_X11_PL(5, nullptr, y, code);
  EXPECT_EQ(code, 2);
  PG_X11_PM(0, x, y, code);
  EXPECT_EQ(code, 2);
  PG_X11_FA(1, x, y, code);
  EXPECT_EQ(code, 2);
  std::vector<float> many(201, 10.0f);
  PG_X11_FA(201, many.data(), many.data(), code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(read_picture().inked(0, 0, 399, 299), 0);
}

TEST_F(Drawing, LongPolylineIsDrawnWithoutGaps) {
  // 401 points along a staircase: pieces of 200 points join at points 200
  // and 399, and the last segment (points 400 to 401) is drawn too.
  std::vector<float> x(401), y(401);
  for (int i = 0; i < 401; ++i) {
    x[static_cast<std::size_t>(i)] = static_cast<float>(i / 2);
    y[static_cast<std::size_t>(i)] = static_cast<float>(10 + (i + 1) / 2);
  }
  PG_X11_PL(401, x.data(), y.data(), code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  for (int i = 0; i < 401; ++i)
    EXPECT_EQ(p.at(static_cast<int>(x[static_cast<std::size_t>(i)]),
                   H - static_cast<int>(y[static_cast<std::size_t>(i)])),
              BLACK)
        << i;
}

TEST_F(Drawing, LinePenRule) {
  // Portrait 500 x 707: the page scale is 707.
  PG_X11_CLOSE();
  open_window(X11_FORMAT_PORTRAIT, 500, 707);
  PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  const X11State& st = x11_state();
  struct Case {
    int32_t colour;
    float factor;
    int32_t pixel_width;
    int32_t pen_width;
    uint32_t pen_colour;
  } cases[] = {
      {1, 2.0f, 1, 0, BLACK},                // stock black pen
      {3, 2.0f, 1, 2, distinct_colour(3)},   // a pen trunc(2.0) wide
      {1, 0.5f, 0, 0, BLACK},
      {1, 5.0f, 2, 5, BLACK},                // pixel width 2: a pen of 5
  };
  for (const Case& c : cases) {
    PG_X11_LINECOLOUR(c.colour, code);
    PG_X11_LINEWIDTH(c.factor, code);
    EXPECT_EQ(st.line_pixel_width, c.pixel_width) << c.factor;
    EXPECT_EQ(st.selected_pen.width, c.pen_width) << c.factor;
    EXPECT_EQ(st.selected_pen.colour, c.pen_colour) << c.factor;
  }
  // A line 5 pixels wide.
  line(100, 300, 300, 300);
  Picture p = read_picture();
  int thick = 0;
  for (int y = 707 - 320; y < 707 - 280; ++y) thick += p.at(200, y) == BLACK;
  EXPECT_EQ(thick, 5);
}

TEST_F(Drawing, LineStyles) {
  auto gaps = [&](int32_t style, float y) {
    PG_X11_LINESTYLE(style, code);
    line(10, y, 390, y);
    Picture p = read_picture();
    int white = 0;
    for (int x = 10; x <= 390; ++x) white += p.at(x, H - static_cast<int>(y)) == WHITE;
    return white;
  };
  EXPECT_EQ(gaps(1, 20), 0);
  EXPECT_GT(gaps(2, 40), 50);   // dashed
  EXPECT_GT(gaps(3, 60), 150);  // dotted
  EXPECT_GT(gaps(4, 80), 50);   // dash-dotted
  EXPECT_GT(gaps(9, 100), 50);  // unknown codes keep the previous style
  EXPECT_EQ(gaps(0, 120), 0);
}

// Lines of two points are sent to the server together; the picture is the
// one drawn line by line: later lines over earlier ones, a fill over the
// lines before it and under those after it, each line in the pen and
// clipping it was drawn with, dashed lines among solid ones.
TEST_F(Drawing, LinesInTheOrderAndPensTheyWereDrawnWith) {
  PG_X11_LINECOLOUR(3, code);
  line(10, 50, 390, 50);
  PG_X11_LINECOLOUR(20, code);
  line(200, 10, 200, 100);
  float x[4] = {300, 350, 350, 300}, y[4] = {40, 40, 60, 60};
  PG_X11_FILLCOLOUR(4, code);
  PG_X11_FA(4, x, y, code);
  line(330, 50, 340, 50);
  PG_X11_CLIP(true, 0, 0, 100, 300, code);
  line(0, 150, 399, 150);
  PG_X11_CLIP(false, 0, 0, 0, 0, code);
  line(0, 160, 399, 160);
  PG_X11_LINESTYLE(2, code);
  line(10, 200, 390, 200);
  PG_X11_LINESTYLE(1, code);
  line(10, 210, 390, 210);

  const Picture p = read_picture();
  EXPECT_EQ(p.at(100, H - 50), distinct_colour(3));
  EXPECT_EQ(p.at(200, H - 50), distinct_colour(20));   // the later line on top
  EXPECT_EQ(p.at(320, H - 50), rgb(0, 255, 0));        // the fill over the line
  EXPECT_EQ(p.at(335, H - 50), distinct_colour(20));   // the line over the fill
  EXPECT_EQ(p.at(50, H - 150), distinct_colour(20));
  EXPECT_EQ(p.at(150, H - 150), WHITE);                // clipped as it was drawn
  EXPECT_EQ(p.at(300, H - 160), distinct_colour(20));
  int dash_gaps = 0, solid_gaps = 0;
  for (int i = 10; i <= 390; ++i) {
    dash_gaps += p.at(i, H - 200) == WHITE;
    solid_gaps += p.at(i, H - 210) == WHITE;
  }
  EXPECT_GT(dash_gaps, 50);
  EXPECT_EQ(solid_gaps, 0);
  // The window shows the same picture once it is brought up to date.
  EXPECT_EQ(read_picture(true), p);
}

// A page of many lines of two points in one pen (a 3-D line plot draws
// millions) is sent in batches as it goes: what is held stays far below
// what was drawn, and the picture is still the one drawn line by line.
TEST_F(Drawing, ManyLinesAreSentInBatchesInTheirOrder) {
  constexpr int kLines = 100000;
  std::size_t most_held = 0;
  PG_X11_LINECOLOUR(3, code);
  for (int i = 0; i < kLines; ++i) {
    const float y = 20 + static_cast<float>(i % 250);
    line(10, y, 390, y);
    most_held = std::max(most_held, x11_surface().held_lines.capacity());
  }
  // The last lines over the first 200 rows, in another pen, and one
  // across all of them on top.
  PG_X11_LINECOLOUR(4, code);
  for (int k = 0; k < 200; ++k) line(10, 20 + static_cast<float>(k), 390, 20 + static_cast<float>(k));
  PG_X11_LINECOLOUR(20, code);
  line(200, 10, 200, 280);
  EXPECT_LE(most_held, static_cast<std::size_t>(kLines / 4));
  const Picture p = read_picture();
  for (int k : {0, 117, 199}) {
    EXPECT_EQ(p.at(100, H - (20 + k)), distinct_colour(4)) << k;
    EXPECT_EQ(p.at(200, H - (20 + k)), distinct_colour(20)) << k;
  }
  for (int k : {200, 249}) EXPECT_EQ(p.at(100, H - (20 + k)), distinct_colour(3)) << k;
  EXPECT_EQ(p.at(100, H - 19), WHITE);
}

// Lines of two points given together are drawn as the same lines given
// one by one: in a solid pen and a dashed one, slanted, joined end to end
// and apart, beyond the window's edge too, and runs of pieces shorter than
// a pixel as a 3-D line plot draws them (on the same pixels as the piece
// before, of no length, the same piece again after others). The left half
// holds them given together, the right half the same lines 200 pixels
// further right, one by one; the halves are alike pixel for pixel.
TEST_F(Drawing, LinePiecesAreDrawnAsTheirLinesOneByOne) {
  std::vector<float> x = {10, 60, 60, 90, 90, 95, 20, 180, 5, 5, 150, 190, 30, 170};
  std::vector<float> y = {20, 80, 80, 40, 40, 140, 150, 160, 10, 290, 200, 320, 250, 230};
  for (int i = 0; i < 60; ++i) {
    const float from = 40.0f + 0.13f * static_cast<float>(i);
    const float rise = i % 7 == 0 ? 0.9f : 0.05f;
    x.insert(x.end(), {from, from + 0.13f});
    y.insert(y.end(), {100.0f + rise * static_cast<float>(i), 100.0f + rise * static_cast<float>(i + 1)});
    if (i % 5 == 0) {
      // The same piece again, and one of no length.
      x.insert(x.end(), {from, from + 0.13f, from, from});
      y.insert(y.end(), {100.0f + rise * static_cast<float>(i), 100.0f + rise * static_cast<float>(i + 1), 120.0f,
                         120.0f});
    }
  }
  const int32_t n = static_cast<int32_t>(x.size() / 2);
  std::vector<float> right = x;
  for (float& v : right) v += 200.0f;
  for (const int32_t style : {1, 2}) {
    PG_X11_LINESTYLE(style, code);
    PG_X11_LINECOLOUR(3 + style, code);
    PG_X11_PL_PIECES(n, x.data(), y.data(), code);
    EXPECT_EQ(code, 0);
    for (int32_t i = 0; i < n; ++i) PG_X11_PL(2, right.data() + 2 * i, y.data() + 2 * i, code);
    const Picture p = read_picture();
    EXPECT_GT(p.inked(0, 0, 199, H - 1), 400) << style;
    for (int row = 0; row < H; ++row)
      for (int col = 0; col < 200; ++col)
        ASSERT_EQ(p.at(col, row), p.at(col + 200, row)) << "style " << style << " at " << col << ", " << row;
    EXPECT_EQ(read_picture(true), p);
  }
  PG_X11_PL_PIECES(0, x.data(), y.data(), code);
  EXPECT_EQ(code, 2);
}

// Lines of two points given together that reach beyond what a pixel place
// holds, or have places that are not numbers, are cut as the same lines
// given one by one are.
TEST_F(Drawing, LinePiecesFarOffAreCutAsTheirLinesAre) {
  const float nan = std::nanf("");
  const std::vector<float> x = {50, 1e9f, 120, -3e9f, nan, 140, 200, 32767.6f, 10, -32768.7f, 300, 350};
  const std::vector<float> y = {60, 70, 180, 40000, 90, nan, 100, 110, 250, 20, -1e12f, 1e12f};
  const int32_t n = static_cast<int32_t>(x.size() / 2);
  PG_X11_PL_PIECES(n, x.data(), y.data(), code);
  EXPECT_EQ(code, 0);
  const Picture together = read_picture();
  EXPECT_GT(together.inked(0, 0, 399, H - 1), 400);
  PG_X11_CLEAR(code);
  for (int32_t i = 0; i < n; ++i) PG_X11_PL(2, x.data() + 2 * i, y.data() + 2 * i, code);
  EXPECT_EQ(read_picture(), together);
}

TEST_F(Drawing, Markers) {
  // Page scale 400, marker scale 1: s = trunc(400 / 150) = 2, d = 1.414.
  float x[1] = {100}, y[1] = {100};
  PG_X11_MARKERTYPE(2, code);
  PG_X11_PM(1, x, y, code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  for (int d = -2; d <= 2; ++d) {
    EXPECT_EQ(p.at(100 + d, H - 100), BLACK);
    EXPECT_EQ(p.at(100, H - 100 + d), BLACK);
  }
  EXPECT_EQ(p.at(103, H - 100), WHITE);
  EXPECT_EQ(p.at(101, H - 101), WHITE);

  // Diagonal cross: trunc(x - 1.414) to trunc(x + 1.414).
  x[0] = 200;
  PG_X11_MARKERTYPE(5, code);
  PG_X11_PM(1, x, y, code);
  p = read_picture();
  EXPECT_EQ(p.at(198, H - 102), BLACK);
  EXPECT_EQ(p.at(201, H - 99), BLACK);
  EXPECT_EQ(p.at(198, H - 99), BLACK);
  EXPECT_EQ(p.at(200, H - 100), BLACK);
  EXPECT_EQ(p.inked(196, H - 104, 197, H - 96), 0);
  EXPECT_EQ(p.at(200, H - 98), WHITE);

  // A dot takes the table's colour when it is drawn.
  x[0] = 300;
  PG_X11_MARKERCOLOUR(20, code);
  PG_X11_MARKERTYPE(1, code);
  float green[3] = {0.0f, 1.0f, 0.0f};
  std::vector<float> t = table;
  t[60] = green[0];
  t[61] = green[1];
  t[62] = green[2];
  PG_X11_COLOURS(0, 20, 20, t.data(), 9, 255, code);
  PG_X11_PM(1, x, y, code);
  p = read_picture();
  EXPECT_EQ(p.at(300, H - 100), rgb(0, 255, 0));
  EXPECT_EQ(p.inked(290, H - 110, 310, H - 90), 1);

  // Circle and an unknown type.
  x[0] = 50;
  y[0] = 250;
  PG_X11_MARKERCOLOUR(1, code);
  PG_X11_MARKERTYPE(4, code);
  PG_X11_PM(1, x, y, code);
  PG_X11_MARKERTYPE(9, code);
  float x9[1] = {350}, y9[1] = {250};
  PG_X11_PM(1, x9, y9, code);
  p = read_picture();
  EXPECT_EQ(p.at(50, H - 250), WHITE);
  EXPECT_GT(p.inked(47, H - 253, 53, H - 247), 6);
  EXPECT_EQ(p.inked(340, H - 260, 360, H - 240), 0);
}

TEST_F(Drawing, FilledPolygonsUseTheirBrushWithoutOutline) {
  float x[4] = {20, 80, 80, 20}, y[4] = {20, 20, 80, 80};
  // Fill colour 3 is pure red whatever the table holds for index 3.
  PG_X11_FILLCOLOUR(3, code);
  PG_X11_FA(4, x, y, code);
  EXPECT_EQ(code, 0);
  Picture p = read_picture();
  EXPECT_EQ(p.at(50, H - 50), rgb(255, 0, 0));
  EXPECT_EQ(p.at(21, H - 21), rgb(255, 0, 0));
  EXPECT_EQ(p.inked(0, 0, 399, H - 82), 0);

  // Index 20 takes its table colour when the fill colour is set.
  float xs[4] = {120, 180, 180, 120};
  PG_X11_FILLCOLOUR(20, code);
  PG_X11_FA(4, xs, y, code);
  p = read_picture();
  EXPECT_EQ(p.at(150, H - 50), distinct_colour(20));

  // Setting fill colour 2 gives the white brush.
  float xw[4] = {40, 60, 60, 40}, yw[4] = {40, 40, 60, 60};
  PG_X11_FILLCOLOUR(2, code);
  PG_X11_FA(4, xw, yw, code);
  p = read_picture();
  EXPECT_EQ(p.at(50, H - 50), WHITE);
  EXPECT_EQ(p.at(30, H - 30), rgb(255, 0, 0));

  // A fixed brush stays after its table entry changes.
  PG_X11_FILLCOLOUR(4, code);
  float xg[4] = {220, 280, 280, 220};
  PG_X11_FA(4, xg, y, code);
  EXPECT_EQ(read_picture().at(250, H - 50), rgb(0, 255, 0));
}

TEST_F(Drawing, ClippingKeepsDrawingInsideTheRectangle) {
  PG_X11_CLIP(true, 100, 100, 200, 200, code);
  EXPECT_EQ(code, 0);
  line(0, 150, 399, 150);
  float x[4] = {0, 399, 399, 0}, y[4] = {120, 120, 130, 130};
  PG_X11_FILLCOLOUR(3, code);
  PG_X11_FA(4, x, y, code);
  PG_X11_TEXTALIGNMENT(1, 0, code);
  PG_X11_TEXT(150, 180, "clipped text that runs far beyond", status);
  Picture p = read_picture();
  int x1, y1, x2, y2;
  ASSERT_TRUE(p.ink_box(x1, y1, x2, y2));
  EXPECT_EQ(x1, 100);
  EXPECT_EQ(x2, 199);  // right edge excluded
  EXPECT_GE(y1, H - 200);
  EXPECT_LE(y2, H - 100 - 1);

  PG_X11_CLIP(false, 0, 0, 0, 0, code);
  line(0, 20, 399, 20);
  p = read_picture();
  EXPECT_EQ(p.at(0, H - 20), BLACK);
  EXPECT_EQ(p.at(399, H - 20), BLACK);
}

TEST_F(Drawing, FontsByHeightAndAngle) {
  PG_X11_CLOSE();
  open_window(X11_FORMAT_PORTRAIT, 500, 707);
  const X11Surface& s = x11_surface();
  struct Case {
    float height;
    double degrees;
    int font;
    int cell;
  } cases[] = {
      {0.0166667f, 0.0, 0, 10},  // hp 11
      {0.03f, 0.0, 4, 20},       // hp 21
      {0.0170f, 0.0, 1, 12},     // hp 12
      {0.034f, 0.0, 5, 24},      // hp 24
      {0.0166667f, 90.0, 6, 10},
      {0.03f, 90.0, 10, 20},
      {0.03f, 45.0, 12, 21},  // a custom font of hp pixels
  };
  for (const Case& c : cases) {
    PG_X11_TEXTHEIGHT(c.height, code);
    PG_X11_TEXTANGLE(static_cast<float>(c.degrees * M_PI / 180.0), code);
    float width = 0;
    PG_X11_INQ_TEXTWIDTH(4, width, "Text");
    EXPECT_EQ(s.selected_font, c.font) << c.height << " " << c.degrees;
    int w = 0, h = 0;
    x11_text_extent("Xg", w, h);
    EXPECT_NEAR(h, c.cell, 1) << c.height << " " << c.degrees;
    x11_text_extent("Text", w, h);
    EXPECT_FLOAT_EQ(width, static_cast<float>(w) / 707.0f);
    EXPECT_GT(w, 10);
  }
  // A width of characters beyond the text measures the whole text.
  float all = 0, more = 0;
  PG_X11_INQ_TEXTWIDTH(4, all, "Text");
  PG_X11_INQ_TEXTWIDTH(400, more, "Text");
  EXPECT_FLOAT_EQ(all, more);
  PG_X11_INQ_TEXTWIDTH(-3, more, "Text");
  EXPECT_FLOAT_EQ(more, 0.0f);
}

TEST_F(Drawing, TextAlignment) {
  PG_X11_TEXTHEIGHT(0.05f, code);  // 20 pixels
  float width = 0;
  PG_X11_INQ_TEXTWIDTH(6, width, "MIDDLE");
  int w = static_cast<int>(std::lround(width * 400.0f));
  struct Case {
    int32_t horizontal, vertical;
    int left;      // expected ink start relative to x
    int middle_y;  // expected middle of the ink relative to the position row
  } cases[] = {{2, 3, -w / 2, 0}, {3, 3, -w, 0}, {1, 3, 0, 0}};
  for (const Case& c : cases) {
    DriverTest::TearDown();
    DriverTest::SetUp();
    open_window(X11_FORMAT_FREE, 400, 300);
    PG_X11_TEXTHEIGHT(0.05f, code);
    PG_X11_TEXTALIGNMENT(c.horizontal, c.vertical, code);
    PG_X11_TEXT(200, 150, "MIDDLE", status);
    Picture p = read_picture();
    int x1, y1, x2, y2;
    ASSERT_TRUE(p.ink_box(x1, y1, x2, y2));
    EXPECT_NEAR(x1 - 200, c.left, 3) << c.horizontal;
    EXPECT_NEAR((x2 - x1 + 1), w, 4);
    // Capitals: their middle lies about on the position's row.
    EXPECT_NEAR((y1 + y2) / 2.0, H - 150, 4) << c.vertical;
  }
}

TEST_F(Drawing, TextStatusAndBlankText) {
  PG_X11_TEXT(100, 100, "     ", status);
  PG_X11_TEXT(100, 100, std::string_view("\0abc", 4), status);
  EXPECT_EQ(read_picture().inked(0, 0, 399, 299), 0);
  status = 12345;
  PG_X11_TEXT(100, 100, "Not drawn", status);
  EXPECT_EQ(status, 12345);
  EXPECT_EQ(io_error_position().substr(0, 26), "Function PG_X11_TEXT V0.4 ");
  EXPECT_EQ(read_picture().inked(0, 0, 399, 299), 0);
  status = STATUS_GOOD;
  PG_X11_TEXTCOLOUR(3, code);
  PG_X11_TEXTHEIGHT(0.06f, code);
  PG_X11_TEXT(100, 100, "Drawn   ", status);
  Picture p = read_picture();
  int coloured = 0;
  for (uint32_t c : p.pixels) coloured += c == distinct_colour(3);
  EXPECT_GT(coloured, 10);
}

}  // namespace
}  // namespace talvo::test::drawing_test
