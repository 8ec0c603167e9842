// The library and its workstation table: opening, closing, activation, and
// the walk that hands each call to the active workstations in slot order.
#include <gtest/gtest.h>

#include "dialogue/platform.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "pg_fixture.h"

namespace talvo::test::workstations_test {
namespace {

using WorkstationTest = PgTest;

TEST_F(WorkstationTest, OpenFlagFollowsOpenAndClose) {
  // The flag is first forced to closed, so the result does not depend on how the fixture left it.
  PG_SET_CLOSED(status);
  EXPECT_FALSE(PG_INQ_OPEN(status));
  PG_OPEN(0, status);
  EXPECT_TRUE(PG_INQ_OPEN(status));
  PG_CLOSE(status);
  EXPECT_FALSE(PG_INQ_OPEN(status));
  EXPECT_EQ(status, STATUS_GOOD);
}

// The refusal is reported through the status and the error position, and the library stays closed.
TEST_F(WorkstationTest, OpenWithNonZeroArgumentIsRefused) {
  PG_OPEN(1, status);
  EXPECT_EQ(status, PG_BAD_ARGUMENT);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_OPEN V0.10");
  EXPECT_EQ(pg_table().open, 0);
}

TEST_F(WorkstationTest, ClosingAClosedLibraryWarns) {
  ConsoleCapture out;
  // The fixture has not opened the library at this point. The second close is a warning on the
  // console only and leaves the status good.
  PG_CLOSE(status);
  EXPECT_EQ(out.text(), "WARNING: Plain Graphics system is already closed ! (PG_CLOSE)\n");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(WorkstationTest, OpenSetsTheDefaultsOfTheTable) {
  open_library();
  const PG_WORKSTATION_TABLE& t = pg_table();
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(t.window_width, 500);
  EXPECT_EQ(t.window_height, 707);
  EXPECT_FLOAT_EQ(t.data_window.x_max, 0.7071f);
  EXPECT_FLOAT_EQ(t.viewport.x_max, 0.7071f);
  EXPECT_FLOAT_EQ(t.clip_window.y_max, 1.0f);
  EXPECT_EQ(t.resolution, 600);
  EXPECT_EQ(t.lower_colours, 108);
  EXPECT_EQ(t.upper_colours, 256);
  EXPECT_EQ(t.line_colour, 1);
  EXPECT_EQ(t.marker_type, 2);
  EXPECT_EQ(t.fill_colour, 2);
  EXPECT_EQ(t.text_colour, 2);
  EXPECT_FLOAT_EQ(t.raster_x_scale, 707.0f);
}

// In both ranges the image colours begin 8 above the first device colour: 41 + 8 = 49 and 0 + 8 =
// 8. The upper end is the same for both.
TEST_F(WorkstationTest, ColourRangesDependOnTheOperatingSystem) {
  open_library();
  EXPECT_EQ(pg_table().device_first, 41);
  EXPECT_EQ(pg_table().device_last, 250);
  EXPECT_EQ(pg_table().image_first, 49);
  EXPECT_EQ(pg_table().image_last, 250);
  set_system_code_for_tests(OS_CODE_WINDOWS);
  // Opening again, with the library already open, is what works out the ranges for the new system
  // code.
  PG_OPEN(0, status);
  EXPECT_EQ(pg_table().device_first, 0);
  EXPECT_EQ(pg_table().device_last, 255);
  EXPECT_EQ(pg_table().image_first, 8);
  EXPECT_EQ(pg_table().image_last, 255);
}

TEST_F(WorkstationTest, PortraitWindowTakesTheDriversColourRanges) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const PG_WORKSTATION_TABLE& t = pg_table();
  EXPECT_EQ(fake_x11().last_format, 1);
  EXPECT_EQ(t.window_width, 500);
  EXPECT_EQ(t.window_height, 707);
  // The extent comes from the window's pixels, 500 / 707 = 0.70721, and not from the 0.7071 of the
  // library's defaults. The tolerance of 1e-5 is narrow enough to tell the two apart.
  EXPECT_NEAR(t.slots[0].x_extent, 0.70721f, 1e-5f);
  EXPECT_FLOAT_EQ(t.slots[0].y_extent, 1.0f);
  EXPECT_EQ(t.slots[0].state, PG_WS_OPEN);
  // Opening the window replaces the range that PG_OPEN had set, 41 to 250, by the one of the
  // driver. The image range again starts 8 higher, at 9.
  EXPECT_EQ(t.device_first, 1);
  EXPECT_EQ(t.image_first, 9);
  // The driver is loaded with the device range and told the transformation.
  EXPECT_EQ(calls_of("COLOURS"), std::vector<std::string>{"COLOURS 1 255 9 255"});
  EXPECT_EQ(calls_of("TRANSFORM").size(), 1u);
  // The fixed colours moved to the driver's first index.
  EXPECT_FLOAT_EQ(t.colours[3].red, 1.0f);
  EXPECT_FLOAT_EQ(t.colours[3].green, 0.0f);
}

TEST_F(WorkstationTest, LandscapeWindowHasLandscapeExtent) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_LANDSCAPE, status);
  EXPECT_EQ(fake_x11().last_format, 2);
  // The sides of the portrait window are exchanged. The longer side has extent 1, so the height
  // becomes 500 / 707 = 0.70721.
  EXPECT_EQ(fake_x11().last_width, 707);
  EXPECT_FLOAT_EQ(pg_table().slots[0].x_extent, 1.0f);
  EXPECT_NEAR(pg_table().slots[0].y_extent, 0.70721f, 1e-5f);
}

