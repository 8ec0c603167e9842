// One menu drawn in the real graphics window on the virtual display and read
// back: the blue menu region, the yellow buttons with their outlines, and
// the item texts inked on the buttons. The picture is kept as
// menu_screenshot.ppm in the work folder.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "gs_fixture.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::menu_screenshot_test {
namespace {

using MenuScreenshot = GsTest;

int red_of(uint32_t c) { return static_cast<int>(c & 0xFFu); }
int green_of(uint32_t c) { return static_cast<int>((c >> 8) & 0xFFu); }
int blue_of(uint32_t c) { return static_cast<int>((c >> 16) & 0xFFu); }

struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  // The pixel under a page position of the 500 by 707 portrait window.
  uint32_t at_page(float x, float y) const {
    const int px = static_cast<int>(x * 707.0f);
    const int py = static_cast<int>((1.0f - y) * 707.0f);
    return pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)];
  }
  void save_ppm(const std::string& path) const {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (uint32_t c : pixels) {
      const unsigned char bytes[3] = {static_cast<unsigned char>(red_of(c)), static_cast<unsigned char>(green_of(c)),
                                      static_cast<unsigned char>(blue_of(c))};
      std::fwrite(bytes, 1, 3, f);
    }
    std::fclose(f);
  }
};

bool is_yellow(uint32_t c) { return red_of(c) > 200 && green_of(c) > 200 && blue_of(c) < 80; }
bool is_blue(uint32_t c) { return blue_of(c) > 200 && red_of(c) < 80 && green_of(c) < 80; }

TEST_F(MenuScreenshot, MenuDrawnInTheWindowReadsBack) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_SET_MENULAYOUT(0, 3, 20, 10, status);
  const std::vector<std::string> items{"INPUT", "OUTPUT", "EXIT"};
  // The menu region of a portrait page: (0, 0)-(0.7071, 0.15).
  GS_FMENU(1, 1, {"MAIN MENU"}, 3, 3, items, status);
  GS_UPDATE(status);
  ASSERT_EQ(status, STATUS_GOOD);

  Picture p;
  ASSERT_TRUE(x11_read_colours(false, p.pixels, p.width, p.height));
  ASSERT_EQ(p.width, 500);
  ASSERT_EQ(p.height, 707);
  p.save_ppm("menu_screenshot.ppm");

  const GS_MENU_BOXES& t = gs_store().menu_boxes;
  ASSERT_EQ(t.count, 3);
  // Between the buttons the region is blue; a button's face near its left
  // edge is yellow.
  EXPECT_TRUE(is_blue(p.at_page(t.boxes[0].x_max + 0.002f, 0.03f)));
  for (int k = 0; k < 3; ++k) {
    const GS_REGION& b = t.boxes[static_cast<std::size_t>(k)];
    EXPECT_TRUE(is_yellow(p.at_page(b.x_min + 0.01f, (b.y_min + b.y_max) / 2.0f))) << k;
    // The item text is inked in the middle of its button.
    int inked = 0;
    const int x1 = static_cast<int>(b.x_min * 707.0f) + 4;
    const int x2 = static_cast<int>(b.x_max * 707.0f) - 4;
    const int y1 = static_cast<int>((1.0f - b.y_max) * 707.0f) + 4;
    const int y2 = static_cast<int>((1.0f - b.y_min) * 707.0f) - 4;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        inked += is_yellow(p.pixels[static_cast<std::size_t>(y) * 500u + static_cast<std::size_t>(x)]) ? 0 : 1;
      }
    }
    EXPECT_GT(inked, 20) << k;
  }
  // The title row above the buttons holds white title text on blue.
  int white = 0;
  for (int x = 150; x < 350; ++x) {
    for (int y = static_cast<int>((1.0f - 0.15f) * 707.0f) + 2; y < static_cast<int>((1.0f - 0.1f) * 707.0f); ++y) {
      const uint32_t c = p.pixels[static_cast<std::size_t>(y) * 500u + static_cast<std::size_t>(x)];
      white += red_of(c) > 200 && green_of(c) > 200 && blue_of(c) > 200 ? 1 : 0;
    }
  }
  EXPECT_GT(white, 20);
}

}  // namespace
}  // namespace talvo::test::menu_screenshot_test
