// The texts of the 3-D line plot in the real graphics window on the virtual
// display, read back pixel by pixel: every text is drawn alone on a white
// page as well, so that the pixels it inks are known. Images of many shapes
// and value ranges, windows of every format from about 200 pixels to
// 1280 x 1024: the numbers of each axis are evenly spaced, and every text
// stands clear of every other text and of the lines of the plot, its
// upright box round its ink clear of every other's. A plot drawn again at a
// size is the plot first drawn there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "dialogue/records.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/attributes/image_attributes.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "gs_fixture.h"
#include "lines_3d_images.h"
#include "support/capture.h"
#include "window_picture.h"
// The window driver's headers bring the X11 names; they come after the test
// framework's.
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/x11_library.h"
#include "graphics/lowlevel/window/x11_state.h"
#include "graphics/lowlevel/window/x11_surface.h"
#include "window_formats.h"

namespace talvo::test::lines_3d_texts_window_test {
namespace {

// A text the window drew: its alignment and the pixels it inks alone.
struct InkedText {
  std::string text;
  int32_t horizontal = 0;
  int32_t vertical = 0;
  std::vector<int> pixels;  // y * width + x
};

std::vector<InkedText>& inked_texts() {
  static std::vector<InkedText> texts;
  return texts;
}
void (*window_text)(float, float, std::string_view, int32_t&) = nullptr;

// The window driver's text routine, noting what each text inks: the page
// is kept aside, the text drawn alone on white and read back, the page put
// back and the text drawn on it.
void noting_text(float x, float y, std::string_view text, int32_t& status) {
  InkedText t;
  t.text = std::string(text);
  t.horizontal = x11_state().text_horizontal;
  t.vertical = x11_state().text_vertical;
  X11Surface& s = x11_surface();
  x11_draw_held_lines();
  const Pixmap kept = x11().XCreatePixmap(s.display, s.pixmap, static_cast<unsigned>(s.width),
                                          static_cast<unsigned>(s.height), static_cast<unsigned>(s.depth));
  x11().XCopyArea(s.display, s.pixmap, kept, s.copy_gc, 0, 0, static_cast<unsigned>(s.width),
                  static_cast<unsigned>(s.height), 0, 0);
  x11_fill_surface_white();
  int32_t code = 0;
  PG_X11_DRAWTEXT(x, y, code, text);
  // Read back about the text's place only: far enough for any text of the
  // length at any angle.
  x11_draw_held_lines();
  x11().XSync(s.display, False);
  const int reach = static_cast<int>(text.size() + 2) * std::max(s.width, s.height) / 30;
  const int left = std::clamp(x11_text_px(x) - reach, 0, s.width - 1);
  const int top = std::clamp(x11_text_py(y) - reach, 0, s.height - 1);
  const int right = std::clamp(x11_text_px(x) + reach, left + 1, s.width);
  const int bottom = std::clamp(x11_text_py(y) + reach, top + 1, s.height);
  XImage* image = x11().XGetImage(s.display, s.pixmap, left, top, static_cast<unsigned>(right - left),
                                  static_cast<unsigned>(bottom - top), AllPlanes, ZPixmap);
  EXPECT_NE(image, nullptr);
  for (int py = top; image && py < bottom; ++py)
    for (int px = left; px < right; ++px) {
      const uint32_t c = x11_colour(XGetPixel(image, px - left, py - top));
      if ((c & 0xFFu) + ((c >> 8) & 0xFFu) + ((c >> 16) & 0xFFu) < 600) t.pixels.push_back(py * s.width + px);
    }
  if (image) XDestroyImage(image);
  x11().XCopyArea(s.display, kept, s.pixmap, s.copy_gc, 0, 0, static_cast<unsigned>(s.width),
                  static_cast<unsigned>(s.height), 0, 0);
  x11().XFreePixmap(s.display, kept);
  inked_texts().push_back(t);
  window_text(x, y, text, status);
}

class Lines3dTextsWindow : public GsTest {
 protected:
  void SetUp() override {
    GsTest::SetUp();
    window_text = pg_x11().text;
    pg_x11().text = noting_text;
  }
  void TearDown() override {
    pg_x11().text = window_text;
    GsTest::TearDown();
  }
};

// The plot drawn afresh: its texts, and the picture less their pixels:
// the lines (a line that crosses or meets a text shows beside it).
struct Drawn {
  WindowPicture lines;
  std::vector<InkedText> texts;
};

Drawn draw(const IMAGE_RECORD& image, int32_t& status) {
  Drawn d;
  inked_texts().clear();
  PG_CLEAR(status);
  {
    ConsoleCapture warnings;
    GS_3DLINES(true, image, status);
  }
  GS_UPDATE(status);
  EXPECT_TRUE(x11_read_colours(false, d.lines.colours, d.lines.width, d.lines.height));
  d.texts = inked_texts();
  for (const InkedText& t : d.texts)
    for (const int p : t.pixels) d.lines.colours[static_cast<std::size_t>(p)] = 0xFFFFFFu;
  return d;
}

// What is wrong with the numbers: those of each axis, told apart by how
// they are written (along x centred under their ticks, up the intensity
// axis right-aligned, along the row axis left-aligned), fewer than two or
// unevenly spaced.
std::vector<std::string> uneven_numbers(const std::vector<InkedText>& texts) {
  struct Axis {
    const char* what;
    int32_t horizontal;
    std::vector<double> values;
  };
  Axis axes[] = {{"x axis", 2, {}}, {"intensity axis", 3, {}}, {"row axis", 1, {}}};
  for (const InkedText& t : texts) {
    double value = 0.0;
    if (!lines_3d_number(t.text, value)) continue;
    for (Axis& a : axes)
      if (a.horizontal == t.horizontal) a.values.push_back(value);
  }
  std::vector<std::string> problems;
  for (const Axis& a : axes) {
    std::ostringstream shown;
    for (const double v : a.values) shown << " " << v;
    bool even = a.values.size() >= 2;
    for (std::size_t i = 2; i < a.values.size(); ++i) {
      const double step = a.values[1] - a.values[0];
      even = even && std::fabs(a.values[i] - a.values[i - 1] - step) <= 1e-3 * std::fabs(step);
    }
    if (!even) problems.push_back(std::string(a.what) + " numbered" + shown.str());
  }
  return problems;
}

// What is wrong with the intensity axis: its numbers, times their power-of-
// ten label, reaching more than the data's range beyond the data (from
// lowest to highest), or not two of them.
std::vector<std::string> intensities_off_the_data(const std::vector<InkedText>& texts, double lowest,
                                                  double highest) {
  double scale = 1.0;
  for (const InkedText& t : texts)
    if (t.text.rfind("*10E", 0) == 0) scale = std::pow(10.0, std::stod(t.text.substr(4)));
  const double range = highest - lowest;
  std::vector<std::string> problems;
  int count = 0;
  for (const InkedText& t : texts) {
    double value = 0.0;
    if (t.horizontal != 3 || !lines_3d_number(t.text, value)) continue;
    ++count;
    value *= scale;
    if (value < lowest - range || value > highest + range)
      problems.push_back("intensity number " + t.text + " off the data");
  }
  if (count < 2) problems.push_back("fewer than two intensity numbers");
  return problems;
}

// What is wrong with the texts: a pixel of one on or beside (in the eight
// neighbours) a pixel of another text or of the lines.
std::vector<std::string> texts_touching(const Drawn& d) {
  const int w = d.lines.width;
  const int h = d.lines.height;
  std::vector<std::string> problems;
  std::vector<int> owner(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
  for (std::size_t k = 0; k < d.texts.size(); ++k) {
    bool touching_lines = false;
    std::vector<int> touched;
    for (const int p : d.texts[k].pixels) {
      const int x = p % w;
      const int y = p / w;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
          if (d.lines.ink(nx, ny)) touching_lines = true;
          const int o = owner[static_cast<std::size_t>(ny * w + nx)];
          if (o >= 0 && o != static_cast<int>(k) && std::find(touched.begin(), touched.end(), o) == touched.end())
            touched.push_back(o);
        }
    }
    for (const int p : d.texts[k].pixels) owner[static_cast<std::size_t>(p)] = static_cast<int>(k);
    if (touching_lines) problems.push_back("\"" + d.texts[k].text + "\" touches the lines");
    for (const int o : touched)
      problems.push_back("\"" + d.texts[k].text + "\" touches \"" + d.texts[static_cast<std::size_t>(o)].text + "\"");
  }
  return problems;
}

// What is wrong with the texts' boxes (the smallest upright rectangles
// round their ink): a box on or beside another's.
std::vector<std::string> boxes_touching(const Drawn& d) {
  struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  };
  std::vector<Box> boxes;
  for (const InkedText& t : d.texts) {
    Box b;
    for (const int p : t.pixels) {
      b.x1 = std::min(b.x1, p % d.lines.width);
      b.x2 = std::max(b.x2, p % d.lines.width);
      b.y1 = std::min(b.y1, p / d.lines.width);
      b.y2 = std::max(b.y2, p / d.lines.width);
    }
    boxes.push_back(b);
  }
  std::vector<std::string> problems;
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const Box& a = boxes[i];
      const Box& b = boxes[j];
      if (a.x2 < 0 || b.x2 < 0) continue;
      const int apart = std::max({b.x1 - a.x2, a.x1 - b.x2, b.y1 - a.y2, a.y1 - b.y2});
      if (apart <= 1)
        problems.push_back("the box of \"" + d.texts[i].text + "\" meets that of \"" + d.texts[j].text + "\" by " +
                           std::to_string(2 - apart) + " px");
    }
  return problems;
}