TEST_F(WorkstationTest, PlacedWindowKeepsTheStoredRectangle) {
  open_library();
  // The rectangle has to be stored before the open, which reads it for a placed window. With 800
  // by 600 pixels the longer side has extent 1 and the height 600 / 800 = 0.75.
  PG_SET_WINDOW(10, 20, 800, 600, status);
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PLACED, status);
  EXPECT_EQ(fake_x11().last_format, 0);
  EXPECT_EQ(fake_x11().last_width, 800);
  EXPECT_FLOAT_EQ(pg_table().slots[0].y_extent, 0.75f);
}

TEST_F(WorkstationTest, FailedWindowLeavesTheTableUnchanged) {
  open_library();
  // The fake driver looks up its return code by routine name, so only its OPEN fails.
  fake_x11().codes["OPEN"] = 1;
  ConsoleCapture out;
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  EXPECT_EQ(out.text(), "WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)\n");
  EXPECT_EQ(status, PG_WINDOW_NOT_OPENED);
  // The position names the driver layer's routine, where the status was set, while the warning on
  // the console comes from PG_OPEN_WK.
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_X11_OPEN V0.8");
  EXPECT_EQ(pg_table().count, 0);
  EXPECT_EQ(pg_table().window_count, 0);
}

// Only the zero id sets a status, and it does so without a console message. A closed library and
// an unknown device type warn and leave the status good. No case may take a slot.
TEST_F(WorkstationTest, OpenRequestsThatAreRefused) {
  struct Case {
    int32_t id;
    int32_t type;
    bool library_open;
    const char* message;
    int32_t status;
  };
  const Case cases[] = {
      {0, 21, true, "", PG_BAD_ARGUMENT},
      {1, 21, false, "WARNING: Plain Graphics system is not open (PG_OPEN_WK)\n", STATUS_GOOD},
      {1, 13, true, "WARNING: Unknown graphics device type (PG_OPEN_WK)\n", STATUS_GOOD},
      {1, 20, true, "WARNING: Unknown graphics device type (PG_OPEN_WK)\n", STATUS_GOOD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case needs a fresh start: the first one leaves the library open and a bad status
    // behind, while the second expects a closed library and a good status.
    pg_table_reset_for_tests();
    IO_STATUS_RESET(status);
    if (c.library_open) open_library();
    ConsoleCapture out;
    PG_OPEN_WK(c.id, PS_UNIT, c.type, status);
    EXPECT_EQ(out.text(), c.message);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(pg_table().count, 0);
  }
}

TEST_F(WorkstationTest, SameIdTwiceWarns) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  ConsoleCapture out;
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  EXPECT_EQ(out.text(), "WARNING: Workstation already open (PG_OPEN_WK)\n");
  // The repeated id is turned away before it takes a second slot.
  EXPECT_EQ(pg_table().count, 1);
}

