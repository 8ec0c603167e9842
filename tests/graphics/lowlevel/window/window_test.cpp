// Opening, closing, re-creation after a resize, the title and the size
// inquiries of the graphics window, on the virtual display.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

#include "support/capture.h"
#include "support/file_text.h"
#include "dialogue/files/files.h"
#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/events.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::window_test {
namespace {

// Derives from DriverTest, not WindowTest, so no window is open when a test body starts and each
// test opens its own.
class WindowLife : public DriverTest {
 protected:
  // Starts at a value that is not success, so a call that fails to set it cannot pass a check for
  // 0.
  int32_t code = -1;
};

TEST_F(WindowLife, DrawingAreaIsExactlyTheSizeAsked) {
  PG_X11_OPEN(X11_FORMAT_PORTRAIT, 0, 0, 30, 40, 500, 707, code);
  ASSERT_EQ(code, 0);
  int32_t w = 0, h = 0, found = 0;
  PG_X11_INQ_SIZE(w, h, code);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 707);
  // The page scale is the longer side in pixels, here the height.
  EXPECT_EQ(x11_state().page_scale, 707);
  PG_X11_INQ_CLIENTSIZE(found, w, h);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 707);
  int32_t l = 0, t = 0, r = 0, b = 0;
  PG_X11_INQ_WINDOWRECT(found, l, t, r, b);
  EXPECT_EQ(found, 1);
  // The rectangle's corners are inclusive, hence the + 1.
  EXPECT_EQ(r - l + 1, 500);
  EXPECT_EQ(b - t + 1, 707);
  Picture p = read_picture(true);
  EXPECT_EQ(p.width, 500);
  EXPECT_EQ(p.height, 707);
  // A newly opened window is white over its whole area, columns 0 to 499 and rows 0 to 706.
  EXPECT_EQ(p.inked(0, 0, 499, 706), 0);
}

