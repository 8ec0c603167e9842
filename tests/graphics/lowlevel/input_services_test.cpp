// Input from the window workstation, updates, clearing and the window title.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "pg_fixture.h"

namespace talvo::test::input_services_test {
namespace {

// Every test here starts with window workstation 1 open and active. The world window 0 to 10 by 0
// to 5 lies on the viewport 0.1 to 0.6 by 0.2 to 0.7, so a click at page position (0.35, 0.45) is
// (0.35 - 0.1) / 0.5 * 10 = 5.0 across and (0.45 - 0.2) / 0.5 * 5 = 2.5 up.
class InputTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    open_active_window();
    PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 5.0f, status);
    PG_VIEWPORT(0.1f, 0.2f, 0.6f, 0.7f, status);
    // Drops the driver calls made while opening, so that a test can compare the whole list with
    // its own calls.
    fake_x11().calls.clear();
  }
};

TEST_F(InputTest, WaitForAClickHandlesAResizeOnTheWay) {
  // In mode 0 the resize must not end the wait: it is taken in, and the second event, the click,
  // is the one returned.
  fake_x11().events = {{1, 0, 0, "", 800, 600}, {0, 0.35f, 0.45f, ""}};
  int32_t event = 99;
  float x = 0.0f;
  float y = 0.0f;
  PG_INP_COORDINATE(1, 0, event, x, y, status);
  EXPECT_EQ(event, 0);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_FLOAT_EQ(y, 2.5f);
  EXPECT_EQ(fake_x11().event_calls, 2);
  // The extents are the new size divided by its longer side: 800 / 800 = 1.0 and 600 / 800 = 0.75.
  EXPECT_FLOAT_EQ(pg_table().slots[0].x_extent, 1.0f);
  EXPECT_FLOAT_EQ(pg_table().slots[0].y_extent, 0.75f);
}

TEST_F(InputTest, ModesOfCoordinateInput) {
  struct Case {
    int32_t mode;
    FakeEvent first;
    int32_t event;
    float x;
    // Number of events the driver was asked for. 1 means that the first event ended the call, 2
    // that it was passed over and the click behind it was read.
    int calls;
  };
  const Case cases[] = {
      {1, {1, 0.0f, 0.0f, ""}, 1, -7.0f, 1},             // a resize returns, x untouched
      {10, {-1, 0.0f, 0.0f, ""}, -1, -7.0f, 1},          // nothing pending
      {100, {-6, 0.35f, 0.45f, ""}, -6, 5.0f, 1},        // a release of the right button, in world units
      {100, {2, 0.0f, 0.0f, "typed"}, 2, -7.0f, 1},      // Return ends at once
      {0, {2, 0.0f, 0.0f, "typed"}, 0, 5.0f, 2},         // mode 0 goes on to the click
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The fake driver lives on through the loop, so its counter has to go back to zero for each
    // case.
    fake_x11().event_calls = 0;
    fake_x11().events = {c.first, {0, 0.35f, 0.45f, ""}};
    int32_t event = 99;
    // -7 is a marker: finding it afterwards proves that the event left the coordinate alone.
    float x = -7.0f;
    float y = -7.0f;
    PG_INP_COORDINATE(1, c.mode, event, x, y, status);
    EXPECT_EQ(event, c.event);
    EXPECT_FLOAT_EQ(x, c.x);
    EXPECT_EQ(fake_x11().event_calls, c.calls);
  }
}

TEST_F(InputTest, EventReturnsTheTypedLineInPageUnits) {
  fake_x11().events = {{2, 0, 0, "hello world"}};
  int32_t event = 99;
  int32_t event_id = 0;
  std::string text = "start";
  float x = -1.0f;
  float y = -1.0f;
  // The blanks at the end of the prompt must not reach the driver.
  PG_INP_EVENT(1, 0, 1, "Enter a value   ", 1, 0, 0, 1, 1, event, event_id, text, 80, x, y, status);
  EXPECT_EQ(event, 2);
  EXPECT_EQ(event_id, 1);
  EXPECT_EQ(text, "hello world");
  EXPECT_EQ(fake_x11().last_prompt, "Enter a value");
  // A prompt longer than the buffer is cut to 131 characters.
  fake_x11().events = {{0, 0.35f, 0.45f, ""}};
  PG_INP_EVENT(1, 0, 1, std::string(200, 'p'), 0, 0, 0, 1, 1, event, event_id, text, 80, x, y, status);
  EXPECT_EQ(fake_x11().last_prompt.size(), 131u);
  // The position comes back as the page value 0.35, where PG_INP_COORDINATE would turn the same
  // click into the world value 5.0.
  EXPECT_FLOAT_EQ(x, 0.35f);
}

