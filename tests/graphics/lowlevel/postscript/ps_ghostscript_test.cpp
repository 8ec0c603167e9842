// Whole PostScript files run through Ghostscript: they must render without
// an error, and the rendered pages must show what was drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/cell_arrays.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/primitives.h"
#include "ps_test_fixture.h"

namespace talvo::test::ps_ghostscript_test {
namespace {

// Colour indices of the fixed colours on this system's device range.
constexpr int32_t BLACK = 41;
constexpr int32_t RED = 43;
constexpr int32_t GREEN = 44;
constexpr int32_t BLUE = 45;
constexpr int32_t MAGENTA = 47;

class PsRenderTest : public PsTest {
 protected:
  void fill_box(float x1, float y1, float x2, float y2, int32_t colour) {
    PG_FILLCOLOUR(colour, status);
    const float x[4] = {x1, x2, x2, x1};
    const float y[4] = {y1, y1, y2, y2};
    PG_FILLAREA(4, x, y, status);
  }

  // Every primitive, attribute and kind of text.
  void draw_everything() {
    PG_LINECOLOUR(BLUE, status);
    PG_LINEWIDTH(3.0f, status);
    for (int32_t type = 0; type <= 4; ++type) {
      PG_LINESTYLE(type, status);
      const float x[3] = {0.05f, 0.3f, 0.6f};
      const float y[3] = {0.5f + 0.02f * type, 0.55f + 0.02f * type, 0.5f + 0.02f * type};
      PG_POLYLINE(3, x, y, status);
    }
    const float hx[2] = {0.05f, 0.6f};
    const float hy[2] = {0.45f, 0.45f};
    PG_POLYLINE(2, hx, hy, status);
    const float vx[2] = {0.62f, 0.62f};
    const float vy[2] = {0.4f, 0.6f};
    PG_POLYLINE(2, vx, vy, status);
    const float cx[5] = {0.05f, 0.08f, 0.08f, 0.05f, 0.05f};
    const float cy[5] = {0.4f, 0.4f, 0.43f, 0.43f, 0.4f};
    PG_POLYLINE(5, cx, cy, status);
    PG_MARKERCOLOUR(GREEN, status);
    for (int32_t type = 1; type <= 5; ++type) {
      PG_MARKERTYPE(type, status);
      const float x[2] = {0.1f * type, 0.1f * type + 0.03f};
      const float y[2] = {0.35f, 0.35f};
      PG_POLYMARKER(2, x, y, status);
    }
    PG_TEXTCOLOUR(BLACK, status);
    PG_TEXTHEIGHT(0.02f, status);
    const std::string texts[] = {"Plain text", "Escapes: \\ ( ) (nested (pair)) \\\\ end", std::string(100, 'w')};
    for (int32_t i = 0; i < 3; ++i) {
      PG_TEXTFONT(1 + i % 2, status);
      PG_TEXTALIGNMENT(i, i + 4, status);
      PG_TEXTANGLE(15.0f * i, status);
      PG_TEXT(0.05f, 0.7f + 0.05f * i, texts[i], status);
    }
    PG_TEXTALIGNMENT(2, 3, status);
    PG_TEXT(0.3f, 0.9f, "centred (half)", status);
    PG_TEXTALIGNMENT(3, 1, status);
    PG_TEXT(0.6f, 0.9f, "right, top", status);
  }
};

TEST_F(PsRenderTest, ColourPagesWithImagesAndAClear) {
  open_file(PG_DEVICE_PS_COLOUR_PORTRAIT, "render.ps");
  // Page 1: a red square, a green colour-index image, a masked real image
  // and every primitive, some of it clipped.
  fill_box(0.1f, 0.1f, 0.3f, 0.3f, RED);
  std::vector<int32_t> cells(16, GREEN);
  PG_CELLARRAY(0.5f, 0.5f, 0.7f, 0.7f, 4, 4, 1, 1, 4, 4, cells.data(), status);
  IMAGE_RECORD image;
  image.dim = {4, 4};
  image.size = {4, 4};
  image.roi = {1, 1, 4, 4};
  image.data.assign(16, 100.0f);
  image.data[15] = 0.0f;
  image.mask_defined = true;
  image.mask.assign(16, 0);
  image.mask[0] = 0xFF;
  PG_RMASKCELLARRAY(0.5f, 0.12f, 0.68f, 0.3f, image, 0.0f, 200.0f, BLUE, status);
  PG_CLIPWINDOW(0.0f, 0.0f, 0.45f, 1.0f, status);
  PG_CLIP(true, status);
  fill_box(0.4f, 0.05f, 0.5f, 0.1f, MAGENTA);  // the right part is clipped off
  PG_CLIP(false, status);
  draw_everything();
  PG_UPDATE(2, 0, status);
  // Page 2: an image wiped by a clear, then a magenta square.
  PG_CELLARRAY(0.5f, 0.5f, 0.7f, 0.7f, 4, 4, 1, 1, 4, 4, cells.data(), status);
  PG_CLEAR(status);
  fill_box(0.4f, 0.4f, 0.5f, 0.5f, MAGENTA);
  PG_UPDATE(2, 0, status);
  ASSERT_EQ(status, STATUS_GOOD);
  PG_CLOSE_WK(2, status);
  finish_postscript();

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages("render.ps", pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 2u);
  // Points of a page position p: (180 + 7871 p) / 10 across, (230 + 7871 p) / 10 up.
  auto px = [](float p) { return (180.0 + 7871.0 * p) / 10.0; };
  auto py = [](float p) { return (230.0 + 7871.0 * p) / 10.0; };
  struct Probe {
    int page;
    float x, y;
    int r, g, b;
  };
  // The middle of the image range (value 100 of 0 to 200) as the file's
  // colour table sends it.
  const PG_COLOUR middle = pg_table().colours[49 + 101];
  const int mr = static_cast<int>(255.0f * middle.red);
  const int mg = static_cast<int>(255.0f * middle.green);
  const int mb = static_cast<int>(255.0f * middle.blue);
  const Probe probes[] = {
      {0, 0.2f, 0.2f, 255, 0, 0},          // red square
      {0, 0.6f, 0.6f, 0, 255, 0},          // green image
      {0, 0.5225f, 0.1425f, 0, 0, 255},    // masked cell of the real image
      {0, 0.5675f, 0.1875f, mr, mg, mb},   // a cell in the middle of the range
      {0, 0.42f, 0.07f, 255, 0, 255},      // magenta inside the clip
      {0, 0.48f, 0.07f, 255, 255, 255},    // clipped off
      {0, 0.66f, 0.5f, 255, 255, 255},     // nothing drawn
      {1, 0.6f, 0.6f, 255, 255, 255},      // the image was cleared
      {1, 0.45f, 0.45f, 255, 0, 255},      // magenta square after the clear
      {1, 0.2f, 0.2f, 255, 255, 255},      // page 1 does not show through
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(testing::Message() << "page " << p.page + 1 << " at " << p.x << ", " << p.y);
    int r = 0, g = 0, b = 0;
    pages[static_cast<std::size_t>(p.page)].at_point(px(p.x), py(p.y), r, g, b);
    EXPECT_NEAR(r, p.r, 2);
    EXPECT_NEAR(g, p.g, 2);
    EXPECT_NEAR(b, p.b, 2);
  }
  // The lowest value takes the first entry of the ramp, nearly black.
  int r = 0, g = 0, b = 0;
  pages[0].at_point(px(0.6575f), py(0.2775f), r, g, b);
  EXPECT_GE(r, 0);
  EXPECT_LT(r + g + b, 60);
}

TEST_F(PsRenderTest, GreyLandscapeFile) {
  open_file(PG_DEVICE_PS_GREY_LANDSCAPE, "landscape_render.ps");
  fill_box(0.1f, 0.1f, 0.3f, 0.3f, BLACK);
  PG_CLEAR(status);
  fill_box(0.1f, 0.1f, 0.3f, 0.3f, BLACK);
  std::vector<int32_t> cells = {BLACK, 42, 42, BLACK};
  PG_CELLARRAY(0.4f, 0.1f, 0.6f, 0.3f, 2, 2, 1, 1, 2, 2, cells.data(), status);
  PG_CLEAR(status);
  fill_box(0.1f, 0.1f, 0.3f, 0.3f, BLACK);
  draw_everything();
  PG_UPDATE(2, 0, status);
  ASSERT_EQ(status, STATUS_GOOD);
  PG_CLOSE_WK(2, status);
  finish_postscript();

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages("landscape_render.ps", pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  // Landscape: device x runs up the sheet, device y from 587.1 points
  // leftwards.
  auto sheet_x = [](float p) { return 587.1 - (230.0 + 7871.0 * p) / 10.0; };
  auto sheet_y = [](float p) { return (180.0 + 7871.0 * p) / 10.0; };
  int r = 0, g = 0, b = 0;
  pages[0].at_point(sheet_x(0.2f), sheet_y(0.2f), r, g, b);
  EXPECT_EQ(r + g + b, 0);
  pages[0].at_point(sheet_x(0.2f), sheet_y(0.5f), r, g, b);
  EXPECT_EQ(r + g + b, 3 * 255);  // the cleared image
}

}  // namespace
}  // namespace talvo::test::ps_ghostscript_test
