// The 3-D line plot in the real graphics window on the virtual display:
// the window keeps what the rows are made from, not the millions of pieces
// drawn, and draws the plot again from its own copy of the values, to the
// same picture, when the image has changed since.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/window/page_record.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "gs_fixture.h"
#include "window_picture.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/x11_library.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::hidden_lines_window_test {
namespace {

using HiddenLinesWindow = GsTest;

WindowPicture read_picture() {
  WindowPicture p;
  EXPECT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
  return p;
}

// Rings about a centre off the middle with a ripple of noise.
IMAGE_RECORD powder(int32_t nx, int32_t ny) {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {nx, ny};
  image.roi = {1, 1, nx, ny};
  uint32_t state = 7u;
  for (int32_t j = 1; j <= ny; ++j)
    for (int32_t i = 1; i <= nx; ++i) {
      const float r = std::hypot(static_cast<float>(i) - 51.3f, static_cast<float>(j) - 44.8f);
      state = state * 1664525u + 1013904223u;
      const float noise = static_cast<float>(state >> 8) / 16777216.0f;
      image.data.push_back(50.0f + 900.0f / (1.0f + (r - 20.0f) * (r - 20.0f)) +
                           400.0f / (1.0f + (r - 37.0f) * (r - 37.0f)) + 30.0f * noise);
    }
  for (int32_t i = 0; i < nx; ++i) image.XAXIS.push_back(static_cast<float>(i) + 0.5f);
  for (int32_t j = 0; j < ny; ++j) image.YAXIS.push_back(static_cast<float>(j) + 0.5f);
  image.title = "Rings";
  return image;
}

TEST_F(HiddenLinesWindow, ThePlotIsDrawnAgainFromItsOwnCopyOfTheValues) {
  GS_OPEN_GRAPHICS(false, 0, 0, 500, 707, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_CAL_COLOURS(status);
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  IMAGE_RECORD image = powder(110, 90);
  PG_CLEAR(status);
  const std::size_t cleared_points = x11_page_mark().block_used;
  {
    ConsoleCapture out;
    GS_3DLINES(true, image, status);
  }
  GS_UPDATE(status);
  ASSERT_EQ(status, STATUS_GOOD);
  const X11PageMark drawn = x11_page_mark();
  const WindowPicture first = read_picture();

  // The frame, the axes and the front row are kept as points; the rows
  // behind it (tens of thousands of pieces) are not.
  EXPECT_LT(drawn.block_used - cleared_points, 20000u);
  EXPECT_LT(x11_page_bytes(), (std::size_t{1} << 20) + image.data.size() * sizeof(float) + 65536);

  // The image changes; the window is covered in white, then the page is
  // drawn again.
  for (float& v : image.data) v = 0.0f;
  image = IMAGE_RECORD();
  X11Surface& s = x11_surface();
  GC white = x11().XCreateGC(s.display, s.pixmap, 0, nullptr);
  x11().XSetForeground(s.display, white, WhitePixel(s.display, DefaultScreen(s.display)));
  x11().XFillRectangle(s.display, s.pixmap, white, 0, 0, static_cast<unsigned>(first.width),
                       static_cast<unsigned>(first.height));
  x11().XFreeGC(s.display, white);
  x11().XSync(s.display, False);
  int inked = 0;
  const WindowPicture covered = read_picture();
  for (int y = 0; y < covered.height; ++y)
    for (int x = 0; x < covered.width; ++x) inked += covered.ink(x, y) ? 1 : 0;
  EXPECT_EQ(inked, 0);

  x11_page_cut(drawn);
  ASSERT_TRUE(x11_page_redraw());
  GS_UPDATE(status);
  const WindowPicture again = read_picture();
  ASSERT_EQ(again.width, first.width);
  ASSERT_EQ(again.height, first.height);
  int differ = 0;
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x) differ += again.ink(x, y) != first.ink(x, y) ? 1 : 0;
  EXPECT_EQ(differ, 0);
  EXPECT_TRUE(again.colours == first.colours);
}

}  // namespace
}  // namespace talvo::test::hidden_lines_window_test