// The image drawn in the window as it is now: its problems, the picture
// saved when there are any.
std::vector<std::string> problems_of(const IMAGE_RECORD& image, const std::string& name,
                                     int32_t& status) {
  const Drawn d = draw(image, status);
  EXPECT_EQ(status, STATUS_GOOD) << name;
  std::vector<std::string> problems = uneven_numbers(d.texts);
  const auto [lowest, highest] = std::minmax_element(image.data.begin(), image.data.end());
  for (const std::string& p : intensities_off_the_data(d.texts, *lowest, *highest)) problems.push_back(p);
  for (const std::string& p : texts_touching(d)) problems.push_back(p);
  for (const std::string& p : boxes_touching(d)) problems.push_back(p);
  if (!problems.empty()) {
    WindowPicture p;
    EXPECT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
    save_window_picture("lines_3d_" + name + ".ppm", p.colours, p.width, p.height);
  }
  return problems;
}

std::string listed(const std::vector<std::string>& problems) {
  std::string out;
  for (const std::string& p : problems) out += "\n  " + p;
  return out;
}

// Images of the shapes and value ranges: tiny values take a power-of-ten
// label on the intensity axis.
struct Case {
  const char* what;
  int32_t nx;
  int32_t ny;
  float base;
  float span;
  bool plane = false;
  bool large = false;  // drawn in the smallest portrait window alone
};

