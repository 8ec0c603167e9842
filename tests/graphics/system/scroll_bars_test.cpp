// Scroll bars through the recording window driver: the geometry of the
// buttons and their symbols, the lookup of a click and the wait.
#include <string>
#include <vector>

#include "graphics/lowlevel/transformations.h"
#include "graphics/system/widgets/scroll_bars.h"
#include "gs_drawing_fixture.h"

namespace talvo::test::scroll_bars_test {
namespace {

// Defines a scroll bar with GS_SCROLLBAR, then checks the button table it leaves in gs_store(),
// the fill areas recorded by the fake driver, and the codes that GS_CAL_SCROLLBAR and
// GS_INP_SCROLLBAR return. Neither of those two calls is given a region: they work from the bar
// defined last, so a bar has to be defined before a click can be looked up or waited for. Clicks
// and repaints for the wait are queued in fake_x11().events beforehand.
class ScrollBars : public GsDrawingTest {
 protected:
  void SetUp() override {
    GsDrawingTest::SetUp();
    // The tests compare recorded coordinates directly with page positions, so the transformation
    // is set after the base set-up and before any bar is drawn.
    PG_UNITYTRANSFORM(true, status);
  }
};

TEST_F(ScrollBars, VerticalBarButtonsAndGaps) {
  GS_SCROLLBAR(GS_REGION{0.5f, 0.2f, 0.53f, 0.8f}, true, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const GS_SCROLL_BAR_TABLE& t = gs_store().scroll_bar;
  EXPECT_EQ(t.count, 6);
  // g = 0.004, L = 0.100667: button 1 runs 0.2 to 0.296667.
  EXPECT_NEAR(t.buttons[0].y_min, 0.2f, 1e-6f);
  // L is the pitch from one button to the next, (0.6 + 0.004) / 6. A button fills L - g = 0.096667
  // of it, so button 2 starts at 0.2 + 0.100667, and six pitches less the last gap end on 0.8.
  EXPECT_NEAR(t.buttons[0].y_max, 0.296667f, 1e-5f);
  EXPECT_NEAR(t.buttons[5].y_max, 0.8f, 1e-5f);
  EXPECT_NEAR(t.buttons[1].y_min, 0.300667f, 1e-5f);

  // Button 3's symbol: one triangle pointing down, s = 0.011, about the
  // centre of the raised face.
  const float cx = (0.5f + 0.53f - 0.004f) / 2.0f;
  // The face stops 0.004 short of the button's right and upper edges, hence the subtraction:
  // button 3 runs 0.401333 to 0.498, which puts cy at 0.447667.
  const float cy = (t.buttons[2].y_min + t.buttons[2].y_max - 0.004f) / 2.0f;
  bool found = false;
  for (const FakePrimitive& p : primitives_of("FA")) {
    // The tip is the first recorded vertex, so three points and that vertex pick out this
    // triangle; the flag makes the test fail if no fill area matches.
    if (p.x.size() == 3 && std::abs(p.y[0] - (cy - 0.011f)) < 1e-5f && std::abs(p.x[0] - cx) < 1e-5f) {
      found = true;
      EXPECT_NEAR(p.x[1], cx - 0.011f, 1e-5f);
      EXPECT_NEAR(p.y[1], cy + 0.011f, 1e-5f);
      EXPECT_EQ(p.attributes.fill_colour, 105);
    }
  }
  EXPECT_TRUE(found);

  struct Case {
    float x, y;
    bool in_region;
    int32_t code;
  };
  // y = 0.2985 falls in the gap between 0.296667 and 0.300667: inside the bar, yet on no button,
  // so the code is 0. The corner (0.53, 0.8) shows that the outer edges count as inside.
  for (const Case& c : {Case{0.51f, 0.25f, true, 1}, Case{0.51f, 0.2985f, true, 0}, Case{0.53f, 0.8f, true, 6},
                        Case{0.51f, 0.55f, true, 4}, Case{0.6f, 0.5f, false, 0}}) {
    bool in_region = false;
    int32_t code = -1;
    GS_CAL_SCROLLBAR(c.x, c.y, in_region, code, status);
    EXPECT_EQ(in_region, c.in_region) << c.y;
    EXPECT_EQ(code, c.code) << c.y;
  }
}

TEST_F(ScrollBars, HorizontalBarTurnsTheSymbols) {
  GS_SCROLLBAR(GS_REGION{0.1f, 0.1f, 0.7f, 0.13f}, false, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const GS_SCROLL_BAR_TABLE& t = gs_store().scroll_bar;
  EXPECT_NEAR(t.buttons[0].x_max, 0.196667f, 1e-5f);
  // Button 1: a triangle pointing left, moved right by s / 2, and its end
  // bar at its left.
  const float s = 0.011f;
  // With button 1 from 0.1 to 0.196667 the face centre is 0.146333 and cx is 0.151833; the
  // triangle's tip is then at 0.140833 and the bar's left edge at 0.129833.
  const float cx = (t.buttons[0].x_min + t.buttons[0].x_max - 0.004f) / 2.0f + s / 2.0f;
  const auto fills = primitives_of("FA");
  bool triangle = false;
  bool bar = false;
  for (const FakePrimitive& p : fills) {
    if (p.attributes.fill_colour != 105) continue;
    if (p.x.size() == 3 && std::abs(p.x[0] - (cx - s)) < 1e-5f) triangle = true;
    if (p.x.size() == 4 && std::abs(p.x[0] - (cx - 2.0f * s)) < 1e-5f) bar = true;
  }
  EXPECT_TRUE(triangle);
  EXPECT_TRUE(bar);
}

TEST_F(ScrollBars, BadRegionKeepsTheTable) {
  GS_SCROLLBAR(GS_REGION{0.5f, 0.2f, 0.53f, 0.8f}, true, status);
  ConsoleCapture quiet;
  // Equal x limits give 140013, and equal y limits in the later call give 140014.
  GS_SCROLLBAR(GS_REGION{0.5f, 0.2f, 0.5f, 0.8f}, true, status);
  EXPECT_EQ(status, 140013);
  // Cleared so that the second code cannot be confused with the first.
  status = STATUS_GOOD;
  GS_SCROLLBAR(GS_REGION{0.5f, 0.8f, 0.6f, 0.8f}, false, status);
  EXPECT_EQ(status, 140014);
  // The refused regions ended at x = 0.5 and 0.6, so 0.53 can only come from the first, valid
  // call.
  EXPECT_NEAR(gs_store().scroll_bar.region.x_max, 0.53f, 1e-6f);
}

TEST_F(ScrollBars, WaitingForAClick) {
  GS_SCROLLBAR(GS_REGION{0.5f, 0.2f, 0.53f, 0.8f}, true, status);
  struct Case {
    const char* what;
    int32_t mode;
    std::vector<FakeEvent> events;
    int32_t type, code;
  };
  // Type 3 is a button press with its code, 2 a repaint and 0 a click elsewhere. In the second
  // case mode 0 must use up two events before the press on button 6 ends the wait.
  const std::vector<Case> cases = {
      {"a button", 0, {press_at(0.51f, 0.55f)}, 3, 4},
      {"mode 0 waits through clicks and repaints", 0,
       {press_at(0.1f, 0.1f), resize_to(500, 707), press_at(0.51f, 0.75f)}, 3, 6},
      {"mode 2 returns a click elsewhere", 2, {press_at(0.1f, 0.15f)}, 0, 0},
      {"mode 2 returns a repaint", 2, {resize_to(500, 707)}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().events.assign(c.events.begin(), c.events.end());
    int32_t type = 99;
    int32_t code = 99;
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_SCROLLBAR(c.mode, type, code, x, y, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(code, c.code);
    // Only the click elsewhere has its position checked, against the press at (0.1, 0.15).
    if (c.type == 0) {
      EXPECT_NEAR(x, 0.1f, 1e-6f);
      EXPECT_NEAR(y, 0.15f, 1e-6f);
    }
  }
  ConsoleCapture quiet;
  int32_t type = 99;
  int32_t code = 99;
  float x = 0.0f;
  float y = 0.0f;
  // The cases have used up the queue, so this wait finds no event and must end with an error
  // instead of a result.
  GS_INP_SCROLLBAR(0, type, code, x, y, status);
  EXPECT_EQ(status, 139999);
}

}  // namespace
}  // namespace talvo::test::scroll_bars_test
