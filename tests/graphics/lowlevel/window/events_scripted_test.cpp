// The input wait driven by a scripted message source, with no window: event
// codes per mode, the typed line with its editing keys and history, and what
// is handed back to the caller.
#include <gtest/gtest.h>

#include <string>

#include "support/capture.h"
#include "graphics/lowlevel/window/cursor_tracking.h"
#include "graphics/lowlevel/window/events.h"
#include "graphics/lowlevel/window/message_source.h"
#include "graphics/lowlevel/window/window.h"
#include "window_fixture.h"

namespace talvo::test::events_scripted_test {
namespace {

using Kind = WindowMessage::Kind;
using Arrow = WindowMessage::Arrow;

WindowMessage button(Kind kind, int b, int x = 0, int y = 0) {
  WindowMessage m;
  m.kind = kind;
  m.button = b;
  m.x = x;
  m.y = y;
  return m;
}
WindowMessage character(int c) {
  WindowMessage m;
  m.kind = Kind::character;
  m.character = c;
  return m;
}
WindowMessage arrow(Arrow a) {
  WindowMessage m;
  m.kind = Kind::arrow;
  m.arrow = a;
  return m;
}
WindowMessage paint(int w, int h) {
  WindowMessage m;
  m.kind = Kind::paint;
  m.width = w;
  m.height = h;
  return m;
}

class ScriptedWait : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    x11_install_message_source(&script);
    // A free-format drawing area of 500 x 400 without a window.
    X11State& st = x11_state();
    st.client_width = 500;
    st.client_height = 400;
    st.page_scale = 500;
    text = std::string(20, '#');
  }
  void type(std::string_view s) {
    for (char c : s) script.messages.push_back(character(c));
  }
  // One wait with the given mode and no text box.
  int32_t wait(int32_t mode, bool start_with_text = false, int32_t start_length = 0) {
    int32_t event = -99, error = -1;
    PG_X11_EVENT(mode, 0, "", start_with_text ? 1 : 0, start_length, 0, 0, 0, 0, event, error, x,
                 y, text, 20, length);
    EXPECT_EQ(error, 0);
    return event;
  }

  ScriptedMessages script;
  std::string text;
  int32_t length = -1;
  float x = -1.0f, y = -1.0f;
};

TEST_F(ScriptedWait, ButtonEventsByMode) {
  struct Case {
    int32_t mode;
    Kind kind;
    int button;
    int32_t event;
  } cases[] = {
      {1, Kind::button_down, 1, 0},     {1, Kind::button_down, 3, 0},
      {101, Kind::button_down, 1, -5},  {101, Kind::button_down, 2, -4},
      {101, Kind::button_down, 3, -3},  {101, Kind::button_up, 1, -8},
      {101, Kind::button_up, 2, -7},    {101, Kind::button_up, 3, -6},
      {11, Kind::button_down, 2, 0},    {111, Kind::button_up, 3, -6},
  };
  for (const Case& c : cases) {
    script.messages = {button(c.kind, c.button, 250, 100)};
    x = y = -1.0f;
    EXPECT_EQ(wait(c.mode), c.event) << "mode " << c.mode << " button " << c.button;
    // Page position: x = cx / S, y = (H - cy) / S.
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.6f);
  }
}

TEST_F(ScriptedWait, ReleasesAreIgnoredBelowMode100) {
  script.messages = {button(Kind::button_down, 3, 10, 10), button(Kind::button_up, 3, 10, 10)};
  EXPECT_EQ(wait(1), 0);
  // The release left in the queue: ignored when polling below 100, and the
  // queue is then empty.
  EXPECT_EQ(wait(11), -1);
  script.messages = {button(Kind::button_up, 3, 10, 10)};
  EXPECT_EQ(wait(100), -6);
}

TEST_F(ScriptedWait, PollingAnEmptyQueueReturnsAtOnce) {
  EXPECT_EQ(wait(10), -1);
  EXPECT_EQ(text, std::string(20, '#'));
  EXPECT_FALSE(x11_state().crosshair_drawn);
}

TEST_F(ScriptedWait, PaintEndsTheWaitOnlyAboveMode0) {
  script.messages = {paint(500, 400), button(Kind::button_down, 1)};
  EXPECT_EQ(wait(0), 0);  // the paint did not end it; the press did
  script.messages = {paint(500, 400), button(Kind::button_down, 1)};
  EXPECT_EQ(wait(1), 1);
  EXPECT_EQ(script.messages.size(), 1u);
}

TEST_F(ScriptedWait, PaintOfAnotherSizeResizesFirst) {
  x11_state().window_format = X11_FORMAT_FREE;
  script.messages = {paint(640, 480)};
  EXPECT_EQ(wait(1), 1);
  int32_t w = 0, h = 0, code = -1;
  PG_X11_INQ_SIZE(w, h, code);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(x11_state().page_scale, 640);
}

