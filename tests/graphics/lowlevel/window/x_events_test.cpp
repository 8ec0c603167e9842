// The input wait on the virtual display: events sent to the window through
// the X server, cursor feedback that restores every pixel, the spy-glass,
// and the ends of the program by the close button or a lost connection.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/lowlevel/window/attributes.h"
#include "graphics/lowlevel/window/cursor_tracking.h"
#include "graphics/lowlevel/window/events.h"
#include "graphics/lowlevel/window/images.h"
#include "graphics/lowlevel/window/message_source.h"
#include "graphics/lowlevel/window/primitives.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::x_events_test {
namespace {

constexpr int H = 300;

void send(XEvent& event, long mask) {
  X11Surface& s = x11_surface();
  event.xany.window = s.window;
  event.xany.display = s.display;
  XSendEvent(s.display, s.window, False, mask, &event);
  XSync(s.display, False);
}

void send_button(bool press, unsigned button, int x, int y) {
  XEvent e{};
  e.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.button = button;
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.same_screen = True;
  send(e, press ? ButtonPressMask : ButtonReleaseMask);
}

void send_motion(int x, int y) {
  XEvent e{};
  e.type = MotionNotify;
  e.xmotion.x = x;
  e.xmotion.y = y;
  e.xmotion.same_screen = True;
  send(e, PointerMotionMask);
}

void send_key(KeySym keysym, unsigned state = 0) {
  XEvent e{};
  e.type = KeyPress;
  e.xkey.keycode = XKeysymToKeycode(x11_surface().display, keysym);
  e.xkey.state = state;
  e.xkey.same_screen = True;
  e.xkey.root = RootWindow(x11_surface().display, x11_surface().screen);
  send(e, KeyPressMask);
}

void send_expose() {
  XEvent e{};
  e.type = Expose;
  e.xexpose.width = 10;
  e.xexpose.height = 10;
  send(e, ExposureMask);
}

void send_close() {
  XEvent e{};
  e.type = ClientMessage;
  e.xclient.message_type = x11_surface().wm_protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(x11_surface().wm_delete);
  send(e, NoEventMask);
}

class XEvents : public WindowTest {
 protected:
  int32_t wait(int32_t mode, int32_t text_box = 0, std::string_view prompt = "") {
    int32_t event = -99, error = -1;
    PG_X11_EVENT(mode, text_box, prompt, 0, 0, 20, 20, 380, 80, event, error, x, y, text, 20,
                 length);
    EXPECT_EQ(error, 0);
    return event;
  }
  // A picture with lines, a filled area and text for the feedback to cross.
  void draw_picture() {
    float fx[4] = {50, 350, 350, 50}, fy[4] = {50, 50, 250, 250};
    PG_X11_FILLCOLOUR(3, code);
    PG_X11_FA(4, fx, fy, code);
    for (int i = 0; i < 10; ++i) {
      float lx[2] = {0, 399}, ly[2] = {static_cast<float>(10 + 30 * i), static_cast<float>(20 * i)};
      PG_X11_PL(2, lx, ly, code);
    }
    PG_X11_TEXTHEIGHT(0.06f, code);
    PG_X11_TEXT(60, 150, "Picture", status);
  }
  std::string text = std::string(20, '#');
  int32_t length = -1;
  float x = -1, y = -1;
};

TEST_F(XEvents, ButtonsPerModeAndPosition) {
  struct Case {
    bool press;
    unsigned button;
    int32_t mode, event;
  } cases[] = {{true, 1, 100, -5}, {true, 2, 100, -4}, {true, 3, 100, -3}, {false, 1, 100, -8},
               {false, 2, 100, -7}, {false, 3, 100, -6}, {true, 3, 1, 0}, {true, 2, 110, -4}};
  for (const Case& c : cases) {
    send_button(c.press, c.button, 100, 60);
    EXPECT_EQ(wait(c.mode), c.event) << c.button << " " << c.press;
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.6f);  // (300 - 60) / 400
  }
  // A press and its release with mode 1: the release is ignored by the next
  // wait below 100 and reported by one at 100.
  send_button(true, 3, 10, 10);
  send_button(false, 3, 10, 10);
  EXPECT_EQ(wait(1), 0);
  EXPECT_EQ(wait(11), -1);
  send_button(false, 3, 10, 10);
  EXPECT_EQ(wait(100), -6);
  EXPECT_EQ(wait(10), -1);
}

TEST_F(XEvents, ExposeEndsTheWaitAboveMode0) {
  send_expose();
  send_button(true, 1, 5, 5);
  EXPECT_EQ(wait(0), 0);
  send_expose();
  EXPECT_EQ(wait(1), 1);
}

