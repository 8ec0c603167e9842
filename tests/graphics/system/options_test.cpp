// The graphics options of the command line and the defaults that the
// opening sets before the window exists.
#include <string>
#include <vector>

#include "graphics/system/graphs/graph_texts.h"
#include "graphics/system/session/graphics_options.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "gs_fixture.h"

namespace talvo::test::options_test {
namespace {

using GraphicsOptions = GsTest;

// Each case starts from the same store and checks every setting an option could touch, so an
// option that leaks into another setting fails here too. A bad option is only warned about: the
// status stays good.
TEST_F(GraphicsOptions, OptionsTable) {
  struct Case {
    std::vector<std::string> arguments;
    int32_t colours;  // both colour indices afterwards
    bool landscape;
    bool form_print;
    bool menu_print;
    bool warning;
  };
  // Case and a leading minus or plus do not matter, and LandScape works with no sign at all.
  // Colour counts are held to 16 to 256, so 8 gives 16 and 300 gives 256. COL64 is read as a
  // count, while COLOR64 and COLOURS without a number warn. LANDSCAPES is ignored silently, as is
  // other, yet DFORMS and dmenu2 are accepted with their extra ending.
  const Case cases[] = {
      {{}, 108, false, false, false, false},
      {{"-land"}, 108, true, false, false, false},
      {{"LandScape"}, 108, true, false, false, false},
      {{"+LAND"}, 108, true, false, false, false},
      {{"-LANDSCAPES"}, 108, false, false, false, false},
      {{"-COLOURS8"}, 16, false, false, false, false},
      {{"-colours300"}, 256, false, false, false, false},
      {{"+COLOURS100"}, 100, false, false, false, false},
      {{"-COL64"}, 64, false, false, false, false},
      {{"-COLOR64"}, 108, false, false, false, true},
      {{"-COLOURS"}, 108, false, false, false, true},
      {{"-DFORMS"}, 108, false, true, false, false},
      {{"+dmenu2"}, 108, false, false, true, false},
      {{"-DFORM", "-DMENU", "-COL20", "-LAND", "other"}, 20, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments[0]);
    // Without the reset, a landscape or print flag set by one case could pass for the result of
    // the next.
    gs_store_reset_for_tests();
    std::vector<std::string> args{"talvo"};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    set_program_arguments(args);
    // The two indices start different, so an untouched pair (108 and 210) can be told from a pair
    // set to one count.
    gs_store().colour_lower = 108;
    gs_store().colour_upper = 210;
    // The capture has to exist before the options are read, or the warning would escape it.
    ConsoleCapture out;
    GS_MSET_OPTIONS(status);
    const std::string text = out.text();
    ASSERT_EQ(status, STATUS_GOOD);
    // Here 108 stands for no colour option taken: both indices must then keep their own starting
    // values.
    if (c.colours != 108) {
      EXPECT_EQ(gs_store().colour_lower, c.colours);
      EXPECT_EQ(gs_store().colour_upper, c.colours);
    } else {
      EXPECT_EQ(gs_store().colour_lower, 108);
      EXPECT_EQ(gs_store().colour_upper, 210);
    }
    EXPECT_EQ(gs_store().window_format, c.landscape ? 1 : 0);
    EXPECT_EQ(gs_store().form_print, c.form_print);
    EXPECT_EQ(gs_store().menu_print, c.menu_print);
    // The whole text is compared, so a second warning or any other output fails as well.
    EXPECT_EQ(text, c.warning ? "WARNING: Bad command line option\n" : "");
  }
}

// The program name counts as the first argument: with x2 to x20 the list holds twenty, and the
// option added after them lies just past the limit.
TEST_F(GraphicsOptions, OnlyTheFirstTwentyArgumentsAreRead) {
  std::vector<std::string> args{"talvo"};
  for (int i = 2; i <= 20; ++i) args.push_back("x" + std::to_string(i));
  args.push_back("-LAND");  // the twenty-first
  set_program_arguments(args);
  GS_MSET_OPTIONS(status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(gs_store().window_format, 0);
  // Index 19 is the twentieth argument, the last one read.
  args[19] = "-LAND";  // the twentieth
  set_program_arguments(args);
  GS_MSET_OPTIONS(status);
  EXPECT_EQ(gs_store().window_format, 1);
}

// Before the window exists the landscape layout sets the graph page position
// but not its drawn copy.
TEST_F(GraphicsOptions, LandscapeLayoutWhileClosed) {
  defaults();
  float dgpp[4];
  // Read before the layout changes, as the reference for the drawn copy below.
  GS_INQ_DGPP(dgpp[0], dgpp[1], dgpp[2], dgpp[3], status);
  GS_MSET_LANDSCAPE(status);
  ASSERT_EQ(status, STATUS_GOOD);
  float r[4];
  GS_INQ_GPP(r[0], r[1], r[2], r[3], status);
  EXPECT_FLOAT_EQ(r[0], 0.1f);
  EXPECT_FLOAT_EQ(r[3], 0.6571f);
  float d[4];
  GS_INQ_DGPP(d[0], d[1], d[2], d[3], status);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(d[i], dgpp[i]);
  GS_INQ_MENUREGION(r[0], r[1], r[2], r[3], status);
  EXPECT_FLOAT_EQ(r[0], 0.9f);
  EXPECT_FLOAT_EQ(r[3], 0.7071f);
  GS_INQ_GUIREGION(r[0], r[1], r[2], r[3], status);
  EXPECT_FLOAT_EQ(r[2], 0.9f);
  EXPECT_FLOAT_EQ(r[3], 0.1f);
  GS_INQ_MESSAGE(r[0], r[1], r[2], r[3], status);
  EXPECT_FLOAT_EQ(r[2], 1.0f);
  EXPECT_FLOAT_EQ(r[3], 0.7071f);
  int32_t format = 0;
  float x = 0.0f;
  float y = 0.0f;
  GS_INQ_WINDOWFORMAT(format, x, y, status);
  EXPECT_EQ(format, 1);
}

// All three settings are first given values other than their defaults, so the checks cannot pass
// on an untouched store.
TEST_F(GraphicsOptions, DefGraphicsClearsThePrintFlagsAndFormat) {
  gs_store().form_print = true;
  gs_store().menu_print = true;
  gs_store().window_format = 4;
  defaults();
  EXPECT_FALSE(gs_store().form_print);
  EXPECT_FALSE(gs_store().menu_print);
  EXPECT_EQ(gs_store().window_format, 0);
  int32_t bad = 5;
  // A format of 5 is refused with an error and the stored format stays 0.
  GS_SET_WINDOWFORMAT(bad, 1.0f, 1.0f, status);
  EXPECT_EQ(status, GS_BASE + 17);
  EXPECT_EQ(gs_store().window_format, 0);
}

}  // namespace
}  // namespace talvo::test::options_test
