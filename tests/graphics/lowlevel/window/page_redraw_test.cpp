// The page drawn again at a new size, on the virtual display: a resize
// seen while the program waits for a typed line draws the page at once as
// it would be drawn afresh at that size; a window made again for its
// proportion keeps its title and the settings in force; a box that closes
// after a resize gives back the page under it at the new size.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/image_scaling.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/saved_pages.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::page_redraw_test {
namespace {

class PageRedraw : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    const std::vector<float> table = distinct_colour_table();
    PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  }
  // A page of every kind of drawing, each setting given on the way (or,
  // without settings, those in force).
  void page(bool settings = true) {
    float x[4] = {20, 380, 380, 20}, y[4] = {20, 20, 280, 280};
    if (settings) PG_X11_FILLCOLOUR(30, code);
    PG_X11_FA(4, x, y, code);
    if (settings) {
      PG_X11_LINECOLOUR(40, code);
      PG_X11_LINEWIDTH(3.0f, code);
    }
    float lx[3] = {0, 200, 399}, ly[3] = {0, 299, 0};
    PG_X11_PL(3, lx, ly, code);
    if (settings) {
      PG_X11_MARKERCOLOUR(50, code);
      PG_X11_MARKERTYPE(4, code);
    }
    PG_X11_PM(3, lx, ly, code);
    // An image of 4 x 2 cells, clipped to the left half of the page.
    const int32_t cells[8] = {60, 70, 80, 90, 100, 110, 120, 130};
    PG_X11_CLIP(true, 0, 0, 200, 300, code);
    PG_X11_CA(100, 40, 300, 120, 4, 2, 1, 1, 4, 2, cells, code);
    PG_X11_CLIP(false, 0, 0, 0, 0, code);
    if (settings) {
      PG_X11_TEXTCOLOUR(1, code);
      PG_X11_TEXTHEIGHT(0.05f, code);
      PG_X11_TEXTALIGNMENT(2, 3, code);
    }
    PG_X11_TEXT(200, 200, "Centred text", status);
  }
  // The page drawn afresh on the surface as it is now.
  Picture afresh() {
    PG_X11_CLEAR(code);
    x11_fill_surface_white();
    page();
    return read_picture();
  }
  // Resizes the window as the user does and lets the server report it.
  void resize_by_user(int width, int height) {
    X11Surface& s = x11_surface();
    XResizeWindow(s.display, s.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(s.display, False);
  }
};

TEST_F(PageRedraw, AResizeWhileWaitingForTypedInputDrawsThePageAtTheNewSize) {
  PG_X11_CLEAR(code);
  page();
  resize_by_user(800, 600);
  // The service the program runs while it waits for a line of standard
  // input.
  x11_serve_exposes();
  const Picture served = read_picture();
  ASSERT_EQ(served.width, 800);
  ASSERT_EQ(served.height, 600);
  // The window shows it too.
  EXPECT_TRUE(read_picture(true) == served);
  // What is drawn next takes the new size: the page drawn afresh now is
  // the same page.
  const Picture fresh = afresh();
  EXPECT_TRUE(served == fresh);
  // And it is the page at twice its size: the text's ink is twice as wide.
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(served.ink_box(x1, y1, x2, y2));
  EXPECT_GE(x2, 760);
  if (!(served == fresh)) {
    served.save_ppm("page_redraw_served.ppm");
    fresh.save_ppm("page_redraw_fresh.ppm");
  }
}