// The close handler is a plain function without arguments, so its count has to be a global, which
// the test sets to zero before use.
int g_closes = 0;
void count_close() { ++g_closes; }

// A close of the window while the program waits runs the program's close
// handler, and the wait goes on: coordinate input to the click, a typed line
// with what was typed before the close.
TEST_F(InputTest, ACloseRunsTheHandlerAndTheWaitGoesOn) {
  g_closes = 0;
  pg_set_close_handler(count_close);
  const FakeEvent close{4, 0.0f, 0.0f, "ab"};
  fake_x11().events = {close, {0, 0.35f, 0.45f, ""}};
  int32_t event = 99;
  float x = 0.0f;
  float y = 0.0f;
  PG_INP_COORDINATE(1, 1, event, x, y, status);
  EXPECT_EQ(event, 0);
  EXPECT_FLOAT_EQ(x, 5.0f);
  EXPECT_EQ(g_closes, 1);

  // Two closes in a row bring the count from 1 to 3. Each carries "ab" as the text typed so far.
  fake_x11().events = {close, close, enter_line("abc")};
  std::string text(20, ' ');
  int32_t id = 0;
  PG_INP_EVENT(1, 1, 1, "NAME", 0, 0.0f, 0.0f, 1.0f, 1.0f, event, id, text, 20, x, y, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(event, 2);
  EXPECT_EQ(text.substr(0, 3), "abc");
  EXPECT_EQ(g_closes, 3);
  // The wait after a close is started again with the typed "ab" as its first text, so the user's
  // typing is not lost.
  EXPECT_EQ(fake_x11().last_start_with_text, 1);
  EXPECT_EQ(fake_x11().last_start_text, "ab");
  // The handler outlives the fixture's driver calls, so it is taken off here to keep count_close
  // out of later code.
  pg_set_close_handler(nullptr);
}

void wait_through_a_close(int32_t& status) {
  // EXPECT_EXIT matches its pattern against stderr only, so stdout is sent there too. This runs in
  // the child process and leaves the test's own stdout as it was.
  dup2(2, 1);
  fake_x11().events = {FakeEvent{4, 0.0f, 0.0f, ""}};
  int32_t event = 99;
  float x = 0.0f;
  float y = 0.0f;
  PG_INP_COORDINATE(1, 1, event, x, y, status);
}

TEST_F(InputTest, WithoutAHandlerACloseEndsTheProgram) {
  // The threadsafe style starts the test program again for the child, which runs this test from
  // its set-up on.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The program must leave through a normal exit with code 0, not through a crash or an abort.
  EXPECT_EXIT(wait_through_a_close(status), ::testing::ExitedWithCode(0),
              "The graphics window was closed: ending the program");
}

TEST_F(InputTest, ResizePoll) {
  bool resized = true;
  ConsoleCapture out;
  // Workstation 7 is not open. The poll answers false without a message, unlike PG_INP_COORDINATE,
  // which reports an unknown workstation.
  PG_INP_RESIZE(7, resized, status);
  EXPECT_FALSE(resized);
  fake_x11().events = {{1, 0, 0, ""}};
  PG_INP_RESIZE(1, resized, status);
  EXPECT_TRUE(resized);
  // One resize is reported once: the poll before has used up the event.
  PG_INP_RESIZE(1, resized, status);
  EXPECT_FALSE(resized);
  EXPECT_EQ(out.text(), "");
}

TEST_F(InputTest, PostScriptWorkstationCannotGiveInput) {
  open_postscript(2, PG_DEVICE_PS_COLOUR_PORTRAIT, "input.ps");
  int32_t event = 99;
  int32_t event_id = 0;
  float x = 0.0f;
  float y = 0.0f;
  std::string text;
  bool resized = true;
  ConsoleCapture out;
  PG_INP_COORDINATE(2, 0, event, x, y, status);
  PG_INP_EVENT(2, 0, 0, "", 0, 0, 0, 1, 1, event, event_id, text, 10, x, y, status);
  PG_INP_RESIZE(2, resized, status);
  PG_SET_RUBBERBAND(2, 1, 0.5f, 0.5f, status);
  PG_SET_UPDATE(2, status);
  PG_INP_COORDINATE(9, 0, event, x, y, status);
  // The lines follow the order of the six calls. PG_INP_RESIZE gives the same warning as
  // coordinate input, hence its second appearance.
  EXPECT_EQ(out.text(),
            "WARNING: Coordinate input is not possible from a Postscript device\n"
            "WARNING: Input is not possible from a Postscript device\n"
            "WARNING: Coordinate input is not possible from a Postscript device\n"
            "WARNING: Rubber-banding is not possible from a Postscript device\n"
            "WARNING: SET UPDATE is not possible on a Postscript device\n"
            "ERROR: Workstation ID is unknown (PG_INP_COORDINATE)\n");
  // Refused input leaves event and event_id as they were, but the resize flag is set to false. The
  // status stays good even after the unknown workstation 9.
  EXPECT_EQ(event, 99);
  EXPECT_EQ(event_id, 0);
  EXPECT_FALSE(resized);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(calls_of("RUBBERBAND").empty());
}

TEST_F(InputTest, RubberBandUpdateAndClear) {
  PG_SET_RUBBERBAND(1, 2, 0.25f, 0.5f, status);
  PG_SET_UPDATE(1, status);
  PG_UPDATE(1, 0, status);
  PG_CLEAR(status);
  EXPECT_EQ(fake_x11().calls,
            (std::vector<std::string>{"RUBBERBAND 2 0.25 0.5", "SET_UPDATE", "UPDATE", "CLEAR"}));
  // From here on the fake driver answers these two calls with code 1. A failed SET_UPDATE gives a
  // warning, while a failed CLEAR sets the status and the error position.
  fake_x11().codes["SET_UPDATE"] = 1;
  fake_x11().codes["CLEAR"] = 1;
  ConsoleCapture out;
  PG_SET_UPDATE(1, status);
  EXPECT_EQ(out.text(), "WARNING: SET UPDATE wasnot successful for X-11 workstation\n");
  PG_CLEAR(status);
  EXPECT_EQ(status, PG_DRIVER_FAILED);
  EXPECT_EQ(trim_blanks(io_error_position()), "Function PG_X11_CLEAR V0.1");
}

TEST_F(InputTest, WindowTitle) {
  PG_WINDOW_TITLE(std::string(200, 'T'), status);
  EXPECT_EQ(fake_x11().last_title, std::string(135, 'T'));
  PG_WINDOW_TITLE("   ", status);
  // The blank title is not passed on: the one call counted is that of the long title.
  EXPECT_EQ(calls_of("TITLE").size(), 1u);
  PG_WINDOW_TITLE("TALVO GRAPHICS WINDOW   ", status);
  EXPECT_EQ(fake_x11().last_title, "TALVO GRAPHICS WINDOW");
}

TEST_F(InputTest, UpdateEndsThePostScriptPageEvenWhenInactive) {
  open_postscript(2, PG_DEVICE_PS_COLOUR_PORTRAIT, "update.ps");
  // Workstation 2 was opened but not activated, and the update must reach it all the same.
  PG_UPDATE(2, 0, status);
  unit_close(PS_UNIT);
  const auto lines = read_lines("update.ps");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "showpage");
  // The next page is set up as the first, for the window of 500 x 707.
  EXPECT_EQ(lines.back(), "    0.099985    0.099985 scale");
}

}  // namespace
}  // namespace talvo::test::input_services_test
