// Primitives and attributes through the workstation walk: argument checks,
// skipped repeats, and the status and position each window failure gives.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/primitives.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "pg_fixture.h"

namespace talvo::test::primitives_test {
namespace {

// Exercises the drawing routines and attribute setters against a fake X11 driver that records what
// reaches it. The fixture opens one active window and empties the call log, so each test starts
// from a known state. Tests then compare three things: the driver calls as text, the coordinates
// of drawn primitives, and the attributes held in the workstation table. Driver failures are
// staged by presetting a code under a driver's name. The status variable is shared by successive
// calls, so the tables that provoke errors reset it before each case.
class PrimitiveTest : public PgTest {
 protected:
  void SetUp() override {
    PgTest::SetUp();
    open_active_window();
    // Emptied last, after the window is open, because several tests expect the log to be
    // completely empty or to hold exactly their own calls.
    fake_x11().calls.clear();
  }
};

TEST_F(PrimitiveTest, PointCounts) {
  const float x[3] = {0.1f, 0.2f, 0.3f};
  const float y[3] = {0.1f, 0.5f, 0.3f};
  // Each routine is tried just below and at its smallest point count: 2 for a polyline, 1 for a
  // polymarker and 2 for a fill area.
  struct Case {
    void (*routine)(int32_t, const float*, const float*, int32_t&);
    int32_t n;
    int32_t status;
    const char* position;
  };
  const Case cases[] = {
      {PG_POLYLINE, 1, PG_BAD_ARGUMENT, "Subroutine PG_POLYLINE V0.3"},
      {PG_POLYLINE, 2, STATUS_GOOD, ""},
      {PG_POLYMARKER, 0, PG_BAD_ARGUMENT, "Subroutine PG_POLYMARKER V0.1"},
      {PG_POLYMARKER, 1, STATUS_GOOD, ""},
      {PG_FILLAREA, 1, PG_BAD_ARGUMENT, "Subroutine PG_FILLAREA V0.5"},
      {PG_FILLAREA, 2, STATUS_GOOD, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Clears the code and position left by the refused case before it; otherwise the good cases
    // could not expect an empty position.
    IO_STATUS_RESET(status);
    const auto before = fake_x11().calls.size();
    c.routine(c.n, x, y, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(trim_blanks(io_error_position()), c.position);
    // A refused count must stop before the driver, so the log grows by one call on success and by
    // none on failure.
    EXPECT_EQ(fake_x11().calls.size(), before + (c.status == STATUS_GOOD ? 1 : 0));
  }
  EXPECT_EQ(fake_x11().calls, (std::vector<std::string>{"PL 2", "PM 1", "FA 2"}));
}

// Every setter with a value the window driver refuses: the status and the
// error position the walk gives.
TEST_F(PrimitiveTest, WindowFailuresOfEachSetter) {
  // The driver name is the key under which the fake looks up the code to return, so it must match
  // the driver that the call beside it reaches.
  struct Case {
    const char* driver;
    void (*call)(int32_t&);
    int32_t status;
    const char* position;
  };
  // Each setter is given a value other than the one already stored, since a repeated value is
  // skipped and the staged failure would never be met. The expected position shows which layer
  // reports the error: the window driver's routine for some, the general routine for others.
  const Case cases[] = {
      {"LINECOLOUR", [](int32_t& s) { PG_LINECOLOUR(5, s); }, PG_BAD_VALUE, "Subroutine PG_X11_LINECOLOUR V0.4"},
      {"LINESTYLE", [](int32_t& s) { PG_LINESTYLE(2, s); }, PG_BAD_VALUE, "Subroutine PG_LINESTYLE V0.2"},
      {"LINEWIDTH", [](int32_t& s) { PG_LINEWIDTH(2.0f, s); }, PG_BAD_VALUE, "Subroutine PG_LINEWIDTH V0.2"},
      {"MARKERCOLOUR", [](int32_t& s) { PG_MARKERCOLOUR(5, s); }, PG_BAD_VALUE, "Subroutine PG_MARKERCOLOUR V0.2"},
      {"MARKERTYPE", [](int32_t& s) { PG_MARKERTYPE(4, s); }, PG_BAD_VALUE, "Subroutine PG_MARKERTYPE V0.1"},
      {"MARKERSCALE", [](int32_t& s) { PG_MARKERSCALE(2.0f, s); }, PG_BAD_VALUE, "Subroutine PG_MARKERSCALE V0.2"},
      {"MARKERWIDTH", [](int32_t& s) { PG_MARKERWIDTH(2.0f, s); }, PG_BAD_VALUE, "Subroutine PG_MARKERWIDTH V0.2"},
      {"FILLCOLOUR", [](int32_t& s) { PG_FILLCOLOUR(5, s); }, PG_BAD_VALUE, "Function PG_FILLCOLOUR V0.4"},
      {"TEXTCOLOUR", [](int32_t& s) { PG_TEXTCOLOUR(5, s); }, PG_BAD_VALUE, "Function PG_X11_TEXTCOLOUR V0.3"},
      {"TEXTFONT", [](int32_t& s) { PG_TEXTFONT(2, s); }, PG_BAD_VALUE, "Subroutine PG_X11_TEXTFONT V0.2"},
      {"TEXTHEIGHT", [](int32_t& s) { PG_TEXTHEIGHT(0.02f, s); }, PG_DRIVER_FAILED,
       "Subroutine PG_X11_TEXTHEIGHT V0.3"},
      {"TEXTANGLE", [](int32_t& s) { PG_TEXTANGLE(90.0f, s); }, PG_ANGLE_REFUSED,
       "Subroutine PG_X11_TEXTANGLE V0.3"},
      {"TEXTALIGNMENT", [](int32_t& s) { PG_TEXTALIGNMENT(2, 3, s); }, PG_DRIVER_FAILED,
       "Subroutine PG_X11_TEXTALIGNMENT V0.3"},
      {"PL", [](int32_t& s) {
         // One array serves as both x and y, giving the line from (0, 0) to (1, 1); only the
         // driver's refusal matters here, not the shape.
         const float v[2] = {0, 1};
         PG_POLYLINE(2, v, v, s);
       },
       PG_BAD_VALUE, "Function PG_X11_PL V0.3"},
      {"PM", [](int32_t& s) {
         const float v[1] = {0};
         PG_POLYMARKER(1, v, v, s);
       },
       PG_BAD_VALUE, "Subroutine PG_X11_PM V0.1"},
      {"FA", [](int32_t& s) {
         const float v[3] = {0, 1, 0};
         PG_FILLAREA(3, v, v, s);
       },
       PG_BAD_VALUE, "Function PG_FILLAREA V0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    IO_STATUS_RESET(status);
    // Removes the previous case's code so that exactly one driver refuses at a time.
    fake_x11().codes.clear();
    fake_x11().codes[c.driver] = 1;
    c.call(status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(trim_blanks(io_error_position()), c.position);
  }
}

TEST_F(PrimitiveTest, BadAttributeValues) {
  struct Case {
    void (*call)(int32_t&);
    int32_t status;
    const char* console;
  };
  // The values lie just outside the accepted ranges or well beyond them. Line colour -2 is refused
  // while -1 and 0 are accepted elsewhere in these tests, yet 0 is already refused as a marker
  // colour. A text height of zero or less has a status of its own.
  const Case cases[] = {
      {[](int32_t& s) { PG_LINECOLOUR(256, s); }, PG_BAD_ARGUMENT, ""},
      {[](int32_t& s) { PG_LINECOLOUR(-2, s); }, PG_BAD_ARGUMENT, ""},
      {[](int32_t& s) { PG_MARKERCOLOUR(0, s); }, PG_BAD_ARGUMENT, ""},
      {[](int32_t& s) { PG_LINESTYLE(-1, s); }, PG_BAD_ARGUMENT, ""},
      {[](int32_t& s) { PG_LINESTYLE(5, s); }, PG_BAD_ARGUMENT, ""},
      {[](int32_t& s) { PG_MARKERTYPE(6, s); }, PG_BAD_ARGUMENT, ""},
      {[](int32_t& s) { PG_FILLCOLOUR(300, s); }, PG_BAD_ARGUMENT, "Error: colour_index =        300\n"},
      {[](int32_t& s) { PG_TEXTCOLOUR(-4, s); }, PG_BAD_ARGUMENT, "colour_index =     -4\n"},
      {[](int32_t& s) { PG_TEXTFONT(3, s); }, PG_BAD_ARGUMENT, "font_index =      3\n"},
      {[](int32_t& s) { PG_TEXTHEIGHT(0.0f, s); }, PG_BAD_ATTRIBUTE, ""},
      {[](int32_t& s) { PG_TEXTHEIGHT(-1.0f, s); }, PG_BAD_ATTRIBUTE, ""},
  };
  // A copy, not a reference: it has to keep the old attributes for the comparison after the loop.
  const PG_WORKSTATION_TABLE before = pg_table();
  for (const Case& c : cases) {
    IO_STATUS_RESET(status);
    // Made anew for each case, so the text compared is that case's message alone; the empty
    // strings also check that those setters print nothing.
    ConsoleCapture out;
    c.call(status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out.text(), c.console);
  }
  // Checked once after the loop because the log is not cleared in between: a driver call from any
  // of the refused values would still be there.
  EXPECT_TRUE(fake_x11().calls.empty());
  EXPECT_EQ(pg_table().line_colour, before.line_colour);
  EXPECT_EQ(pg_table().text_font, before.text_font);
}

TEST_F(PrimitiveTest, RepeatedValuesCallNoDriver) {
  // These are the values the table holds once the window is open, so each setter finds nothing to
  // change and returns without calling the driver.
  PG_LINECOLOUR(1, status);
  PG_LINESTYLE(1, status);
  PG_MARKERTYPE(2, status);
  PG_FILLCOLOUR(2, status);
  PG_TEXTFONT(1, status);
  PG_TEXTALIGNMENT(0, 0, status);
  PG_TEXTANGLE(0.0f, status);
  EXPECT_TRUE(fake_x11().calls.empty());
  // A change in one of the two alignments is enough to call the driver, and both values are then
  // passed on.
  PG_TEXTALIGNMENT(0, 5, status);
  EXPECT_EQ(fake_x11().calls, std::vector<std::string>{"TEXTALIGNMENT 0 5"});
}

TEST_F(PrimitiveTest, TextHeightInPageUnitsWithItsFloor) {
  // Ten world units cover a tenth of the window and so 0.05 of the page: one world unit is 0.5 /
  // 100 = 0.005 page units.
  PG_DATAWINDOW(0.0f, 0.0f, 100.0f, 100.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 0.5f, 0.5f, status);
  fake_x11().calls.clear();
  // Converted, this height is 0.01 x 0.005 = 0.00005, below the floor, so 0.005 is stored. The
  // height of 10 below gives 10 x 0.005 = 0.05 and is kept as it is.
  PG_TEXTHEIGHT(0.01f, status);
  EXPECT_FLOAT_EQ(pg_table().text_height, 0.005f);
  PG_TEXTHEIGHT(10.0f, status);
  EXPECT_FLOAT_EQ(pg_table().text_height, 0.05f);
  EXPECT_EQ(fake_x11().calls, (std::vector<std::string>{"TEXTHEIGHT 0.005", "TEXTHEIGHT 0.05"}));
  // A later change of the transformation does not rescale the stored height.
  PG_VIEWPORT(0.0f, 0.0f, 0.25f, 0.25f, status);
  // Rescaling to the halved viewport would have given 10 x 0.0025 = 0.025.
  EXPECT_FLOAT_EQ(pg_table().text_height, 0.05f);
}

TEST_F(PrimitiveTest, TextAngleGoesToTheWindowInRadians) {
  PG_TEXTANGLE(90.0f, status);
  ASSERT_EQ(fake_x11().calls.size(), 1u);
  // 90 degrees is pi / 2, or 1.5708 as the log prints it, while the table goes on holding degrees.
  EXPECT_EQ(fake_x11().calls[0], "TEXTANGLE 1.5708");
  EXPECT_FLOAT_EQ(pg_table().text_angle, 90.0f);
}

TEST_F(PrimitiveTest, TextGoesToTheWindowAndWidthIsAsked) {
  PG_TEXT(0.1f, 0.2f, "Hello", status);
  EXPECT_EQ(fake_x11().calls, std::vector<std::string>{"TEXT Hello"});
  float width = 0.0f;
  // The expected widths come to 0.01 for each character, whatever its shape: ten characters give
  // 0.1.
  PG_INQ_TEXTWIDTH(10, "iiii..MMWW", width, status);
  EXPECT_FLOAT_EQ(width, 0.1f);
  // The count of 50 exceeds the three characters supplied, and only those three are measured: 3 x
  // 0.01 = 0.03.
  PG_INQ_TEXTWIDTH(50, "abc", width, status);
  EXPECT_FLOAT_EQ(width, 0.03f);
}

TEST_F(PrimitiveTest, InverseLineColourWithPostScriptActiveWarns) {
  // Takes the window out of the walk so that the PostScript workstation is the only active one.
  PG_DEACTIVATE_WK(1, status);
  open_postscript(2, PG_DEVICE_PS_COLOUR_PORTRAIT, "inverse.ps");
  PG_ACTIVATE_WK(2, status);
  ConsoleCapture out;
  PG_LINECOLOUR(0, status);
  PG_LINECOLOUR(-1, status);
  EXPECT_EQ(out.text(),
            "WARNING: The PostScript driver does not support inverse video\n"
            "WARNING: The PostScript driver does not support inverse video\n");
  // The warning is no refusal: the inverse colour is still stored and the status stays good.
  EXPECT_EQ(pg_table().line_colour, -1);
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(PrimitiveTest, InquiriesOnAClosedLibrary) {
  PG_CLOSE(status);
  // Values no inquiry has supplied, so that finding them unchanged afterwards proves the closed
  // library leaves its output arguments alone.
  int32_t font = 7;
  float width = 3.0f;
  ConsoleCapture out;
  PG_INQ_TEXTFONT(font, status);
  PG_INQ_TEXTWIDTH(3, "abc", width, status);
  EXPECT_EQ(out.text(),
            "ERROR: Plain Graphics system is not open (PG_INQ_TEXTFONT)\n"
            "ERROR: Plain Graphics system is not open (PG_INQ_TEXTWIDTH)\n");
  EXPECT_EQ(font, 7);
  EXPECT_EQ(width, 3.0f);
}

}  // namespace
}  // namespace talvo::test::primitives_test

namespace talvo::test::primitives_test {
namespace {

// With clipping on, a polyline with a point far off the page (here some
// 1E29 pages) reaches the window cut to the clipping rectangle, one piece
// for each stretch inside it; without clipping it reaches it whole.
TEST_F(PrimitiveTest, AClippedPolylineFarOffThePageIsCutToTheClippingRectangle) {
  PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
  PG_VIEWPORT(0.1f, 0.1f, 0.6f, 0.6f, status);
  PG_CLIPWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
  // In, far below, in again twice, and two windows above.
  const float x[5] = {1.0f, 3.0f, 5.0f, 7.0f, 9.0f};
  const float y[5] = {5.0f, -1.0e30f, 5.0f, 5.0f, 30.0f};
  for (const bool clip : {true, false}) {
    SCOPED_TRACE(clip ? "clipping on" : "clipping off");
    PG_CLIP(clip, status);
    fake_x11().primitives.clear();
    PG_POLYLINE(5, x, y, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive>& drawn = fake_x11().primitives;
    if (!clip) {
      ASSERT_EQ(drawn.size(), 1u);
      // The far point must arrive exactly as given, which is why this compares the floats without
      // a tolerance.
      EXPECT_EQ(drawn[0].y, std::vector<float>(y, y + 5));
      continue;
    }
    // From the first point down to the rectangle's foot, and from the foot
    // up through the fourth point and on to the top.
    ASSERT_EQ(drawn.size(), 2u);
    // The line falls so steeply that it meets y = 0 after moving 2 x 5 / 1E30 in x, which leaves x
    // at 1 in single precision.
    ASSERT_EQ(drawn[0].x.size(), 2u);
    EXPECT_EQ(drawn[0].x[0], 1.0f);
    EXPECT_EQ(drawn[0].y[0], 5.0f);
    EXPECT_NEAR(drawn[0].y[1], 0.0f, 1.0e-5f);
    EXPECT_NEAR(drawn[0].x[1], 1.0f, 1.0e-5f);
    // The second piece holds the entry at the foot, the two inside points unchanged, and the exit
    // at the top. Only the computed crossings need a tolerance.
    ASSERT_EQ(drawn[1].x.size(), 4u);
    EXPECT_NEAR(drawn[1].x[0], 5.0f, 1.0e-5f);
    EXPECT_NEAR(drawn[1].y[0], 0.0f, 1.0e-5f);
    EXPECT_EQ(drawn[1].y[1], 5.0f);
    EXPECT_EQ(drawn[1].y[2], 5.0f);
    EXPECT_NEAR(drawn[1].y[3], 10.0f, 1.0e-5f);
    // The last segment rises from 5 to 30 and leaves at 10, a fifth of the way along, so x is 7 +
    // 2 x 0.2 = 7.4.
    EXPECT_NEAR(drawn[1].x[3], 7.0f + 2.0f * 5.0f / 25.0f, 1.0e-5f);
  }
  PG_CLIP(false, status);
}

// The line is cut where any point lies 10 pages off or further, whichever
// point it is; nine pages off it reaches the window whole (the window
// clips it itself). A page is 20 world units here.
TEST_F(PrimitiveTest, AClippedPolylineIsCutWhereItsFarthestPointIsTenPagesOff) {
  PG_DATAWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
  PG_VIEWPORT(0.1f, 0.1f, 0.6f, 0.6f, status);
  PG_CLIPWINDOW(0.0f, 0.0f, 10.0f, 10.0f, status);
  PG_CLIP(true, status);
  struct Case {
    const char* what;
    std::vector<float> x;
    std::vector<float> y;
    bool cut;
  };
  // A world coordinate w lies at page position 0.1 + w / 20. So 250 is at 12.6 and -250 at -12.4,
  // both past the limit of ten, while 178 is at 9.0 and -178 at -8.8, both short of it.
  const Case cases[] = {
      {"last point 12 pages right", {1.0f, 3.0f, 5.0f, 7.0f, 250.0f}, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, true},
      {"first point 12 pages left", {-250.0f, 3.0f, 5.0f}, {5.0f, 5.0f, 5.0f}, true},
      {"middle point 12 pages up", {1.0f, 3.0f, 5.0f}, {5.0f, 250.0f, 5.0f}, true},
      {"last point 9 pages right", {1.0f, 3.0f, 5.0f, 7.0f, 178.0f}, {5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, false},
      {"first point 9 pages down", {1.0f, 3.0f, 5.0f}, {-178.0f, 5.0f, 5.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_x11().primitives.clear();
    PG_POLYLINE(static_cast<int32_t>(c.x.size()), c.x.data(), c.y.data(), status);
    ASSERT_EQ(status, STATUS_GOOD);
    const std::vector<FakePrimitive>& drawn = fake_x11().primitives;
    if (!c.cut) {
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].x, c.x);
      EXPECT_EQ(drawn[0].y, c.y);
      continue;
    }
    // Every point drawn lies on or inside the clipping rectangle.
    ASSERT_FALSE(drawn.empty());
    for (const FakePrimitive& p : drawn) {
      for (std::size_t k = 0; k < p.x.size(); ++k) {
        // The small margin allows for rounding where a crossing with the rectangle's edge is
        // computed.
        EXPECT_GE(p.x[k], -1.0e-5f);
        EXPECT_LE(p.x[k], 10.0f + 1.0e-5f);
        EXPECT_GE(p.y[k], -1.0e-5f);
        EXPECT_LE(p.y[k], 10.0f + 1.0e-5f);
      }
    }
  }
  PG_CLIP(false, status);
}

}  // namespace
}  // namespace talvo::test::primitives_test