// Line pieces kept as the call that makes them (a 3-D line plot's rows)
// are made again at each new size, larger and smaller, to the page that
// the same pieces drawn afresh at that size give.
TEST_F(PageRedraw, PiecesMadeAgainAreDrawnAtEachNewSizeAsOnAFreshPage) {
  std::vector<float> x, y;
  for (int i = 0; i < 6000; ++i) {
    const float a = 30.0f + 0.057f * static_cast<float>(i);
    const float b = a + 0.057f;
    x.insert(x.end(), {a, b});
    y.insert(y.end(), {150.0f + 90.0f * std::sin(0.011f * a * a), 150.0f + 90.0f * std::sin(0.011f * b * b)});
  }
  const int32_t n = static_cast<int32_t>(x.size() / 2);
  const auto pieces = [&] {
    int32_t piece_code = 0;
    PG_X11_PL_PIECES(n, x.data(), y.data(), piece_code);
  };
  const auto plot = [&](bool kept_as_maker) {
    page();
    PG_X11_LINECOLOUR(7, code);
    if (kept_as_maker) PG_X11_PIECES_MADE_BY(pieces, 1024);
    pieces();
    if (kept_as_maker) PG_X11_PIECES_MADE_BY({}, 0);
  };
  for (const auto& size : {std::pair{800, 600}, std::pair{200, 150}}) {
    PG_X11_CLEAR(code);
    plot(true);
    resize_by_user(size.first, size.second);
    x11_serve_exposes();
    const Picture served = read_picture();
    ASSERT_EQ(served.width, size.first);
    PG_X11_CLEAR(code);
    x11_fill_surface_white();
    plot(false);
    const Picture fresh = read_picture();
    EXPECT_GT(fresh.inked(0, 0, size.first - 1, size.second - 1), 100);
    EXPECT_TRUE(served == fresh) << size.first << " x " << size.second;
    if (!(served == fresh)) {
      served.save_ppm("pieces_made_again_served.ppm");
      fresh.save_ppm("pieces_made_again_fresh.ppm");
    }
    resize_by_user(400, 300);
    x11_serve_exposes();
  }
}

// A page laid out for a landscape window of 400 x 300, drawn again from
// its record in windows of other shapes (taller, wider, narrow and tall)
// while the program waits for a typed line, and under a box that closes
// after such a resize: the whole page, its texts at its four corners
// included, is scaled into the window keeping its shape and centred. What
// is drawn next takes the window's own scale again.
TEST_F(PageRedraw, APageDrawnAgainInAWindowOfAnotherShapeIsScaledWholeIntoItAndCentred) {
  const auto corner_texts = [this] {
    PG_X11_CLEAR(code);
    x11_fill_surface_white();
    page();
    PG_X11_TEXTHEIGHT(0.04f, code);
    for (const auto& [x, y, h, v] : {std::array{2, 298, 1, 1}, std::array{398, 298, 3, 1}, std::array{2, 2, 1, 5},
                                     std::array{398, 2, 3, 5}}) {
      PG_X11_TEXTALIGNMENT(h, v, code);
      PG_X11_TEXT(static_cast<float>(x), static_cast<float>(y), "Corner", status);
    }
  };
  corner_texts();
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_TRUE(read_picture().ink_box(x1, y1, x2, y2));
  // The ink of the page as laid out, in the window of the size given: the
  // largest scale at which 400 x 300 fits, the page centred.
  const auto expect_fitted = [&](const Picture& p, const std::string& what) {
    const double fit = std::min(p.width / 400.0, p.height / 300.0);
    const double left = (p.width - 400.0 * fit) / 2.0, top = (p.height - 300.0 * fit) / 2.0;
    // Texts take the nearest font size: their ends may differ by a few
    // pixels from the page scaled.
    const double near = 3.0 + 0.015 * std::max(p.width, p.height);
    int a1 = 0, b1 = 0, a2 = 0, b2 = 0;
    ASSERT_TRUE(p.ink_box(a1, b1, a2, b2)) << what;
    EXPECT_NEAR(a1, left + x1 * fit, near) << what;
    EXPECT_NEAR(a2, left + x2 * fit, near) << what;
    EXPECT_NEAR(b1, top + y1 * fit, near) << what;
    EXPECT_NEAR(b2, top + y2 * fit, near) << what;
    if (HasFailure()) p.save_ppm("page_fitted_" + std::to_string(p.width) + "x" + std::to_string(p.height) + ".ppm");
  };
  for (const auto& [w, h] : {std::pair{300, 400}, std::pair{900, 300}, std::pair{200, 600}}) {
    const std::string size = std::to_string(w) + " x " + std::to_string(h);
    resize_by_user(w, h);
    x11_serve_exposes();
    expect_fitted(read_picture(), "waiting, " + size);
    EXPECT_TRUE(read_picture(true) == read_picture()) << size;
    // A box over the page, closed after the window went back to 400 x 300
    // and then to this size.
    PG_X11_SAVE_PAGE(code);
    ASSERT_EQ(code, 0);
    resize_by_user(400, 300);
    PG_X11_RESIZE(400, 300);
    resize_by_user(w, h);
    PG_X11_RESIZE(w, h);
    PG_X11_RESTORE_PAGE(code);
    EXPECT_EQ(code, 0);
    expect_fitted(read_picture(), "under a box, " + size);
    // The page scale of the window itself is in force again.
    EXPECT_EQ(x11_state().page_scale, std::max(w, h)) << size;
    resize_by_user(400, 300);
    x11_serve_exposes();
  }
  // Drawn afresh at 400 x 300 after all, the page is the one first drawn.
  const Picture again = read_picture();
  corner_texts();
  EXPECT_TRUE(read_picture() == again);
}

