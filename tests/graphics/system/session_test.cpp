// The graphics session: the window opened and closed through the graphics
// system, the layout that follows its shape, and the failure without a
// display.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/console/messages.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "gs_fixture.h"

// Opens and closes the graphics window and checks that its format, page regions and colour bar
// follow from the window's shape. Small readers turn each region inquiry into a Region, which
// expect_region compares within one tolerance; they ask at the moment of the call, so the window
// must still have the size under test. The two tests at the end work as a pair: one starts this
// same program again without a display, using a filtered copy of environ, and the other runs
// inside that child.
extern char** environ;

namespace talvo::test::session_test {
namespace {

using GraphicsSession = GsTest;

// The field order is that of the inquiry calls and of the braced expected values in the tests;
// changing it would silently swap limits.
struct Region {
  float x_min, y_min, x_max, y_max;
};

// Window shapes come from whole pixels, and one pixel in 500 is 0.002 of the page, which the
// tolerance allows for.
void expect_region(const Region& got, const Region& want, const char* what) {
  EXPECT_NEAR(got.x_min, want.x_min, 2e-3f) << what;
  EXPECT_NEAR(got.y_min, want.y_min, 2e-3f) << what;
  EXPECT_NEAR(got.x_max, want.x_max, 2e-3f) << what;
  EXPECT_NEAR(got.y_max, want.y_max, 2e-3f) << what;
}

// This reader and the ones below use a status of their own, so an inquiry leaves the fixture's
// status alone; the region starts as zeros.
Region menu_region() {
  Region r{};
  int32_t s = STATUS_GOOD;
  GS_INQ_MENUREGION(r.x_min, r.y_min, r.x_max, r.y_max, s);
  return r;
}
Region gpp() {
  Region r{};
  int32_t s = STATUS_GOOD;
  GS_INQ_GPP(r.x_min, r.y_min, r.x_max, r.y_max, s);
  return r;
}
Region dgpp() {
  Region r{};
  int32_t s = STATUS_GOOD;
  GS_INQ_DGPP(r.x_min, r.y_min, r.x_max, r.y_max, s);
  return r;
}
Region gui_region() {
  Region r{};
  int32_t s = STATUS_GOOD;
  GS_INQ_GUIREGION(r.x_min, r.y_min, r.x_max, r.y_max, s);
  return r;
}
Region message_region() {
  Region r{};
  int32_t s = STATUS_GOOD;
  GS_INQ_MESSAGE(r.x_min, r.y_min, r.x_max, r.y_max, s);
  return r;
}

TEST_F(GraphicsSession, PortraitWindowOpensWithItsLayoutAndCloses) {
  int32_t format = -1;
  float x = 0.0f;
  float y = 0.0f;
  // Before any window is open the format is already answered, with the fixed portrait shape 0.7071
  // by 1.
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, 0);
  EXPECT_FLOAT_EQ(x, 0.7071f);
  EXPECT_FLOAT_EQ(y, 1.0f);

  // With false as the first argument the position and size are passed as zeros; the window is then
  // expected to come up with the shape 500 by 707.
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_TRUE(PG_INQ_OPEN(status));
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, 0);
  // The longer side is scaled to 1 and the shorter one is the pixel ratio, here about 0.7072.
  EXPECT_NEAR(x, 500.0f / 707.0f, 2e-3f);
  EXPECT_FLOAT_EQ(y, 1.0f);

  expect_region(menu_region(), {0.0f, 0.0f, x, 0.15f}, "menu");
  expect_region(message_region(), {0.0f, 0.0f, x, y}, "message");
  expect_region(gui_region(), {0.0f, 0.0f, x, 0.15f}, "gui");
  expect_region(gpp(), {0.08f, 0.3928933f, x - 0.08f, 0.92f}, "gpp");
  expect_region(dgpp(), {0.08f, 0.3928933f, x - 0.08f, 0.92f}, "dgpp");

  GS_LUT_STYLE lut;
  GS_INQLUTSTYLE(lut, status);
  int32_t first = 0;
  int32_t last = 0;
  PG_INQ_IMAGERANGE(first, last, status);
  EXPECT_TRUE(lut.bar);
  EXPECT_EQ(lut.orientation, 0);
  // The colour bar lies 0.1 below the graph region: 0.3928933 - 0.1 = 0.2928933 is its upper edge,
  // and it is 0.025 high.
  expect_region({lut.x_min, lut.y_min, lut.x_max, lut.y_max}, {0.1f, 0.2678933f, x - 0.1f, 0.2928933f}, "lut");
  EXPECT_EQ(lut.table, 2);
  // Both ends of the image range are usable entries, hence the + 1.
  EXPECT_EQ(lut.levels, last - first + 1);

