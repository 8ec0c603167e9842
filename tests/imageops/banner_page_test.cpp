// The banner page printed to PostScript and rendered by Ghostscript: the
// orange panel, the stroke letters of the name, the yellow triangle and the
// white page round them.
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/gs_drawing_fixture.h"
#include "imageops/banner_page.h"

namespace talvo::test::banner_page_test {
namespace {

using BannerPage = GsDrawingTest;

TEST_F(BannerPage, StrokeLettersOnThePanelRenderInGhostscript) {
  const std::string name = "banner.ps";
  std::remove(name.c_str());
  GS_CAL_COLOURS(status);
  float w = 0.0f;
  float h = 0.0f;
  PG_INQ_MAXPC(1, w, h, status);
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  {
    ConsoleCapture out;
    TVO_DRAW_BANNER("V*.**", status);
    // Every letter of the three words has its glyph.
    EXPECT_EQ(out.text().find("WARNING: Letter"), std::string::npos);
  }
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  struct Rgb {
    int r = 0, g = 0, b = 0;
  };
  auto look = [&](float x, float y) {
    Rgb c;
    pages[0].at_point((180.0 + 7871.0 * x) / 10.0, (230.0 + 7871.0 * y) / 10.0, c.r, c.g, c.b);
    return c;
  };
  const float m = std::min(w, h) / 50.0f;
  const float sx = 0.434f * (w - 9.0f * m);
  const float sy = 0.4f * h - 8.0f * m;

  const Rgb panel = look(w - 1.5f * m, 0.8f * h);
  EXPECT_TRUE(panel.r > 200 && panel.b < 100 && panel.g > 60 && panel.g < 230) << panel.r << " " << panel.g << " " << panel.b;
  // The stem of the first letter of the name, blue, inside the panel.
  const Rgb stem = look(4.5f * m + 0.16f * sx, 0.6f * h + 3.5f * m + 0.07f + 0.5f * 0.78f * sy);
  EXPECT_TRUE(stem.b > 200 && stem.r < 60 && stem.g < 60) << stem.r << " " << stem.g << " " << stem.b;
  const Rgb triangle = look(w / 2.0f, 0.3f * h);
  EXPECT_TRUE(triangle.r > 200 && triangle.g > 200 && triangle.b < 100)
      << triangle.r << " " << triangle.g << " " << triangle.b;
  const Rgb page = look(0.05f, 0.3f * h);
  EXPECT_TRUE(page.r > 240 && page.g > 240 && page.b > 240) << page.r << " " << page.g << " " << page.b;
}

}  // namespace
}  // namespace talvo::test::banner_page_test