// Both ids take a slot of their own, but the driver opens just one window. window_count holds how
// many slots use it, and the driver's CLOSE is called when the last of them goes: 2, then 1, then
// 0.
TEST_F(WorkstationTest, SecondWindowSharesTheFirst) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  ConsoleCapture out;
  PG_OPEN_WK(3, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  EXPECT_EQ(out.text(), "WARNING: Maximum number of X-11 workstations are already open (PG_OPEN_WK)\n");
  EXPECT_EQ(calls_of("OPEN").size(), 1u);
  EXPECT_EQ(pg_table().count, 2);
  EXPECT_EQ(pg_table().window_count, 2);
  // Closing one of the two keeps the shared window.
  PG_CLOSE_WK(1, status);
  EXPECT_TRUE(calls_of("CLOSE").empty());
  PG_CLOSE_WK(3, status);
  EXPECT_EQ(calls_of("CLOSE").size(), 1u);
}

TEST_F(WorkstationTest, TenWorkstationsFillTheTable) {
  open_library();
  for (int32_t id = 1; id <= 10; ++id) {
    // From the second id on, each open warns that the window is already in use. The capture keeps
    // those expected warnings out of the test output.
    ConsoleCapture quiet;
    PG_OPEN_WK(id, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  }
  ASSERT_EQ(pg_table().count, 10);
  ConsoleCapture out;
  PG_OPEN_WK(11, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  EXPECT_EQ(out.text(), "WARNING: Maximum number of workstations are already open (PG_OPEN_WK)\n");
  // Unlike the warnings for a repeated id or a shared window, a full table is tested here for a
  // status as well as a message.
  EXPECT_EQ(status, PG_NO_FREE_SLOT);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_OPEN_WK V0.8");
}

// A slot's index is not its identity. Closing slot 0 moves id 2 down from slot 1 together with its
// state and driver class, so code that keeps an index across a close would reach the wrong
// workstation.
TEST_F(WorkstationTest, ClosingTheFirstSlotMovesTheSecondDown) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  open_postscript(2, PG_DEVICE_PS_COLOUR_PORTRAIT, "close.ps");
  PG_ACTIVATE_WK(2, status);
  PG_CLOSE_WK(1, status);
  // This is a reference to the live table and not a copy, so it also shows the workstation opened
  // at the end.
  const PG_WORKSTATION_TABLE& t = pg_table();
  EXPECT_EQ(t.count, 1);
  EXPECT_EQ(t.slots[0].id, 2);
  EXPECT_EQ(t.slots[0].state, PG_WS_ACTIVE);
  EXPECT_EQ(t.slots[0].driver_class, PG_CLASS_POSTSCRIPT);
  EXPECT_NEAR(t.slots[0].x_extent, 0.70721f, 1e-5f);
  EXPECT_EQ(t.slots[1].state, PG_WS_FREE);
  EXPECT_EQ(t.window_count, 0);
  EXPECT_EQ(calls_of("CLOSE").size(), 1u);
  // Id 1 comes back behind id 2, in the first free slot, and does not regain its old place.
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  EXPECT_EQ(t.slots[1].id, 1);
}

// The steps form one sequence on a single workstation, and each relies on the state left by the
// one before: the first needs it open but not yet active. An unknown id prints an error, yet
// leaves the status good and slot 0 as it was.
TEST_F(WorkstationTest, ActivationMessages) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  struct Step {
    void (*routine)(int32_t, int32_t&);
    int32_t id;
    const char* message;
    int32_t state;
  };
  const Step steps[] = {
      {PG_DEACTIVATE_WK, 1, "WARNING: Workstation is not active (PG_DEACTIVATE_WK)\n", PG_WS_OPEN},
      {PG_ACTIVATE_WK, 1, "", PG_WS_ACTIVE},
      {PG_ACTIVATE_WK, 1, "WARNING: Workstation is already active (PG_ACTIVATE_WK)\n", PG_WS_ACTIVE},
      {PG_DEACTIVATE_WK, 1, "", PG_WS_OPEN},
      {PG_ACTIVATE_WK, 5, "ERROR: Workstation ID is unknown (PG_ACTIVATE_WK)\n", PG_WS_OPEN},
      {PG_DEACTIVATE_WK, 5, "ERROR: Workstation ID is unknown (PG_DEACTIVATE_WK)\n", PG_WS_OPEN},
      {PG_CLOSE_WK, 5, "ERROR: Workstation ID is unknown (PG_CLOSE_WK)\n", PG_WS_OPEN},
  };
  for (const Step& s : steps) {
    ConsoleCapture out;
    s.routine(s.id, status);
    EXPECT_EQ(out.text(), s.message);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(pg_table().slots[0].state, s.state);
  }
  for (auto routine : {PG_ACTIVATE_WK, PG_DEACTIVATE_WK, PG_CLOSE_WK}) {
    // Without the reset, the code left by the previous routine would satisfy the check even if the
    // next one set nothing.
    IO_STATUS_RESET(status);
    routine(0, status);
    EXPECT_EQ(status, PG_BAD_ARGUMENT);
  }
}

