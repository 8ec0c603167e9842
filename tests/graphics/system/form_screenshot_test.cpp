// One form drawn in the real graphics window on the virtual display, its
// variable changed by an input macro, and read back: the blue form region,
// the yellow buttons of the variables and of the form, and the new value
// inked in its row. The picture is kept as form_screenshot.ppm in the work
// folder.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/io_state.h"
#include "graphics/system/widgets/form_layout.h"
#include "graphics/system/widgets/forms.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/session/graphics_session.h"
#include "gs_fixture.h"
#include "macro/macro_files.h"
#include "macro/macro_state.h"
#include "support/file_text.h"
// The window driver's header brings the X11 names; it comes after the test
// framework's.
#include "graphics/lowlevel/window/message_source.h"
#include "graphics/lowlevel/window/x11_surface.h"

namespace talvo::test::form_screenshot_test {
namespace {

using FormScreenshot = GsTest;

int red_of(uint32_t c) { return static_cast<int>(c & 0xFFu); }
int green_of(uint32_t c) { return static_cast<int>((c >> 8) & 0xFFu); }
int blue_of(uint32_t c) { return static_cast<int>((c >> 16) & 0xFFu); }
bool is_yellow(uint32_t c) { return red_of(c) > 200 && green_of(c) > 200 && blue_of(c) < 80; }
bool is_blue(uint32_t c) { return blue_of(c) > 200 && red_of(c) < 80 && green_of(c) < 80; }

// The pixels of the 500 by 707 portrait window.
struct Picture {
  std::vector<uint32_t> pixels;
  int width = 0;
  int height = 0;
  int px(float x) const { return static_cast<int>(x * 707.0f); }
  int py(float y) const { return static_cast<int>((1.0f - y) * 707.0f); }
  uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
  uint32_t at_page(float x, float y) const { return at(px(x), py(y)); }
  // Pixels inside the region (a few pixels in from its edges) that differ
  // from the colour at its inner corner: the ink of its text.
  int inked(const GS_REGION& r) const {
    const int x1 = px(r.x_min) + 3;
    const int x2 = px(r.x_max) - 3;
    const int y1 = py(r.y_max) + 3;
    const int y2 = py(r.y_min) - 3;
    const uint32_t face = at(x1, y1);
    int n = 0;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) n += at(x, y) != face ? 1 : 0;
    }
    return n;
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

TEST_F(FormScreenshot, FormDrawnInTheWindowReadsBack) {
  macro_state_reset_for_tests();
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_FORM_ITEMS items(10);
  items.add_integer("BINS", "NUMBER OF BINS IN OUTPUT SCAN", "Enter number of bins", true, 2, 5000, 1000);
  items.add_logical("CONSERVE", "INTENSITY CONSERVATION", "Conserve intensity?", false);
  items.add_real("FACTOR", "POLARISATION FACTOR", "Enter factor", true, -1.0f, 1.0f, 0.99f);

  // The macro changes the first variable; the form stays on the page.
  write_file("form_screenshot.mac", "BINS\n42\nO.K.\n");
  std::string name = "form_screenshot.mac";
  IO_OPEN_INMACRO(false, name, status);
  int32_t result = -7;
  {
    ConsoleCapture console;
    GS_FORM({"INTEGRATION"}, {"Help"}, items, result, status);
  }
  io_state().INPUT_MACRO = false;
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(result, GS_FORM_OK);
  EXPECT_EQ(items.int_values[0], 42);
  GS_UPDATE(status);

  Picture p;
  ASSERT_TRUE(x11_read_colours(false, p.pixels, p.width, p.height));
  ASSERT_EQ(p.width, 500);
  ASSERT_EQ(p.height, 707);
  p.save_ppm("form_screenshot.ppm");

  // The form fills the page in blue; its margin shows it.
  EXPECT_TRUE(is_blue(p.at_page(0.002f, 0.5f)));
  EXPECT_TRUE(is_blue(p.at_page(0.7050f, 0.5f)));
  // The three variables' buttons and the five form buttons: yellow faces
  // near their left edges, with their labels inked.
  const GS_MENU_BOXES& t = gs_store().menu_boxes;
  ASSERT_EQ(t.count, 8);
  for (std::size_t k = 0; k < 8; ++k) {
    const GS_REGION& b = t.boxes[k];
    EXPECT_TRUE(is_yellow(p.at_page(b.x_min + 0.008f, (b.y_min + b.y_max) / 2.0f))) << k;
    EXPECT_GT(p.inked(b), 10) << k;
  }
  // The variables' buttons are in the change column, the form's buttons in
  // the row above the headings.
  const GS_FORM_LAYOUT& l = gs_store().form_layout;
  EXPECT_GE(t.boxes[0].x_min, l.change.x_min - 1e-5f);
  EXPECT_GE(t.boxes[3].y_min, l.buttons.y_min - 1e-5f);
  // Each value is inked in its row of the value column; the new value 42
  // takes fewer pixels than the other values.
  const int bins = p.inked(gs_form_row(l, l.values, 1));
  const int factor = p.inked(gs_form_row(l, l.values, 3));
  EXPECT_GT(bins, 10);
  EXPECT_GT(factor, bins);
}

// A file name too long for its row at the row's height is drawn whole on
// one line in the window: the ink of its row is one band of rows, inside
// the row's box.
TEST_F(FormScreenshot, AFileNameValueIsOneLineInItsRow) {
  macro_state_reset_for_tests();
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  GS_FORM_ITEMS items(10);
  items.add_text(GS_FORM_INPUT_FILE, "DARK FILE", "DARK CURRENT IMAGE", "Enter file name", "dark_current.bin");
  items.add_logical("CORRECT", "SUBTRACT DARK CURRENT", "Subtract?", true);
  write_file("form_value.mac", "O.K.\n");
  std::string name = "form_value.mac";
  IO_OPEN_INMACRO(false, name, status);
  int32_t result = -7;
  {
    ConsoleCapture console;
    GS_FORM({"CORRECTIONS"}, {"Help"}, items, result, status);
  }
  io_state().INPUT_MACRO = false;
  ASSERT_EQ(status, STATUS_GOOD);
  GS_UPDATE(status);
  Picture p;
  ASSERT_TRUE(x11_read_colours(false, p.pixels, p.width, p.height));
  p.save_ppm("form_value.ppm");
  const GS_FORM_LAYOUT& l = gs_store().form_layout;
  const GS_REGION row = gs_form_row(l, l.values, 1);
  const int x1 = p.px(row.x_min) + 3;
  const int x2 = p.px(row.x_max) - 3;
  const uint32_t face = p.at(x1, p.py(row.y_max) + 3);
  // Bands of inked rows; an underscore's gap of a row or two below its
  // letters is no gap between lines.
  int bands = 0;
  int blank_rows = 1000;
  int inked_rows = 0;
  for (int y = p.py(row.y_max) + 3; y <= p.py(row.y_min) - 3; ++y) {
    bool inked = false;
    for (int x = x1; x <= x2; ++x) inked = inked || p.at(x, y) != face;
    if (inked && blank_rows > 2) ++bands;
    blank_rows = inked ? 0 : blank_rows + 1;
    inked_rows += inked ? 1 : 0;
  }
  EXPECT_EQ(bands, 1) << "the value is not one line";
  // Drawn in a font of at least the window's usual small size.
  EXPECT_GE(inked_rows, 9);
}

// A click (press and release) at a page position of the 500 by 707 window.
std::vector<WindowMessage> press(float x, float y) {
  WindowMessage m;
  m.kind = WindowMessage::Kind::button_down;
  m.button = 1;
  m.x = static_cast<int>(x * 707.0f + 0.5f);
  m.y = static_cast<int>((1.0f - y) * 707.0f + 0.5f);
  WindowMessage up = m;
  up.kind = WindowMessage::Kind::button_up;
  return {m, up};
}
void add(std::deque<WindowMessage>& messages, const std::vector<WindowMessage>& more) {
  messages.insert(messages.end(), more.begin(), more.end());
}
// A line typed over the value the box shows: the value is rubbed out first.
void type_line(std::deque<WindowMessage>& messages, const std::string& line) {
  std::string keys(12, '\b');
  for (char c : keys + line + "\r") {
    WindowMessage m;
    m.kind = WindowMessage::Kind::character;
    m.character = c;
    messages.push_back(m);
  }
}

// The script of the user's moves. A wait for a move the script does not
// have fails the test at once instead of waiting for good.
struct UserScript : ScriptedMessages {
  bool take(bool block, WindowMessage& message) override {
    if (block && messages.empty()) throw std::runtime_error("the window waits for a move the script does not have");
    return ScriptedMessages::take(block, message);
  }
};

// The script is the window's source of messages while it lives.
class ScriptInPlace {
 public:
  explicit ScriptInPlace(MessageSource& script) { x11_install_message_source(&script); }
  ~ScriptInPlace() { x11_install_message_source(nullptr); }
  ScriptInPlace(const ScriptInPlace&) = delete;
  ScriptInPlace& operator=(const ScriptInPlace&) = delete;
};

// A value refused in a form shows its error and the form's help in message
// boxes over the page; once they are closed and a good value is given, the
// window shows the form exactly as it does when the value is given at once.
TEST_F(FormScreenshot, AfterARefusedValueTheWindowShowsTheWholeForm) {
  macro_state_reset_for_tests();
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD) << "no window on the display";
  // Each answer typed, and the number of message boxes it brings that are
  // then closed with their O.K.
  using Answers = std::vector<std::pair<std::string, int>>;
  const auto run_form = [&](const Answers& answers, Picture& p) {
    GS_FORM_ITEMS items(10);
    items.add_integer("X-DIMENSION", "FIRST DIMENSION OF ARRAYS", "Enter number of pixels", true, 1, 100000, 512);
    items.add_integer("Y-DIMENSION", "SECOND DIMENSION OF ARRAYS", "Enter number of pixels", true, 1, 100000, 512);
    items.add_logical("MEMORY", "CREATE MEMORY ARRAYS", "Enter YES", true);
    // Where the boxes are: the form drawn once as it will be.
    std::vector<std::string> labels(items.labels.begin(), items.labels.begin() + items.num_items);
    for (const char* b : {"O.K.", "CANCEL", "?", "HELP", "INFO"}) labels.push_back(b);
    const std::vector<std::string> values(static_cast<std::size_t>(items.num_items), "1");
    GS_DRAW_FORM(std::max(1, gs_longest_text(items.num_items, labels)), 1, 1, {"DIMENSIONS OF PROGRAM ARRAYS"},
                 items.max_items, items.num_items, labels, items.types, values, items.descriptions, {}, {}, {}, {},
                 {}, {}, {}, {}, {}, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const GS_MENU_BOXES boxes = gs_store().menu_boxes;
    const auto centre = [&](int k) {
      const GS_REGION& b = boxes.boxes[static_cast<std::size_t>(k)];
      return press((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
    };
    int32_t result = -7;
    UserScript script;
    // The message box's "0.K." at the foot of the page, on the right.
    const std::vector<WindowMessage> message_ok = press(0.7071f - 0.007071f - 0.04f, 0.007071f + 0.0125f);
    add(script.messages, centre(0));
    for (const auto& [answer, boxes_shown] : answers) {
      type_line(script.messages, answer);
      for (int b = 0; b < boxes_shown; ++b) add(script.messages, message_ok);
    }
    // The form ends on the press of its O.K.; the release is not waited for.
    script.messages.push_back(centre(3).front());
    {
      const ScriptInPlace in_place(script);
      GS_FORM({"DIMENSIONS OF PROGRAM ARRAYS"}, {"Help on the sizes"}, items, result, status);
    }
    ASSERT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(result, GS_FORM_OK);
    EXPECT_EQ(items.int_values[0], 1024);
    EXPECT_TRUE(script.messages.empty());
    GS_UPDATE(status);
    ASSERT_TRUE(x11_read_colours(true, p.pixels, p.width, p.height));
  };
  Picture at_once;
  run_form({{"1024", 0}}, at_once);
  // A value out of range brings its error and the help; HELP brings the help.
  const std::vector<std::pair<std::string, Answers>> cases = {
      {"refusal", {{"0", 2}, {"1024", 0}}},
      {"help", {{"HELP", 1}, {"1024", 0}}},
  };
  for (const auto& [name, answers] : cases) {
    SCOPED_TRACE(name);
    Picture after;
    run_form(answers, after);
    after.save_ppm("form_after_" + name + ".ppm");
    ASSERT_EQ(after.width, 500);
    // The form's buttons are drawn: yellow faces with their labels. The
    // face is looked at in its lower part, below the bevel line of the
    // "O.K." button, which is flashed with the depth of the variables'
    // buttons.
    const GS_MENU_BOXES& t = gs_store().menu_boxes;
    ASSERT_EQ(t.count, 8);
    for (std::size_t k = 0; k < 8; ++k) {
      const GS_REGION& b = t.boxes[k];
      EXPECT_TRUE(is_yellow(after.at_page(b.x_min + 0.008f, b.y_min + 0.3f * (b.y_max - b.y_min)))) << k;
      EXPECT_GT(after.inked(b), 10) << k;
    }
    // Nothing of the boxes is left: the page is the form's, pixel for pixel.
    int differing = 0;
    for (std::size_t i = 0; i < at_once.pixels.size(); ++i) differing += at_once.pixels[i] != after.pixels[i];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace talvo::test::form_screenshot_test