const Case kImages[] = {
    {"100x300", 100, 300, 100.0f, 900.0f},
    {"300x100", 300, 100, 100.0f, 900.0f},
    {"64x64", 64, 64, 0.0f, 65000.0f},
    {"1000x10", 1000, 10, 10.0f, 5.0f},
    {"40x12_tiny", 40, 12, 1.0e-7f, 6.0e-7f},
    {"100x300_tiny", 100, 300, 0.0f, 8.0e-7f},
    {"plane_tiny", 60, 40, 0.0f, 3.0e-7f, true},
    {"2048x2048", 2048, 2048, 0.0f, 3000.0f, false, true},
    // Narrow ranges far from zero, whose numbers are long beside their
    // power-of-ten label, and values beyond 1.7E38.
    {"64x48_1E8", 64, 48, 99999992.0f, 16.0f},
    {"64x48_1E5", 64, 48, 99999.99f, 0.02f},
    {"64x48_3E38", 64, 48, 2.9999999e38f, 2.0e32f},
};

const std::vector<WindowFormat>& formats() {
  static const std::vector<WindowFormat> table = {
      {"portrait", {"talvo"}, false, {{200, 283}, {283, 400}, {500, 707}}},
      {"landscape", {"talvo", "-land"}, false, {{400, 283}, {283, 200}, {340, 240}}},
      {"free", {"talvo"}, true, {{200, 283}, {1280, 1024}}},
  };
  return table;
}