// The walk follows slot order, so the window in slot 0 fails before the PostScript workstation in
// slot 1 is reached. The order of the two opens is therefore part of the test.
TEST_F(WorkstationTest, WindowFailureInTheWalkSetsTheStatusOnceAndPostScriptOnlyRecords) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  open_postscript(2, PG_DEVICE_PS_COLOUR_PORTRAIT, "walk.ps");
  PG_ACTIVATE_WK(1, status);
  PG_ACTIVATE_WK(2, status);
  fake_x11().calls.clear();  // the open handed the window its attributes
  // The failure is set only now, because opening the window also sends it attributes and should
  // succeed.
  fake_x11().codes["LINEWIDTH"] = 1;
  PG_LINEWIDTH(2.0f, status);
  EXPECT_EQ(status, PG_BAD_VALUE);
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_LINEWIDTH V0.2");
  EXPECT_EQ(calls_of("LINEWIDTH").size(), 1u);
  // The unit is closed first so that the file holds everything written before it is read.
  unit_close(PS_UNIT);
  // The PostScript driver met the bad status: its width line was not written.
  const auto lines = read_lines("walk.ps");
  EXPECT_EQ(find_line(lines, "10 pw"), -1);
}

TEST_F(WorkstationTest, ANewWindowStartsWithTheAttributesTheLibraryHolds) {
  open_library();
  // No workstation exists yet, so the colour is stored in the library alone. The fill colour and
  // marker type checked below are the defaults set by PG_OPEN.
  PG_TEXTCOLOUR(7, status);
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The library would not send an unchanged colour again: the window must
  // already have it.
  EXPECT_EQ(calls_of("TEXTCOLOUR"), std::vector<std::string>{"TEXTCOLOUR 7"});
  EXPECT_EQ(calls_of("FILLCOLOUR"), std::vector<std::string>{"FILLCOLOUR 2"});
  EXPECT_EQ(calls_of("MARKERTYPE"), std::vector<std::string>{"MARKERTYPE 2"});
}

TEST_F(WorkstationTest, OnlyActiveWorkstationsGetAttributes) {
  open_library();
  PG_OPEN_WK(1, 0, PG_DEVICE_WINDOW_PORTRAIT, status);
  fake_x11().calls.clear();  // the open handed the window its attributes
  PG_LINESTYLE(2, status);
  EXPECT_TRUE(calls_of("LINESTYLE").empty());
  PG_ACTIVATE_WK(1, status);
  // The style differs from the 2 set before, so this call is a real change. The single entry
  // expected also shows that activation by itself did not send the stored style 2.
  PG_LINESTYLE(3, status);
  EXPECT_EQ(calls_of("LINESTYLE"), std::vector<std::string>{"LINESTYLE 3"});
}

// In a run without a window, drawing on it is a quiet no-op: a closed
// library and the window's missing workstation are not reported; with a
// window they are.
TEST_F(PgTest, WithoutAWindowClosedLibraryAndMissingWorkstationAreQuiet) {
  // The guard switches the flag off when each pass ends, so a windowless run does not carry over
  // into the next pass or a later test.
  struct Windowless {
    explicit Windowless(bool on) { pg_set_windowless(on); }
    ~Windowless() { pg_set_windowless(false); }
  };
  for (const bool windowless : {false, true}) {
    const Windowless run(windowless);
    ConsoleCapture console;
    // This call must come before open_library, since it is the closed library that it provokes.
    // The rubber band then meets an open library that has no workstation 1.
    PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
    open_library();
    PG_SET_RUBBERBAND(1, 1, 0.5f, 0.5f, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(console.text(), windowless ? ""
                                         : "ERROR: Plain Graphics system is not open (PG_DATAWINDOW)\n"
                                           "ERROR: Workstation ID is unknown (PG_SET_RUBBERBAND)\n");
    // The next pass again needs a closed library for its first call.
    PG_CLOSE(status);
  }
}

}  // namespace
}  // namespace talvo::test::workstations_test