TEST_F(WindowLife, InquiriesFindNothingWithoutAWindow) {
  // The 7s are markers: an inquiry that finds no window must set found to 0 and leave the other
  // outputs as they were.
  int32_t found = -1, w = 7, h = 7, l = 7, t = 7, r = 7, b = 7;
  PG_X11_INQ_CLIENTSIZE(found, w, h);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(w, 7);
  PG_X11_OPEN(X11_FORMAT_FREE, 0, 0, 0, 0, 200, 100, code);
  ASSERT_EQ(code, 0);
  PG_X11_CLOSE();
  // Set back to -1 so that the 0 expected next can only come from this call, made after the window
  // was closed.
  found = -1;
  PG_X11_INQ_WINDOWRECT(found, l, t, r, b);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(l, 7);
  PG_X11_INQ_CLIENTSIZE(found, w, h);
  EXPECT_EQ(found, 0);
  // Opening again works and keeps the registration.
  PG_X11_OPEN(X11_FORMAT_FREE, 0, 0, 0, 0, 200, 100, code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(x11_state().class_registered);
}

TEST_F(WindowLife, NoDisplayFailsToOpenAndDrawingGoesOnHarmlessly) {
  // Copied into a string before unsetenv, because the pointer from getenv may not stay valid once
  // the environment changes.
  std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  unsetenv("DISPLAY");
  {
    // The callers' warnings are the message: nothing here on the console.
    ConsoleCapture out;
    PG_X11_OPEN(X11_FORMAT_PORTRAIT, 0, 0, 0, 0, 500, 707, code);
    EXPECT_EQ(out.text(), "");
  }
  EXPECT_EQ(code, 1);
  // With the log open, the display's detail is kept there.
  std::string log_name = "no_display.log";
  int open_code = 1;
  status = STATUS_GOOD;
  IO_OPEN_ASCIIFILE(false, "WRITE", LOG_UNIT, log_name, open_code, status);
  ASSERT_EQ(open_code, 0);
  io_state().LOG_OPEN = true;
  {
    ConsoleCapture out;
    PG_X11_OPEN(X11_FORMAT_PORTRAIT, 0, 0, 0, 0, 500, 707, code);
    EXPECT_EQ(out.text(), "");
  }
  // The log is closed before it is read back, so that its text is complete in the file.
  unit_close(LOG_UNIT);
  io_state().LOG_OPEN = false;
  EXPECT_EQ(read_file(log_name), "ERROR: No X display could be opened (DISPLAY = \"\")\n");
  // DISPLAY is put back only after both attempts to open, so that later tests can reach the
  // display again.
  setenv("DISPLAY", display.c_str(), 1);
  EXPECT_EQ(code, 1);
  float x[2] = {0.1f, 0.2f}, y[2] = {0.1f, 0.2f};
  // Without a window, drawing calls still report success, so a program can run on with no display.
  PG_X11_PL(2, x, y, code);
  EXPECT_EQ(code, 0);
  PG_X11_TEXT(0.1f, 0.1f, "text", status);
  EXPECT_EQ(status, STATUS_GOOD);
  int32_t found = -1, w = 0, h = 0;
  PG_X11_INQ_CLIENTSIZE(found, w, h);
  EXPECT_EQ(found, 0);
}

TEST_F(WindowLife, OpeningAnOpenWindowReplacesIt) {
  PG_X11_OPEN(X11_FORMAT_FREE, 0, 0, 0, 0, 200, 100, code);
  ASSERT_EQ(code, 0);
  // Keeps the first window's id, so that the server can be asked about it after the second open.
  Window first = x11_surface().window;
  PG_X11_OPEN(X11_FORMAT_FREE, 0, 0, 0, 0, 300, 150, code);
  ASSERT_EQ(code, 0);
  EXPECT_NE(x11_surface().window, first);
  // The first window is gone from the server.
  x11_state().last_system_error = 0;
  XWindowAttributes a{};
  XGetWindowAttributes(x11_surface().display, first, &a);
  // Xlib reports errors through a handler, apart from the call that caused them; the sync makes
  // sure the error for the old id has arrived before it is checked.
  XSync(x11_surface().display, False);
  EXPECT_EQ(x11_state().last_system_error, BadWindow);
}

TEST_F(WindowLife, TitleIsSetAndRefusedWithoutAWindow) {
  {
    ConsoleCapture out;
    PG_X11_TITLE(code, "No window");
    EXPECT_EQ(code, -1);
    EXPECT_EQ(out.text(), "ERROR: SetWindowText failed: Error code = 3\n");
  }
  PG_X11_OPEN(X11_FORMAT_FREE, 0, 0, 0, 0, 200, 100, code);
  char* name = nullptr;
  XFetchName(x11_surface().display, x11_surface().window, &name);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "Plain Graphics Window");
  XFree(name);
  // The explicit length of 19 keeps the null and the 7 characters after it; built from the literal
  // alone, the string would end after 11.
  std::string title("TALVO image\0ignored", 19);
  PG_X11_TITLE(code, title);
  EXPECT_EQ(code, 0);
  XFetchName(x11_surface().display, x11_surface().window, &name);
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name, "TALVO image");
  // XFetchName allocates the name it returns, so each fetch is paired with an XFree.
  XFree(name);
}