TEST_F(XEvents, TypedLineWithEditingKeys) {
  for (KeySym k : {XK_a, XK_b, XK_Left, XK_c}) send_key(k);
  send_key(XK_A, ShiftMask);
  send_key(XK_Shift_L);  // a modifier alone types nothing
  send_key(XK_Return);
  EXPECT_EQ(wait(1, 1, "Enter a name"), 2);
  EXPECT_EQ(length, 4);
  EXPECT_EQ(text, "acAb" + std::string(16, ' '));
  // Up brings it back; BackSpace and Delete remove before the cursor; Tab.
  for (KeySym k : {XK_Up, XK_BackSpace, XK_Left, XK_Delete, XK_KP_Enter}) send_key(k);
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(text.substr(0, 3), "aA ");
  send_key(XK_z);
  send_key(XK_Tab);
  text = std::string(20, '#');
  EXPECT_EQ(wait(1), 3);
  EXPECT_EQ(text, "z" + std::string(19, ' '));
}

TEST_F(XEvents, TextBoxShowsPromptLineAndCursor) {
  PG_X11_FILLCOLOUR(2, code);
  send_key(XK_x);
  send_key(XK_Return);
  EXPECT_EQ(wait(1, 1, "Enter"), 2);
  Picture p = read_picture();
  // The box outline and text stay inside the box corners (20, 20)-(380, 80).
  int x1, y1, x2, y2;
  ASSERT_TRUE(p.ink_box(x1, y1, x2, y2));
  EXPECT_EQ(x1, 20);
  EXPECT_EQ(x2, 380);
  EXPECT_EQ(y1, H - 80);
  EXPECT_EQ(y2, H - 20);
  // Ink of the prompt in the upper part and of the line in the lower part.
  EXPECT_GT(p.inked(25, H - 75, 375, H - 55), 50);
  EXPECT_GT(p.inked(25, H - 52, 60, H - 27), 10);

  // A prompt longer than the buffer of 131 characters is cut to it.
  auto long_prompt = [&](std::size_t n) {
    DriverTest::TearDown();
    DriverTest::SetUp();
    open_window(X11_FORMAT_FREE, 400, 300);
    PG_X11_TEXTHEIGHT(0.0f, code);  // the smallest font: the prompt ends inside the window
    send_key(XK_Return);
    EXPECT_EQ(wait(1, 1, std::string(n, 'i') + "W"), 2);
    return read_picture();
  };
  EXPECT_EQ(long_prompt(300), long_prompt(131));
  EXPECT_NE(long_prompt(300), long_prompt(130));
}

// A message source that hands on the X messages and looks at the picture
// just before a button press is handed on, while the feedback is drawn.
class Watching : public MessageSource {
 public:
  explicit Watching(MessageSource& x) : x_(x) {}
  bool take(bool block, WindowMessage& m) override {
    bool ok = x_.take(block, m);
    if (ok && m.kind == WindowMessage::Kind::button_down) during = read_picture();
    return ok;
  }
  Picture during;

 private:
  MessageSource& x_;
};

TEST_F(XEvents, CrosshairAndBandsRestoreEveryPixel) {
  draw_picture();
  Picture before = read_picture();
  Watching watch(x11_message_source());
  x11_install_message_source(&watch);
  for (int type : {0, 1, 2}) {
    // Anchor at pixel (100, 200).
    PG_X11_SET_RUBBERBAND(type, 100, static_cast<float>(H - 200));
    for (int i = 0; i < 6; ++i) send_motion(30 + 40 * i, 250 - 20 * i);
    send_motion(90, 250);   // back over a drawn position
    send_motion(150, 180);
    send_button(true, 1, 150, 180);
    EXPECT_EQ(wait(1), 0);
    EXPECT_EQ(read_picture(), before) << "band type " << type;
    EXPECT_EQ(read_picture(true), before) << "band type " << type;
    // While waiting: crosshair at (150, 180), inverted pixels on its lines.
    const Picture& d = watch.during;
    EXPECT_EQ(d.at(150, 10), before.at(150, 10) ^ 0xFFFFFFu);
    EXPECT_EQ(d.at(10, 180), before.at(10, 180) ^ 0xFFFFFFu);
    EXPECT_EQ(d.at(390, 180), before.at(390, 180) ^ 0xFFFFFFu);
    if (type == 2) {
      // Row 200 from column 100 to 150 and column 100 from row 180 to 200.
      EXPECT_EQ(d.at(125, 200), before.at(125, 200) ^ 0xFFFFFFu);
      EXPECT_EQ(d.at(100, 190), before.at(100, 190) ^ 0xFFFFFFu);
      EXPECT_EQ(d.at(125, 190), before.at(125, 190));
      EXPECT_EQ(d.at(160, 200), before.at(160, 200));
    }
    if (type == 1) {
      EXPECT_EQ(d.at(125, 190), before.at(125, 190) ^ 0xFFFFFFu);
    }
  }
}