TEST_F(PageRedraw, AWindowMadeAgainForItsProportionKeepsTitleAndSettings) {
  PG_X11_CLOSE();
  open_window(X11_FORMAT_PORTRAIT, 300, 424);
  PG_X11_TITLE(code, "PAGE REDRAW TEST");
  const std::vector<float> table = distinct_colour_table();
  PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  PG_X11_CLEAR(code);
  page();
  // Out of proportion: the window is made again, 300 high and 212 wide.
  PG_X11_RESIZE(400, 300);
  ASSERT_EQ(x11_state().client_width, 212);
  char* name = nullptr;
  X11Surface& s = x11_surface();
  ASSERT_NE(XFetchName(s.display, s.window, &name), 0);
  EXPECT_STREQ(name, "PAGE REDRAW TEST");
  XFree(name);
  // Drawn again by its owner, which hands the driver no setting that did
  // not change: text centred, in its colours, as on a page drawn afresh.
  PG_X11_CLEAR(code);
  x11_fill_surface_white();
  page(false);
  const Picture again = read_picture();
  const Picture fresh = afresh();
  EXPECT_TRUE(again == fresh);
  if (!(again == fresh)) {
    again.save_ppm("page_remade_again.ppm");
    fresh.save_ppm("page_remade_fresh.ppm");
  }
}

TEST_F(PageRedraw, ABoxClosedAfterAResizeGivesBackThePageAtTheNewSize) {
  PG_X11_CLEAR(code);
  page();
  PG_X11_SAVE_PAGE(code);
  ASSERT_EQ(code, 0);
  float x[4] = {0, 399, 399, 0}, y[4] = {0, 0, 299, 299};
  PG_X11_FILLCOLOUR(4, code);
  PG_X11_FA(4, x, y, code);
  // The window is resized while the box waits; the box draws itself again.
  resize_by_user(600, 450);
  PG_X11_RESIZE(600, 450);
  PG_X11_FA(4, x, y, code);
  PG_X11_RESTORE_PAGE(code);
  EXPECT_EQ(code, 0);
  const Picture restored = read_picture();
  ASSERT_EQ(restored.width, 600);
  EXPECT_TRUE(read_picture(true) == restored);
  // The settings in force are those the box left.
  EXPECT_EQ(x11_state().fill_colour, 4);
  const Picture fresh = afresh();
  EXPECT_TRUE(restored == fresh);
  if (!(restored == fresh)) {
    restored.save_ppm("page_restored.ppm");
    fresh.save_ppm("page_restored_fresh.ppm");
  }
}