// Each image drawn in the window of the format at each of its sizes: the
// numbers of each axis evenly spaced, every text clear of every other and
// of the lines.
template <std::size_t N>
void expect_clear_at_every_size(const WindowFormat& f, const Case (&images)[N], int32_t& status) {
  open_format_window(f, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
  for (const WindowSize size : f.sizes) {
    resize_as_user(size, status);
    for (const Case& c : images) {
      const std::string at = std::string(f.what) + "_" + std::to_string(size.width) + "x" +
                             std::to_string(size.height) + "_" + c.what;
      // The lines of two thousand rows take long to draw.
      const bool smallest = !f.placed && f.arguments.size() == 1 && size.width == 200;
      if (c.large && !smallest) continue;
      const std::vector<std::string> problems =
          problems_of(lines_3d_image(c.nx, c.ny, c.base, c.span, c.plane), at, status);
      EXPECT_TRUE(problems.empty()) << at << listed(problems);
      status = STATUS_GOOD;
    }
  }
  GS_CLOSE_GRAPHICS(status);
}

TEST_F(Lines3dTextsWindow, NumbersAreEvenlySpacedAndTextsStandClearAtEverySize) {
  for (const WindowFormat& f : formats()) expect_clear_at_every_size(f, kImages, status);
}

// A window placed by its user, of portrait shape, draws the plot of small
// images (whose row axis is short beside its label) at the sizes its user
// gives it most.
TEST_F(Lines3dTextsWindow, TextsOfSmallImagesStandClearInLargePortraitWindows) {
  const Case images[] = {{"80x64", 80, 64, 0.0f, 1000.0f},
                         {"64x80", 64, 80, 0.0f, 1000.0f},
                         {"80x64_tiny", 80, 64, 0.0f, 8.0e-7f},
                         {"120x40", 120, 40, 100.0f, 900.0f}};
  expect_clear_at_every_size({"free", {"talvo"}, true, {{500, 707}, {700, 990}, {600, 850}}}, images, status);
}

// The plot drawn again at a size after the window had other sizes is the
// plot first drawn at that size, pixel for pixel: nothing of a layout made
// for another size is kept.
TEST_F(Lines3dTextsWindow, APlotDrawnAgainAtASizeIsThePlotFirstDrawnThere) {
  const WindowFormat f{"free", {"talvo"}, true, {{500, 707}, {283, 400}, {700, 990}, {200, 283}, {400, 283}}};
  const Case images[] = {{"80x64", 80, 64, 0.0f, 1000.0f}, {"100x300_tiny", 100, 300, 0.0f, 8.0e-7f}};
  for (const Case& c : images) {
    SCOPED_TRACE(c.what);
    const IMAGE_RECORD image = lines_3d_image(c.nx, c.ny, c.base, c.span);
    open_format_window(f, status);
    ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
    GS_SET_IMAGESCALE(0, 0.0f, 0.0f, status);
    // The whole page, texts and lines.
    const auto page = [&] {
      draw(image, status);
      WindowPicture p;
      EXPECT_TRUE(x11_read_colours(false, p.colours, p.width, p.height));
      return p;
    };
    const WindowPicture first = page();
    for (const WindowSize size : f.sizes) {
      resize_as_user(size, status);
      draw(image, status);
    }
    resize_as_user(f.sizes.front(), status);
    const WindowPicture again = page();
    EXPECT_EQ(status, STATUS_GOOD);
    ASSERT_EQ(again.width, first.width);
    ASSERT_EQ(again.height, first.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.colours.size(); ++i) differing += first.colours[i] != again.colours[i];
    EXPECT_EQ(differing, 0u) << "pixels of the plot drawn again at 500 x 707 differ from the first";
    if (differing != 0) {
      save_window_picture(std::string("lines_3d_first_") + c.what + ".ppm", first.colours, first.width, first.height);
      save_window_picture(std::string("lines_3d_again_") + c.what + ".ppm", again.colours, again.width, again.height);
    }
    GS_CLOSE_GRAPHICS(status);
  }
}

}  // namespace
}  // namespace talvo::test::lines_3d_texts_window_test