TEST_F(XEvents, SpyglassShowsTheBlockAndItsReadout) {
  std::vector<float> data(40 * 30);
  for (int r = 0; r < 30; ++r)
    for (int c = 0; c < 40; ++c) data[static_cast<std::size_t>(r * 40 + c)] = static_cast<float>(c + 100 * r);
  std::vector<float> table = distinct_colour_table();
  PG_X11_COLOURS(0, 0, 255, table.data(), 9, 255, code);
  // The image fills page x 0.25..0.65, y 0.1..0.4; the glass is the world
  // (pixel) block 280..384 x 180..284.
  PG_X11_RMCA(false, 100, 40, 260, 160, 40, 30, 1, 1, 40, 30, data.data(), nullptr, 0.0f, 3000.0f,
              5, code);
  float page[4] = {0.25f, 0.1f, 0.65f, 0.4f}, glass[4] = {280, 180, 384, 284};
  PG_X11_SPYGLASS(1, 40, 30, 1, 1, 40, 30, data.data(), page, glass, 21, 21, code);
  EXPECT_EQ(code, 0);
  PG_X11_FILLCOLOUR(4, code);

  // The element under (180, 200): page (0.45, 0.25), column 21, row 16.
  SpyglassView view;
  ASSERT_TRUE(x11_spyglass_view(x11_state().spyglass, 180, 200, view));
  EXPECT_EQ(view.readout, "X=   21, Y=   16, I=1520");

  Picture empty = read_picture();
  PG_X11_TRACK(180, 200);
  Picture glass_only = read_picture();
  EXPECT_GT(glass_only.inked(0, 0, 30, 10), 20);  // the read-out
  PG_X11_RMCA(false, 100, 40, 260, 160, 40, 30, 1, 1, 40, 30, data.data(), nullptr, 0.0f, 3000.0f,
              5, code);
  // The wait draws the same glass and read-out for the same last position
  // (the moves before it keep the block whole), and the crosshair and the
  // centre marks leave nothing behind.
  EXPECT_NE(empty, glass_only);
  for (int i = 0; i < 5; ++i) send_motion(160 + 5 * i, 190 + 5 * i);
  send_motion(180, 200);
  send_button(true, 1, 180, 200);
  EXPECT_EQ(wait(1), 0);
  EXPECT_EQ(read_picture(), glass_only);

  // At the left edge the block is cut: columns 1..11 fill the right part of
  // the glass, the rest of the glass is in the fill colour (green).
  PG_X11_TRACK(101, 200);
  Picture cut = read_picture();
  EXPECT_EQ(cut.at(282, H - 230), rgb(0, 255, 0));
  EXPECT_NE(cut.at(380, H - 230), rgb(0, 255, 0));
}

TEST_F(XEvents, SpyglassRefusesARegionOutsideItsArray) {
  std::vector<float> data(12, 1.0f);
  float page[4] = {0, 0, 1, 1}, glass[4] = {0, 0, 10, 10};
  PG_X11_SPYGLASS(1, 4, 3, 1, 1, 5, 3, data.data(), page, glass, 21, 21, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(x11_state().spyglass.on, 0);
  PG_X11_SPYGLASS(1, 4, 3, 0, 1, 4, 3, data.data(), page, glass, 21, 21, code);
  EXPECT_EQ(code, 1);
  PG_X11_SPYGLASS(1, 4, 3, 1, 1, 4, 3, data.data(), page, glass, 21, 21, code);
  EXPECT_EQ(code, 0);
  // Closing the window switches the spy-glass off: its array may go.
  PG_X11_CLOSE();
  EXPECT_EQ(x11_state().spyglass.on, 0);
  EXPECT_EQ(x11_state().spyglass.data, nullptr);
}

void end_at_once(int exit_code) { _exit(exit_code); }

// The close button ends the wait with its own event and hands back the line
// typed so far; the window stays, for the program to decide.
TEST_F(XEvents, CloseButtonEndsTheWaitWithTheLineTyped) {
  for (KeySym k : {XK_a, XK_b}) send_key(k);
  send_close();
  EXPECT_EQ(wait(1, 1, "Enter a name"), PG_EVENT_CLOSE);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(text, "ab" + std::string(18, ' '));
  EXPECT_TRUE(x11_has_window());
  send_close();
  EXPECT_EQ(wait(0), PG_EVENT_CLOSE);
}

TEST_F(XEvents, LostConnectionEndsTheProgramCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        dup2(2, 1);
        x11_set_end_hook(end_at_once);
        Display* other = XOpenDisplay(nullptr);
        XKillClient(other, x11_surface().window);
        XSync(other, False);
        wait(1);
      },
      ::testing::ExitedWithCode(1), "Lost the connection to the X display: ending the program");
}

}  // namespace
}  // namespace talvo::test::x_events_test
