// A test drawing saved as a picture (screenshot.ppm in the work folder):
// lines, text at three angles and an image with a colour table. The checks
// compare what was drawn with what the picture holds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::screenshot_test {
namespace {

class Screenshot : public WindowTest {
 protected:
  int32_t window_width() const override { return 640; }
  int32_t window_height() const override { return 480; }
};

TEST_F(Screenshot, LinesTextAtThreeAnglesAndAnImage) {
  std::vector<float> table = distinct_colour_table();
  PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  ASSERT_EQ(code, 0);

  // A frame and a diagonal in black, a thick line in colour 3.
  float fx[5] = {20, 620, 620, 20, 20}, fy[5] = {20, 20, 460, 460, 20};
  PG_X11_PL(5, fx, fy, code);
  float dx[2] = {20, 620}, dy[2] = {20, 460};
  PG_X11_PL(2, dx, dy, code);
  PG_X11_LINECOLOUR(3, code);
  PG_X11_LINEWIDTH(4.0f, code);
  float tx[2] = {40, 300}, ty[2] = {420, 420};
  PG_X11_PL(2, tx, ty, code);

  // Text at 0, 90 and 30 degrees, 24 pixels high, from the start of the
  // baseline.
  PG_X11_TEXTCOLOUR(1, code);
  PG_X11_TEXTALIGNMENT(1, 0, code);
  PG_X11_TEXTHEIGHT(24.0f / 640.0f, code);
  PG_X11_TEXT(60, 360, "Horizontal text", status);
  PG_X11_TEXTANGLE(static_cast<float>(M_PI / 2.0), code);
  PG_X11_TEXT(50, 60, "Upwards", status);
  PG_X11_TEXTANGLE(static_cast<float>(M_PI / 6.0), code);
  PG_X11_TEXT(300, 260, "Thirty degrees", status);

  // A ramp image of 64 x 16 elements over indices 9..255.
  std::vector<float> ramp(64 * 16);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 64; ++c) ramp[static_cast<std::size_t>(r * 64 + c)] = static_cast<float>(c);
  PG_X11_SET_IMAGEMODE(false);
  PG_X11_RMCA(false, 330, 60, 600, 160, 64, 16, 1, 1, 64, 16, ramp.data(), nullptr, 0.0f, 63.0f, 0,
              code);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(status, STATUS_GOOD);

  Picture p = read_picture(true);
  p.save_ppm("screenshot.ppm");

  // The frame's corners and the diagonal's middle are black.
  EXPECT_EQ(p.at(20, 480 - 20), BLACK);
  EXPECT_EQ(p.at(620, 480 - 460), BLACK);
  EXPECT_EQ(p.at(320, 240), BLACK);
  // The thick line is 4 pixels of colour 3 across.
  int thick = 0;
  for (int y = 50; y < 70; ++y) thick += p.at(150, y) == distinct_colour(3);
  EXPECT_EQ(thick, 4);
  // The image: left edge index 9, right edge 255, colours rising between.
  EXPECT_EQ(p.at(331, 480 - 110), distinct_colour(9));
  EXPECT_EQ(p.at(600, 480 - 110), distinct_colour(255));
  EXPECT_LT(red(p.at(400, 480 - 110)), red(p.at(500, 480 - 110)));
  // Text: ink above the baseline and to the right of the horizontal start,
  // left of the baseline and above the start of the upward text, up and to
  // the right of the slanted one's start.
  EXPECT_GT(p.inked(60, 480 - 380, 250, 480 - 361), 100);
  EXPECT_EQ(p.inked(40, 480 - 358, 250, 480 - 330), 0);
  EXPECT_GT(p.inked(28, 480 - 160, 49, 480 - 61), 100);
  EXPECT_EQ(p.inked(58, 480 - 160, 75, 480 - 61), 0);
  EXPECT_GT(p.inked(302, 480 - 340, 460, 480 - 262), 100);
  EXPECT_EQ(p.inked(200, 480 - 330, 285, 480 - 255), 0);
}

}  // namespace
}  // namespace talvo::test::screenshot_test