// Resizes the window as a user would and runs one wait for the repaint.
int32_t resize_and_wait(int w, int h) {
  X11Surface& s = x11_surface();
  XResizeWindow(s.display, s.window, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // Makes the server process the resize before the wait starts, rather than leaving the request in
  // Xlib's output buffer.
  XSync(s.display, False);
  int32_t event = -99, error = 0, length = 0;
  float x = 0, y = 0;
  std::string text;
  // Mode 1 lets a repaint end the wait, which gives event 1; the -99 set above shows up if no
  // event is stored.
  PG_X11_EVENT(1, 0, "", 0, 0, 0, 0, 0, 0, event, error, x, y, text, 0, length);
  return event;
}

TEST_F(WindowLife, ResizeKeepsThePageProportion) {
  struct Case {
    int32_t format, width, height, new_width, new_height, stored_width, stored_height;
    bool recreated;
  } cases[] = {
      {X11_FORMAT_PORTRAIT, 500, 707, 800, 800, 566, 800, true},
      {X11_FORMAT_LANDSCAPE, 707, 500, 1000, 600, 849, 600, true},
      {X11_FORMAT_FREE, 400, 300, 640, 480, 640, 480, false},
  };
  // Portrait and landscape pages are fitted into the new size: 800 x 800 keeps the height and cuts
  // the width to 566, about 800 x 500 / 707, while 1000 x 600 keeps the height and gives 849,
  // about 600 x 707 / 500. The free format takes 640 x 480 as it is, in the same window.
  for (const Case& c : cases) {
    PG_X11_OPEN(c.format, 0, 0, 0, 0, c.width, c.height, code);
    ASSERT_EQ(code, 0);
    Window before = x11_surface().window;
    EXPECT_EQ(resize_and_wait(c.new_width, c.new_height), 1);
    int32_t w = 0, h = 0, found = 0;
    PG_X11_INQ_SIZE(w, h, code);
    EXPECT_EQ(w, c.stored_width);
    EXPECT_EQ(h, c.stored_height);
    // The window itself must have the fitted size too, not just the stored numbers.
    PG_X11_INQ_CLIENTSIZE(found, w, h);
    EXPECT_EQ(w, c.stored_width);
    EXPECT_EQ(h, c.stored_height);
    EXPECT_EQ(x11_state().page_scale, std::max(c.stored_width, c.stored_height));
    // A window made again has a new id, so comparing ids tells re-creation from a plain change of
    // size.
    EXPECT_EQ(x11_surface().window != before, c.recreated) << c.format;
    PG_X11_CLOSE();
  }
}

// The layer above hands the driver only settings that change, so a window
// made again keeps those in force, on its new objects.
TEST_F(WindowLife, RecreatedWindowKeepsTheSettingsInForce) {
  PG_X11_OPEN(X11_FORMAT_PORTRAIT, 0, 0, 0, 0, 500, 707, code);
  // Red, green and blue for indices 0 to 3: white, black, white and blue.
  float colours[3 * 4] = {1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1};
  PG_X11_COLOURS(0, 0, 3, colours, 9, 255, code);
  PG_X11_LINECOLOUR(3, code);
  PG_X11_FILLCOLOUR(5, code);
  PG_X11_LINEWIDTH(2.0f, code);
  // A portrait window resized to a square is made again at 566 x 800, which is the path this test
  // needs.
  EXPECT_EQ(resize_and_wait(800, 800), 1);
  const X11State& st = x11_state();
  EXPECT_EQ(st.fill_colour, 5);
  // Red is in the low byte, so 0xFF0000 is pure blue; the brush for fill colour 5 and the pen for
  // line colour 3 both have it.
  EXPECT_EQ(st.selected_brush, 0xFF0000u);
  EXPECT_EQ(st.line_colour, 3);
  EXPECT_FLOAT_EQ(st.line_width_factor, 2.0f);
  // Line width follows the kept factor on the new page: trunc(800 x 2 / 1500 + 0.5).
  EXPECT_EQ(st.line_pixel_width, 1);
  EXPECT_EQ(st.selected_pen.colour, 0xFF0000u);
  // Unlike the pen and brush, the font is not expected to be ready: it stays marked for a new
  // choice.
  EXPECT_TRUE(st.font_choice_needed);
}

TEST_F(WindowLife, AProportionedResizeOnlyChangesTheScale) {
  PG_X11_OPEN(X11_FORMAT_FREE, 0, 0, 0, 0, 400, 300, code);
  PG_X11_TRANSFORM(0, 0, 1, 1, 0, 0, 1, 1, code);
  // One world unit spans the whole page scale, so the scale equals the longer side, 400 pixels.
  EXPECT_FLOAT_EQ(x11_state().scale_x, 400.0f);
  EXPECT_EQ(resize_and_wait(500, 350), 1);
  EXPECT_FLOAT_EQ(x11_state().scale_x, 500.0f);
  // The vertical scale follows the longer side as well, so it is 500 and not the new height of
  // 350.
  EXPECT_FLOAT_EQ(x11_state().scale_y, 500.0f);
  // The drawing area follows: a line in the new part shows in the window.
  float x[2] = {0.0f, 1.0f}, y[2] = {0.65f, 0.65f};
  PG_X11_PL(2, x, y, code);
  Picture p = read_picture(true);
  EXPECT_EQ(p.width, 500);
  EXPECT_EQ(p.height, 350);
  // At scale 500 the line lies 0.65 x 500 = 325 pixels up, in row 25 from the top. Both that
  // height and column 450 are beyond the old 400 x 300 area, so the pixel is black only if the
  // drawing surface has grown.
  EXPECT_EQ(p.at(450, 350 - 325), BLACK);
}

}  // namespace
}  // namespace talvo::test::window_test
