/*
 * Gives the driver tests a known starting state and lets them check drawings pixel by pixel.
 * DriverTest::SetUp clears the driver's shared state, and only then does WindowTest::SetUp open a
 * window and set its transform. After drawing, a test takes a Picture through read_picture and
 * counts or bounds what is not white. A separate environment object holds one display connection
 * for the whole run.
 */
#include "window_fixture.h"

#include <algorithm>
#include <cstdio>

#include "dialogue/status.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/message_source.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"

namespace talvo::test {

int Picture::inked(int x1, int y1, int x2, int y2) const {
  int n = 0;
  // Clamping to the picture lets a block reach over the edge; one wholly outside counts 0.
  for (int y = std::max(y1, 0); y <= std::min(y2, height - 1); ++y)
    for (int x = std::max(x1, 0); x <= std::min(x2, width - 1); ++x)
      if (at(x, y) != WHITE) ++n;
  return n;
}

bool Picture::ink_box(int& x1, int& y1, int& x2, int& y2) const {
  // The box starts inside out, so the first inked pixel sets all four sides; x2 is still -1 at the
  // end only if there was no ink.
  x1 = width;
  y1 = height;
  x2 = -1;
  y2 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (at(x, y) != WHITE) {
        x1 = std::min(x1, x);
        x2 = std::max(x2, x);
        y1 = std::min(y1, y);
        y2 = std::max(y2, y);
      }
  return x2 >= 0;
}

void Picture::save_ppm(const std::string& path) const {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  for (uint32_t c : pixels) {
    unsigned char bytes[3] = {static_cast<unsigned char>(red(c)),
                              static_cast<unsigned char>(green(c)),
                              static_cast<unsigned char>(blue(c))};
    std::fwrite(bytes, 1, 3, f);
  }
  std::fclose(f);
}

Picture read_picture(bool from_window) {
  Picture p;
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value; after a
  // failure the caller still gets a Picture.
  EXPECT_TRUE(x11_read_colours(from_window, p.pixels, p.width, p.height));
  return p;
}

uint32_t distinct_colour(int index) {
  if (index == 0) return WHITE;
  if (index == 1) return BLACK;
  return rgb(index, 255 - index, (index * 7) % 256);
}

std::vector<float> distinct_colour_table() {
  std::vector<float> table(256 * 3);
  for (int i = 0; i < 256; ++i) {
    uint32_t c = distinct_colour(i);
    // Half a step above each level, so that trunc(f x 255) gives it back.
    table[static_cast<std::size_t>(3 * i)] = (static_cast<float>(red(c)) + 0.5f) / 255.0f;
    table[static_cast<std::size_t>(3 * i + 1)] = (static_cast<float>(green(c)) + 0.5f) / 255.0f;
    table[static_cast<std::size_t>(3 * i + 2)] = (static_cast<float>(blue(c)) + 0.5f) / 255.0f;
    // Level 255 plus the half step would be 255.5 / 255, above 1, so full channels are set to
    // exactly 1.
    if (red(c) == 255) table[static_cast<std::size_t>(3 * i)] = 1.0f;
    if (green(c) == 255) table[static_cast<std::size_t>(3 * i + 1)] = 1.0f;
    if (blue(c) == 255) table[static_cast<std::size_t>(3 * i + 2)] = 1.0f;
  }
  return table;
}

void DriverTest::SetUp() {
  x11_install_message_source(nullptr);
  x11_set_end_hook(nullptr);
  x11_state_reset();
  status = STATUS_GOOD;
}

void DriverTest::TearDown() {
  // A test's own source, such as a local of its body, is already destroyed here, so the driver
  // must let go of it first.
  x11_install_message_source(nullptr);
  x11_state_reset();
}

void WindowTest::SetUp() {
  DriverTest::SetUp();
  open_window(X11_FORMAT_FREE, window_width(), window_height());
}

void WindowTest::open_window(int32_t format, int32_t width, int32_t height) {
  PG_X11_OPEN(format, 0, 0, 0, 0, width, height, code);
  ASSERT_EQ(code, 0) << "no window on the display";
  // Dividing by the longer side makes a world unit one pixel both ways: 400 x 300 gets the
  // viewport 1 x 0.75.
  float s = static_cast<float>(std::max(width, height));
  PG_X11_TRANSFORM(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 0.0f,
                   static_cast<float>(width) / s, static_cast<float>(height) / s, code);
}

}  // namespace talvo::test

namespace {

// The virtual X server resets itself whenever its last client leaves, and
// refuses connections while it does; one connection held for the whole run
// keeps it from resetting between tests that open and close the display.
class KeepServer : public ::testing::Environment {
 public:
  void SetUp() override { display_ = XOpenDisplay(nullptr); }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
  }

 private:
  Display* display_ = nullptr;
};

// Initialised before main, so the environment is registered before the tests run; GoogleTest owns
// and deletes it.
const auto* keep_server = ::testing::AddGlobalTestEnvironment(new KeepServer);

}  // namespace