  // The colour codes drawn with the nearest entries of the window's table;
  // the last three fixed whatever the table holds.
  const auto& indices = gs_store().colour_indices;
  // Codes count from 1 and the arrays from 0, so code 12 is element 11, and elements 12 to 14
  // below belong to codes 13 to 15. The nearest entry is looked up again here because it depends
  // on the table of the open window.
  for (int code = 1; code <= 12; ++code) {
    const GS_RGB& c = gs_store().colours[code - 1];
    int32_t best = 0;
    PG_BESTCOLOUR(c.red, c.green, c.blue, best, status);
    EXPECT_EQ(indices[code - 1], best) << gs_colour_name(code);
  }
  EXPECT_EQ(indices[12], 0);
  EXPECT_EQ(indices[13], 1);
  EXPECT_EQ(indices[14], -1);
  EXPECT_GT(gs_store().reference_text_width, 0.0f);
  EXPECT_LT(gs_store().reference_text_width, 0.5f);

  GS_UPDATE(status);
  GS_CLOSE_GRAPHICS(status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_FALSE(PG_INQ_OPEN(status));
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  // Closing brings back the fixed shape; the measured 0.7072 would be outside this comparison.
  EXPECT_FLOAT_EQ(x, 0.7071f);
  // Closed graphics: an update does nothing and writes nothing.
  ConsoleCapture out;
  GS_UPDATE(status);
  GS_CLOSE_GRAPHICS(status);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(GraphicsSession, LandscapeOptionOpensLandscapeWindowWithOpenWindowRegions) {
  // The option has to be in place before the window is opened, as the shape is decided there.
  set_program_arguments(std::vector<std::string>{"talvo", "-land"});
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD);
  int32_t format = -1;
  float x = 0.0f;
  float y = 0.0f;
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, 1);
  EXPECT_FLOAT_EQ(x, 1.0f);
  EXPECT_NEAR(y, 500.0f / 707.0f, 2e-3f);
  // The region defaults of the open window replace the landscape layout;
  // the key region of the layout stays.
  expect_region(menu_region(), {0.8f, 0.0f, 1.0f, y}, "menu");
  expect_region(gui_region(), {0.0f, 0.0f, x, 0.1f}, "gui");
  expect_region(message_region(), {0.0f, 0.0f, x, y}, "message");
  // The right edge at 0.75 keeps the graph clear of the menu, which starts at 0.8; the top is y -
  // 0.1, about 0.607.
  expect_region(gpp(), {0.05f, 0.05f, 0.75f, y - 0.1f}, "gpp");
  // Both flags start as the opposite of what is expected, so the inquiry must really set them.
  bool draw = true;
  bool frame = false;
  Region key{};
  GS_INQ_KEY(draw, key.x_min, key.y_min, key.x_max, key.y_max, frame, status);
  expect_region(key, {0.7071f, 0.1f, 0.9f, 0.6071f}, "key");
  EXPECT_FALSE(draw);
  EXPECT_TRUE(frame);
  GS_LUT_STYLE lut;
  GS_INQLUTSTYLE(lut, status);
  EXPECT_EQ(lut.orientation, 1);
  expect_region({lut.x_min, lut.y_min, lut.x_max, lut.y_max}, {0.9f, 0.1f, 0.95f, y - 0.1f}, "lut");
}

TEST_F(GraphicsSession, SavedWindowGivesFreeFormatEitherWay) {
  struct Case {
    int32_t width, height;
  };
  for (const Case& c : {Case{800, 600}, Case{600, 800}}) {
    // True makes the call use the given position and size. Both windows have the ratio 600 / 800 =
    // 0.75, on a different axis each time, and format 4 is reported either way.
    GS_OPEN_GRAPHICS(true, 10, 20, c.width, c.height, status);
    ASSERT_EQ(status, STATUS_GOOD) << c.width << "x" << c.height;
    int32_t format = -1;
    float x = 0.0f;
    float y = 0.0f;
    GS_INQ_WINDOWFORMAT(format, x, y, status);
    EXPECT_EQ(format, 4);
    if (c.width > c.height) {
      EXPECT_FLOAT_EQ(x, 1.0f);
      EXPECT_NEAR(y, 0.75f, 2e-3f);
      expect_region(menu_region(), {0.8f, 0.0f, 1.0f, y}, "menu");
    } else {
      EXPECT_NEAR(x, 0.75f, 2e-3f);
      EXPECT_FLOAT_EQ(y, 1.0f);
      expect_region(menu_region(), {0.0f, 0.0f, x, 0.15f}, "menu");
    }
    // Closed inside the loop so that the second size gets a newly opened window.
    GS_CLOSE_GRAPHICS(status);
    ASSERT_EQ(status, STATUS_GOOD);
  }
}

// A square window is neither portrait nor landscape.
TEST_F(GraphicsSession, SquareWindowTakesTheMiddleLayout) {
  GS_OPEN_GRAPHICS(true, 0, 0, 600, 600, status);
  ASSERT_EQ(status, STATUS_GOOD);
  expect_region(menu_region(), {0.0f, 0.0f, 1.0f, 0.15f}, "menu");
  expect_region(gui_region(), {0.0f, 0.0f, 1.0f, 0.15f}, "gui");
  // The menu and gui strips are as in portrait, 0.15 high along the bottom, but the graph region
  // has limits of its own that are not derived from a shorter side.
  expect_region(gpp(), {0.05f, 0.2f, 0.9f, 0.9f}, "gpp");
  GS_LUT_STYLE lut;
  GS_INQLUTSTYLE(lut, status);
  expect_region({lut.x_min, lut.y_min, lut.x_max, lut.y_max}, {0.1f, 0.075f, 0.9f, 0.1f}, "lut");
}

