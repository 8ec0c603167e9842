// An image with its colour scale bar drawn for real and looked at: printed
// to PostScript and rendered by Ghostscript, and drawn in the graphics
// window on the virtual display and read back. Chosen pixels are checked:
// the dark and light ends of a grey ramp, a masked cell in red, and the two
// ends of the bar. The window picture is kept as image_screenshot.ppm.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/lowlevel/colour_table.h"
#include "graphics/support/ghostscript.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/colour_tables.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/images/image_display.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "gs_drawing_fixture.h"
#include "window_picture.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::image_pictures_test {
namespace {

constexpr int32_t NX = 8;
constexpr int32_t NY = 4;
constexpr int32_t MASKED_X = 6;  // the masked element, counted from 1
constexpr int32_t MASKED_Y = 3;

// Columns of equal value 1 to 8 from left to right, one element masked.
IMAGE_RECORD column_ramp() {
  IMAGE_RECORD image;
  image.defined = true;
  image.dim = image.size = {NX, NY};
  image.roi = {1, 1, NX, NY};
  for (int32_t y = 1; y <= NY; ++y)
    for (int32_t x = 1; x <= NX; ++x) image.data.push_back(static_cast<float>(x));
  for (int32_t x = 0; x < NX; ++x) image.XAXIS.push_back(static_cast<float>(x) + 0.5f);
  for (int32_t y = 0; y < NY; ++y) image.YAXIS.push_back(static_cast<float>(y) + 0.5f);
  image.mask.assign(static_cast<std::size_t>(NX * NY), 0);
  image.mask[image.index(MASKED_X, MASKED_Y)] = 1;
  image.mask_defined = true;
  image.title = "Column ramp";
  image.x_axis_label = "Column";
  image.y_axis_label = "Row";
  image.z_axis_label = "Value";
  return image;
}

// The grey table over the image colours, the colour codes found in the
// table, and the ramp displayed over its whole range.
void draw_ramp(int32_t& status) {
  GS_LUT_STYLE style;
  GS_INQLUTSTYLE(style, status);
  int32_t first = 0;
  int32_t last = 0;
  PG_INQ_IMAGERANGE(first, last, status);
  style.table = 3;
  style.levels = last - first + 1;
  GS_SET_LUTSTYLE(style, status);
  GS_COLOURS(status);
  GS_CAL_COLOURS(status);
  GS_SET_IMAGESCALE(1, 1.0f, 8.0f, status);
  GS_2DMIMAGE(column_ramp(), status);
}

// Page positions to look at, from the drawn page rectangles.
struct Spots {
  GS_REGION image{};
  GS_REGION bar{};
  // The centre of element (x, y).
  std::pair<float, float> cell(int32_t x, int32_t y) const {
    return {image.x_min + (static_cast<float>(x) - 0.5f) / NX * (image.x_max - image.x_min),
            image.y_min + (static_cast<float>(y) - 0.5f) / NY * (image.y_max - image.y_min)};
  }
  // A point inside the bar at a fraction of its length.
  std::pair<float, float> along_bar(float f) const {
    return {bar.x_min + f * (bar.x_max - bar.x_min), 0.5f * (bar.y_min + bar.y_max)};
  }
};

Spots drawn_spots(int32_t& status) {
  Spots s;
  bool drawn = false;
  GS_INQ_DGPP(s.image.x_min, s.image.y_min, s.image.x_max, s.image.y_max, status);
  GS_INQ_DLUTPC(drawn, s.bar.x_min, s.bar.y_min, s.bar.x_max, s.bar.y_max, status);
  EXPECT_TRUE(drawn);
  return s;
}

struct Rgb {
  int r = 0, g = 0, b = 0;
  int sum() const { return r + g + b; }
  bool grey() const { return std::abs(r - g) < 16 && std::abs(g - b) < 16; }
  bool red() const { return r > 200 && g < 60 && b < 60; }
};

// What every rendering must show, whatever reads its pixels.
template <typename Look>
void expect_ramp_picture(const Spots& s, Look look) {
  const auto [lx, ly] = s.cell(1, 2);
  const auto [rx, ry] = s.cell(NX, 2);
  const auto [mx, my] = s.cell(4, 2);
  const Rgb left = look(lx, ly);
  const Rgb right = look(rx, ry);
  const Rgb middle = look(mx, my);
  EXPECT_TRUE(left.grey() && left.sum() < 3 * 40) << left.r << " " << left.g << " " << left.b;
  EXPECT_TRUE(right.grey() && right.sum() > 3 * 215) << right.r << " " << right.g << " " << right.b;
  EXPECT_TRUE(middle.grey() && middle.sum() > left.sum() + 150 && middle.sum() < right.sum() - 150)
      << middle.r << " " << middle.g << " " << middle.b;
  // The masked element is red; the element beside it shows its grey.
  const auto [kx, ky] = s.cell(MASKED_X, MASKED_Y);
  const Rgb masked = look(kx, ky);
  EXPECT_TRUE(masked.red()) << masked.r << " " << masked.g << " " << masked.b;
  const auto [nx, ny] = s.cell(MASKED_X, MASKED_Y + 1);
  EXPECT_TRUE(look(nx, ny).grey());
  // The bar runs from black to white like the image.
  const auto [b0x, b0y] = s.along_bar(0.02f);
  const auto [b1x, b1y] = s.along_bar(0.98f);
  const auto [bmx, bmy] = s.along_bar(0.5f);
  const Rgb bar_low = look(b0x, b0y);
  const Rgb bar_high = look(b1x, b1y);
  const Rgb bar_middle = look(bmx, bmy);
  EXPECT_TRUE(bar_low.grey() && bar_low.sum() < 3 * 40) << bar_low.r << " " << bar_low.g << " " << bar_low.b;
  EXPECT_TRUE(bar_high.grey() && bar_high.sum() > 3 * 215) << bar_high.r << " " << bar_high.g << " " << bar_high.b;
  EXPECT_TRUE(bar_middle.grey() && bar_middle.sum() > 3 * 80 && bar_middle.sum() < 3 * 180)
      << bar_middle.r << " " << bar_middle.g << " " << bar_middle.b;
}

using ImagePrinted = GsDrawingTest;

TEST_F(ImagePrinted, GreyRampWithMaskAndBarRendersInGhostscript) {
  const std::string name = "image_ramp.ps";
  std::remove(name.c_str());
  fake_x11().events = {enter_line(name)};
  bool open = false;
  GS_ON_PRINT(true, open, status);
  ASSERT_TRUE(open);
  draw_ramp(status);
  const Spots spots = drawn_spots(status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<Raster> pages;
  std::string errors;
  ASSERT_TRUE(ghostscript_pages(name, pages, errors)) << errors;
  ASSERT_EQ(pages.size(), 1u);
  // Page units to points on the portrait sheet.
  expect_ramp_picture(spots, [&](float x, float y) {
    Rgb c;
    pages[0].at_point((180.0 + 7871.0 * x) / 10.0, (230.0 + 7871.0 * y) / 10.0, c.r, c.g, c.b);
    return c;
  });
}

using ImageInTheWindow = GsTest;

TEST_F(ImageInTheWindow, GreyRampWithMaskAndBarReadsBack) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  draw_ramp(status);
  const Spots spots = drawn_spots(status);
  GS_UPDATE(status);
  ASSERT_EQ(status, STATUS_GOOD);

  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(x11_read_colours(false, pixels, width, height));
  ASSERT_EQ(width, 500);
  ASSERT_EQ(height, 707);
  save_window_picture("image_screenshot.ppm", pixels, width, height);
  // Page units to pixels of the 500 by 707 portrait window.
  expect_ramp_picture(spots, [&](float x, float y) {
    const int px = static_cast<int>(x * 707.0f);
    const int py = static_cast<int>((1.0f - y) * 707.0f);
    const uint32_t c = pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(px)];
    return Rgb{static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu), static_cast<int>((c >> 16) & 0xFFu)};
  });
}

}  // namespace
}  // namespace talvo::test::image_pictures_test
