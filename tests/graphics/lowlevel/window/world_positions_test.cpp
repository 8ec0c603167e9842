// Points given in data units land on the pixels of their page positions,
// on data windows far from zero beside their width as on ordinary ones:
// dots, lines, line pieces, texts and the clipping rectangle drawn from
// data values, read back from the drawing surface, match the same drawn at
// their page positions worked out in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::world_positions_test {
namespace {

// The viewport of every data window: page positions 0.1 to 0.9 across and
// 0.1 to 0.7 up a page 1000 pixels across.
constexpr float VX1 = 0.1f, VX2 = 0.9f, VY1 = 0.1f, VY2 = 0.7f;

struct DataWindow {
  const char* what;
  float x1, x2, y1, y2;
};

// Places within the window, as shares of its width and height.
constexpr double SHARES[][2] = {{0.013, 0.977}, {0.137, 0.291}, {0.311, 0.853}, {0.502, 0.049},
                                {0.641, 0.618}, {0.829, 0.412}, {0.991, 0.731}};
constexpr int POINTS = 7;

class WorldPositions : public WindowTest {
 protected:
  int32_t window_width() const override { return 1000; }
  int32_t window_height() const override { return 800; }

  // The data positions of the places in the window, and their page
  // positions worked out in double precision from those values.
  void places(const DataWindow& w) {
    for (int i = 0; i < POINTS; ++i) {
      x[i] = static_cast<float>(w.x1 + SHARES[i][0] * (static_cast<double>(w.x2) - w.x1));
      y[i] = static_cast<float>(w.y1 + SHARES[i][1] * (static_cast<double>(w.y2) - w.y1));
      page_x[i] = static_cast<float>(VX1 + (static_cast<double>(x[i]) - w.x1) * (static_cast<double>(VX2) - VX1) /
                                               (static_cast<double>(w.x2) - w.x1));
      page_y[i] = static_cast<float>(VY1 + (static_cast<double>(y[i]) - w.y1) * (static_cast<double>(VY2) - VY1) /
                                               (static_cast<double>(w.y2) - w.y1));
    }
  }

  // What the drawing shows on a white surface, drawn in data units of the
  // window, or on the page (a data window of the unit square on the
  // viewport of the unit square).
  Picture drawn(const DataWindow& w, bool on_page, void (WorldPositions::*draw)(const float*, const float*)) {
    x11_fill_surface_white();
    if (on_page) {
      PG_X11_TRANSFORM(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, code);
      (this->*draw)(page_x, page_y);
    } else {
      PG_X11_TRANSFORM(w.x1, w.y1, w.x2, w.y2, VX1, VY1, VX2, VY2, code);
      (this->*draw)(x, y);
    }
    return read_picture();
  }

 public:
  // The drawings, of the points given.
  void dots(const float* px, const float* py) {
    PG_X11_MARKERTYPE(1, code);
    PG_X11_PM(POINTS, px, py, code);
  }
  void line(const float* px, const float* py) { PG_X11_PL(POINTS, px, py, code); }
  void pieces(const float* px, const float* py) {
    // Points 1-2, 3-4 and 5-6 as separate pieces.
    PG_X11_PL_PIECES(POINTS / 2, px, py, code);
  }
  void texts(const float* px, const float* py) {
    PG_X11_TEXTALIGNMENT(2, 3, code);
    for (int i = 0; i < POINTS; ++i) PG_X11_TEXT(px[i], py[i], "X", status);
  }
  // The window from the first place to the fifth clips a fill of the
  // whole client area.
  void clipped(const float* px, const float* py) {
    PG_X11_CLIP(true, std::min(px[0], px[4]), std::min(py[0], py[4]), std::max(px[0], px[4]),
                std::max(py[0], py[4]), code);
    PG_X11_TRANSFORM(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, code);
    const float fx[4] = {0.0f, 1.0f, 1.0f, 0.0f}, fy[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    PG_X11_FILLCOLOUR(3, code);
    PG_X11_FA(4, fx, fy, code);
    PG_X11_CLIP(false, 0.0f, 0.0f, 0.0f, 0.0f, code);
  }

  float x[POINTS] = {}, y[POINTS] = {}, page_x[POINTS] = {}, page_y[POINTS] = {};
};

// The pixels inked in one picture with no inked pixel within one pixel in
// the other, both ways.
int misplaced(const Picture& a, const Picture& b) {
  const auto near_ink = [](const Picture& p, int px, int py) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int cx = px + dx, cy = py + dy;
        if (cx >= 0 && cy >= 0 && cx < p.width && cy < p.height && p.at(cx, cy) != WHITE) return true;
      }
    return false;
  };
  int n = 0;
  for (int py = 0; py < a.height; ++py)
    for (int px = 0; px < a.width; ++px) {
      if (a.at(px, py) != WHITE && !near_ink(b, px, py)) ++n;
      if (b.at(px, py) != WHITE && !near_ink(a, px, py)) ++n;
    }
  return n;
}

TEST_F(WorldPositions, DataPointsLandOnThePixelsOfTheirPagePositions) {
  const DataWindow windows[] = {
      {"steps at 332163.8 and -27.7", 332162.3f, 332165.4f, -27.70012f, -27.69993f},
      {"1E5 to 1E5+1 over 0 to 10", 1.0e5f, 1.0e5f + 1.0f, 0.0f, 10.0f},
      {"-24999.37 over half a unit, 9.87654E6 over 213", -24999.37f, -24999.37f + 0.53f, 9.87654e6f, 9.87654e6f + 213.0f},
      {"ordinary ranges", 0.0f, 1000.0f, -500.0f, 2000.0f},
  };
  using Draw = void (WorldPositions::*)(const float*, const float*);
  const std::pair<const char*, Draw> kinds[] = {{"dots", &WorldPositions::dots},
                                                {"a line", &WorldPositions::line},
                                                {"line pieces", &WorldPositions::pieces},
                                                {"texts", &WorldPositions::texts},
                                                {"a clipping rectangle", &WorldPositions::clipped}};
  for (const DataWindow& w : windows) {
    SCOPED_TRACE(w.what);
    places(w);
    for (const auto& [what, draw] : kinds) {
      SCOPED_TRACE(what);
      const Picture from_data = drawn(w, false, draw);
      const Picture from_page = drawn(w, true, draw);
      EXPECT_GT(from_page.inked(0, 0, from_page.width - 1, from_page.height - 1), 0);
      EXPECT_EQ(misplaced(from_data, from_page), 0);
    }
  }
}

}  // namespace
}  // namespace talvo::test::world_positions_test