// The region defaults follow the window's current shape: a portrait window
// that reports a landscape client area gets the landscape layout.
TEST_F(GraphicsSession, RegionDefaultsFollowAResizedWindow) {
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  ASSERT_EQ(status, STATUS_GOOD);
  // Only the answer to the size question is replaced: the window was opened as portrait, and from
  // here on the library is told 900 by 600.
  pg_x11().inq_clientsize = [](int32_t& found, int32_t& width, int32_t& height) {
    found = 1;
    width = 900;
    height = 600;
  };
  // These calls work the defaults out again from the size reported now; the regions set at opening
  // were for the portrait shape.
  GS_DEF_MENUREGION(status);
  GS_DEF_MESSAGE(status);
  GS_DEF_GUIREGION(status);
  GS_DEF_GPP(status);
  ASSERT_EQ(status, STATUS_GOOD);
  // The regions are read while the window has that size: at another they
  // would be laid out for it.
  const float y = 600.0f / 900.0f;
  expect_region(menu_region(), {0.8f, 0.0f, 1.0f, y}, "menu");
  expect_region(message_region(), {0.0f, 0.0f, 1.0f, y}, "message");
  expect_region(gui_region(), {0.0f, 0.0f, 1.0f, 0.1f}, "gui");
  // y is 0.6667 here, so the graph region ends at 0.5667.
  expect_region(gpp(), {0.05f, 0.05f, 0.75f, y - 0.1f}, "gpp");
  expect_region(dgpp(), {0.05f, 0.05f, 0.75f, y - 0.1f}, "dgpp");
  // The build's own entry goes back so that closing the window and later tests get true sizes.
  pg_x11().inq_clientsize = pg_x11_of_build().inq_clientsize;
}

// Run in a child process without DISPLAY (see the test below).
TEST_F(GraphicsSession, NoDisplayChild) {
  // In an ordinary run the marker variable is missing and the test skips itself;
  // FailsWithoutDisplay sets it for the child.
  if (!std::getenv("TALVO_GS_NO_DISPLAY_CHILD")) GTEST_SKIP() << "runs only as the child of FailsWithoutDisplay";
  ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
  ConsoleCapture out;
  GS_OPEN_GRAPHICS(false, 0, 0, 0, 0, status);
  const std::vector<std::string> lines = out.lines();
  EXPECT_EQ(status, PG_BASE + 2001);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "WARNING: X-11 workstation not opened successfully (PG_OPEN_WK)");
  // The position is trimmed before comparing, and it names the routine that raised the error,
  // which is not the one named in the warning.
  EXPECT_EQ(trim_blanks(io_error_position()), "Subroutine PG_X11_OPEN V0.8");
  // The run goes on without graphics: they count as closed.
  int32_t s = STATUS_GOOD;
  EXPECT_FALSE(PG_INQ_OPEN(s));
  ConsoleCapture after;
  // A fresh status is used because the fixture's still holds the failure; the second capture sees
  // only what this update writes.
  GS_UPDATE(s);
  EXPECT_EQ(after.text(), "");
  EXPECT_EQ(s, STATUS_GOOD);
}

TEST_F(GraphicsSession, FailsWithoutDisplay) {
  std::vector<std::string> env_texts;
  // Neither the display nor this run's shard, which would leave the child
  // without its test.
  for (char** e = environ; *e; ++e) {
    // Entries have the form NAME=value. The equals sign in each prefix keeps variables whose names
    // merely begin the same way.
    const std::string_view setting(*e);
    if (!setting.starts_with("DISPLAY=") && !setting.starts_with("GTEST_SHARD_INDEX=") &&
        !setting.starts_with("GTEST_TOTAL_SHARDS="))
      env_texts.emplace_back(*e);
  }
  env_texts.emplace_back("TALVO_GS_NO_DISPLAY_CHILD=1");
  std::vector<char*> env;
  // The pointers lead into the strings of env_texts, so they are taken only after the last string
  // has been added; a later growth of the vector could move the strings and leave the pointers
  // dangling.
  for (std::string& t : env_texts) env.push_back(t.data());
  env.push_back(nullptr);
  // On Linux this path names the running executable, so the child is the same test program
  // wherever it was built.
  std::string program = "/proc/self/exe";
  std::string filter = "--gtest_filter=GraphicsSession.NoDisplayChild";
  // The first argument is the program name by convention, and like the environment the list must
  // end with a null pointer.
  std::vector<char*> argv{program.data(), filter.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), env.data()), 0);
  int wait_status = 0;
  ASSERT_EQ(waitpid(pid, &wait_status, 0), pid);
  // The exit code has a meaning only after a normal exit, so a child ended by a signal fails here
  // first.
  ASSERT_TRUE(WIFEXITED(wait_status));
  // Google Test returns 0 for a skipped test as well, which is why the marker variable has to
  // reach the child.
  EXPECT_EQ(WEXITSTATUS(wait_status), 0);
}

}  // namespace
}  // namespace talvo::test::session_test