TEST_F(PageRedraw, AByteImageDrawnAgainKeepsItsTopRowAtTheTop) {
  PG_X11_CLEAR(code);
  x11_fill_surface_white();
  // Three rows of 4 x 3 bytes at pixel (100, 50), the first row at the top:
  // 60s, 70s, 80s.
  const uint8_t bytes[12] = {60, 61, 62, 63, 70, 71, 72, 73, 80, 81, 82, 83};
  PG_X11_BCA(100, 50, 4, 3, 1, 1, 4, 3, bytes, code);
  ASSERT_EQ(code, 0);
  const Picture drawn = read_picture();
  EXPECT_EQ(red(drawn.at(100, 50)), 60);
  EXPECT_EQ(red(drawn.at(103, 52)), 83);
  resize_by_user(800, 600);
  x11_serve_exposes();
  // Twice the size: the image covers 9 x 5 pixels from (200, 100), its
  // rows from the top 60s, 70s, 80s, as a byte image drawn at this size.
  const Picture served = read_picture();
  ASSERT_EQ(served.width, 800);
  const int rows[3][2] = {{100, 60}, {102, 70}, {104, 80}};
  for (const auto& [y, first] : rows) {
    EXPECT_EQ(red(served.at(200, y)), first) << "row " << y;
    EXPECT_EQ(red(served.at(208, y)), first + 3) << "row " << y;
  }
  EXPECT_EQ(served.at(200, 99), WHITE);
  EXPECT_EQ(served.at(200, 105), WHITE);
}

TEST_F(PageRedraw, ARealImageShowsTheSameElementsDrawnAndDrawnAgain) {
  // A region of 150 x 200 elements of a larger array, with elements that
  // are not finite and masked ones, drawn through the page record and drawn
  // again after a resize must show exactly what the values drawn straight
  // from the array show at each size, in linear and in logarithmic scaling.
  constexpr int32_t XD = 160, YD = 210, X0 = 3, Y0 = 5, NX = 150, NY = 200;
  std::vector<float> values(static_cast<std::size_t>(XD) * YD);
  std::vector<uint8_t> mask(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = static_cast<float>((i * 7) % 300);
    if (i % 97 == 0) values[i] = std::numeric_limits<float>::quiet_NaN();
    if (i % 89 == 0) values[i] = -std::numeric_limits<float>::infinity();
    if (i % 41 == 0) mask[i] = 1;
  }
  // The world corners: rows shrunk into fewer pixels, the top rows and the
  // left columns off the window, columns spread over more pixels; the rows
  // shrunk a great deal; the whole image spread over more pixels.
  struct Corners {
    float x1, y1, x2, y2;
  } cases[] = {{-30, 200, 219, 360}, {50, 50, 80, 70}, {20, 10, 380, 290}};
  for (const bool log : {false, true}) {
    for (const Corners& c : cases) {
      IndexScaling scaling;
      ASSERT_TRUE(scaling.set(log, 10.0f, 250.0f, 9, 255));
      PG_X11_SET_IMAGEMODE(log);
      resize_by_user(400, 300);
      x11_serve_exposes();
      // The image drawn straight from the values, on a white page.
      const auto straight = [&] {
        PG_X11_CLEAR(code);
        x11_fill_surface_white();
        PixelRect rect = x11_image_rect(c.x1, c.y1, c.x2, c.y2);
        EXPECT_TRUE(x11_draw_real_image(rect, XD, X0, Y0, NX, NY, values.data(), mask.data(), 5, scaling));
        return read_picture();
      };
      const Picture want = straight();
      PG_X11_CLEAR(code);
      x11_fill_surface_white();
      PG_X11_RMCA(true, c.x1, c.y1, c.x2, c.y2, XD, YD, X0, Y0, NX, NY, values.data(), mask.data(), 10.0f, 250.0f, 5,
                  code);
      ASSERT_EQ(code, 0);
      EXPECT_TRUE(read_picture() == want) << "drawn, log " << log << ", corners " << c.x1 << " " << c.y1;
      resize_by_user(800, 600);
      x11_serve_exposes();
      const Picture served = read_picture();
      ASSERT_EQ(served.width, 800);
      EXPECT_TRUE(served == straight()) << "drawn again, log " << log << ", corners " << c.x1 << " " << c.y1;
    }
  }
}

}  // namespace
}  // namespace talvo::test::page_redraw_test