TEST_F(ScriptedWait, TypedLineWithEditingKeysAndHistory) {
  type("ab");
  script.messages.push_back(arrow(Arrow::left));
  type("c\r");
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(text, "acb" + std::string(17, ' '));
  EXPECT_EQ(x11_state().editor.history_count(), 1);

  // Up then Return enters the same line again: not added a second time.
  script.messages = {arrow(Arrow::up), character('\r')};
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(text.substr(0, 3), "acb");
  EXPECT_EQ(x11_state().editor.history_count(), 1);

  // Up shows acb, Down empties the line, Up shows it again; line feed ends.
  script.messages = {arrow(Arrow::up), arrow(Arrow::down)};
  type("\n");
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(text, std::string(20, ' '));
  script.messages = {arrow(Arrow::up), arrow(Arrow::down), arrow(Arrow::up), character('\n')};
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(text.substr(0, 4), "acb ");
}

TEST_F(ScriptedWait, RefusedKeysBeepAndChangeNothing) {
  // Left and Backspace at the start, Right at the end, Up with no history,
  // Delete at the start.
  script.messages = {arrow(Arrow::left), character(8), arrow(Arrow::right), arrow(Arrow::up),
                     character(127), character('x'), character('\r')};
  int64_t before = x11_state().beeps;
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(x11_state().beeps - before, 5);
  EXPECT_EQ(text.substr(0, 2), "x ");
}

TEST_F(ScriptedWait, BackspaceAndDeleteRemoveBeforeTheCursor) {
  type("abcd");
  script.messages.push_back(arrow(Arrow::left));
  script.messages.push_back(character(8));
  script.messages.push_back(character(127));
  type("\r");
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(text.substr(0, 3), "ad ");
  EXPECT_EQ(length, 2);
}

TEST_F(ScriptedWait, TabHandsTheLineBackWithoutKeepingItInTheHistory) {
  // The caller completes what was typed so far.
  type("xyz\t");
  EXPECT_EQ(wait(1), 3);
  EXPECT_EQ(length, 3);
  EXPECT_EQ(text, "xyz" + std::string(17, ' '));
  EXPECT_EQ(x11_state().editor.history_count(), 0);
}

TEST_F(ScriptedWait, PressAfterTypingHandsTheLineBack) {
  type("ok");
  script.messages.push_back(button(Kind::button_down, 1));
  EXPECT_EQ(wait(1), 0);
  EXPECT_EQ(length, 2);
  EXPECT_EQ(text.substr(0, 3), "ok ");
  EXPECT_EQ(x11_state().editor.history_count(), 1);

  // Arrow keys alone do not count as typing: nothing is handed back.
  text = std::string(20, '#');
  script.messages = {arrow(Arrow::up), button(Kind::button_down, 1)};
  EXPECT_EQ(wait(1), 0);
  EXPECT_EQ(text, std::string(20, '#'));
}

TEST_F(ScriptedWait, StartTextAndCapacity) {
  text = "hello world" + std::string(9, ' ');
  script.messages = {character('!'), character('\r')};
  EXPECT_EQ(wait(1, true, 5), 2);
  EXPECT_EQ(text.substr(0, 7), "hello! ");

  // A start length beyond the text is cut to it; a line beyond the capacity
  // is cut to the capacity when handed back.
  text = std::string(20, 'a');
  script.messages = {character('b'), character('\r')};
  EXPECT_EQ(wait(1, true, 1000), 2);
  EXPECT_EQ(length, 20);
  EXPECT_EQ(text, std::string(20, 'a'));
  EXPECT_EQ(x11_state().editor.history_entry(1), std::string(20, 'a') + "b");
}

TEST_F(ScriptedWait, UnknownCharactersAreReported) {
  script.messages = {character(1), character(-23), character('q'), character('\r')};
  ConsoleCapture out;
  EXPECT_EQ(wait(1), 2);
  EXPECT_EQ(out.text(), "Unknown character value = 1\nUnknown character value = -23\n");
  EXPECT_EQ(text.substr(0, 2), "q ");
}

TEST_F(ScriptedWait, MotionDrawsFeedbackThatTheEndOfTheWaitRemoves) {
  PG_X11_SET_RUBBERBAND(2, 0.1f, 0.1f);
  WindowMessage move;
  move.kind = Kind::motion;
  move.x = 20;
  move.y = 30;
  script.messages = {move, button(Kind::button_down, 1)};
  EXPECT_EQ(wait(1), 0);
  EXPECT_EQ(x11_state().cursor_x, 20);
  EXPECT_FALSE(x11_state().crosshair_drawn);
  EXPECT_FALSE(x11_state().band_drawn);
}

TEST_F(ScriptedWait, BlockingWaitWithoutMessagesEndsWithNothingPending) {
  EXPECT_EQ(wait(1), -1);
}

}  // namespace
}  // namespace talvo::test::events_scripted_test