namespace talvo::test::page_redraw_test {
namespace {

// A page laid out as a graph's numbers are at the window's size: numbers
// right-aligned a little right of the page's left edge, one above the
// other, and a row of numbers along the foot, each clear of the next by
// a few pixels in the font the window draws them in.
class ReplayedTexts : public PageRedraw {
 protected:
  static constexpr int kRow = 6;
  static constexpr int kColumn = 5;
  void laid_out_page() {
    PG_X11_CLEAR(code);
    x11_fill_surface_white();
    PG_X11_TEXTCOLOUR(1, code);
    PG_X11_TEXTHEIGHT(0.03f, code);
    x11_choose_font();
    int w = 0, h = 0;
    x11_text_extent("-0.325", w, h);
    PG_X11_TEXTALIGNMENT(3, 3, code);
    for (int i = 0; i < kColumn; ++i)
      PG_X11_TEXT(static_cast<float>(w + 3), static_cast<float>(280 - (h + 6) * i), "-0.325", status);
    x11_text_extent("1000", w, h);
    row_width_ = w;
    PG_X11_TEXTALIGNMENT(1, 3, code);
    for (int i = 0; i < kRow; ++i) PG_X11_TEXT(static_cast<float>(60 + (w + 6) * i), 40.0f, "1000", status);
  }
  // The gaps between the numbers along the foot whose middle column, at
  // the scale and place given, is inked in the rows from `top` to
  // `bottom` (from the top).
  int inked_gaps(const Picture& p, double fit, int left, int top, int bottom) const {
    int inked = 0;
    for (int i = 0; i + 1 < kRow; ++i) {
      const int x = left + static_cast<int>(fit * (60 + (row_width_ + 6) * i + row_width_ + 3));
      inked += p.inked(x, top, x, bottom) > 0;
    }
    return inked;
  }
  int row_width_ = 0;
};

// The page drawn again, from its record, in a window made smaller, of the
// same shape and of another: its texts are scaled with the page, so that
// the numbers at the left edge are not cut and those along the foot stay
// apart, as the page was laid out.
TEST_F(ReplayedTexts, ATextOfAPageDrawnAgainSmallerKeepsTheRoomItsLayoutGaveIt) {
  laid_out_page();
  const Picture drawn = read_picture();
  ASSERT_EQ(drawn.inked(0, 0, 0, drawn.height - 1), 0);
  ASSERT_EQ(inked_gaps(drawn, 1.0, 0, drawn.height - 70, drawn.height - 1), 0);
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{200, 150}, Size{283, 141}, Size{200, 141}, Size{141, 200}}) {
    SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
    resize_by_user(size.width, size.height);
    x11_serve_exposes();
    const Picture again = read_picture();
    ASSERT_EQ(again.width, size.width);
    // The page's place: scaled whole into the window and centred.
    const double fit = std::min(size.width / 400.0, size.height / 300.0);
    const int left = static_cast<int>((size.width - 400 * fit) / 2.0);
    const int foot = size.height - static_cast<int>((size.height - 300 * fit) / 2.0) - 1;
    EXPECT_EQ(again.inked(0, 0, left, again.height - 1), 0) << "a number cut at the page's left edge";
    EXPECT_EQ(inked_gaps(again, fit, left, foot - static_cast<int>(70 * fit), foot), 0)
        << "numbers along the foot laid over each other";
    if (HasFailure()) {
      again.save_ppm("replayed_texts_" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".ppm");
      return;
    }
  }
}

}  // namespace
}  // namespace talvo::test::page_redraw_test
