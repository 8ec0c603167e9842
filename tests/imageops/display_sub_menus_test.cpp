// The display's small sub-menus driven by typed choices: the rotation of
// the colour table, the choice of a table, and the grid lines; what they
// keep, what "?" lists, and how an escape leaves them.
#include <string>

#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "geometry_fixture.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/attributes/colour_attributes.h"
#include "imageops/kit/display_options.h"
#include "imageops/kit/display_settings.h"
#include "imageops/kit/kit_state.h"

namespace talvo::test::display_sub_menus_test {
namespace {

class DisplaySubMenus : public GeometryRun {
 protected:
  void SetUp() override {
    GeometryRun::SetUp();
    // The kit's state outlives a single test, so a rotation left by an earlier one would add to
    // the totals here.
    kit_state_reset_for_tests();
  }
  IMAGE_RECORD data = filled(4, 4, 1.0f);
};

TEST_F(DisplaySubMenus, RotationStepsAddUpAndDefaultUndoesThem) {
  struct Case {
    const char* choices;
    int32_t total;
    int32_t status;
  };
  // Totals are plain sums since the last DEFAULT, with no wrapping: +100 is undone and +1 leaves
  // 1, while -10 and -100 give -110. In the last case the + 10 after the escape is not taken.
  const Case cases[] = {
      {"+ 10\n- 50\nEXIT\n", -40, STATUS_GOOD},
      {"+100\nDEFAULT\n+  1\nEXIT\n", 1, STATUS_GOOD},
      {"DEFAULT\n- 10\n-100\nEXIT\n", -110, STATUS_GOOD},
      // An escape leaves the menu and is handed to the caller.
      {"+ 50\n\\\\\n+ 10\n", 50, STATUS_USER_ESCAPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choices);
    // SetUp runs once for the whole test, not for each case. Without this reset the last case
    // would start from -110 and end at -60 instead of 50.
    kit_state_reset_for_tests();
    status = STATUS_GOOD;
    const std::string out = run(c.choices, [&] { TVO_ROTATELUT(data, status); });
    EXPECT_EQ(status, c.status) << out;
    EXPECT_EQ(kit_state().lut_rotation, c.total) << out;
  }
}

TEST_F(DisplaySubMenus, ColourTablesListTheirHelpAndKeepTheChoice) {
  const std::string out =
      run("?\nO.K.\nHELP\nO.K.\nGREY-SCALE\nUPSIDE DOWN\nEXIT\n", [&] { TVO_COLOURS(data, status); });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  // Only the order of the listing is checked: EXIT first, then HELP, with the tables after them.
  const std::size_t exit = out.find("EXIT: Return to higher menu level");
  const std::size_t help = out.find("HELP: Explanatory help text for the menu");
  const std::size_t last = out.find("BLACK-PURPLE-WHITE: Black-Purple-Magenta-Red-Orange-Yellow-White");
  ASSERT_NE(exit, std::string::npos) << out;
  EXPECT_LT(exit, help);
  EXPECT_LT(help, last);
  GS_LUT_STYLE style;
  int32_t s = STATUS_GOOD;
  GS_INQLUTSTYLE(style, s);
  // Two tables were chosen in turn, and the later one stands.
  EXPECT_EQ(style.table, 10);
  std::string kept;
  int length = 0;
  int rc = 0;
  IO_INQ_KEYVALUE("COLOUR_TABLE", length, kept, rc, s);
  EXPECT_EQ(kept, "UPSIDE DOWN");

  // After an escape nothing is kept.
  status = STATUS_GOOD;
  // TEMPERATURE is chosen before the escape, so the key can still read UPSIDE DOWN only if a
  // choice is not stored as soon as it is made.
  run("TEMPERATURE\n\\\\\n", [&] { TVO_COLOURS(data, status); });
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  IO_INQ_KEYVALUE("COLOUR_TABLE", length, kept, rc, s);
  EXPECT_EQ(kept, "UPSIDE DOWN");
}

TEST_F(DisplaySubMenus, GridItemsToggleAndAnEscapeStaysInTheMenu) {
  int32_t s = STATUS_GOOD;
  // The grid settings are switched off first because the test depends on their starting values.
  GS_SET_GRID(false, false, false, false, s);
  // Both items go on, the escape is passed over, and VERTICAL FINE goes off again before the
  // listing. The list therefore offers to remove the horizontal coarse lines and to add the
  // vertical fine ones, and only the first flag ends up set.
  const std::string choices =
      "HORIZONTAL COARSE\nVERTICAL FINE\n\\\\\nHELP\nO.K.\nUPDATE\nNO VERTICAL FINE\n?\nO.K.\nEXIT\n";
  const std::string out = run(choices, [&] { TVO_GUI_GRID(data, current_experiment, status); });
  EXPECT_EQ(status, STATUS_GOOD) << out;
  EXPECT_TRUE(has(out, "\"SET GRID STYLE\" command.")) << out;
  EXPECT_TRUE(has(out, "UPDATE: Re-draw graphics with current grid requirements")) << out;
  EXPECT_TRUE(has(out, "NO HORIZONTAL COARSE: Remove horizontal coarse grid lines")) << out;
  EXPECT_TRUE(has(out, "VERTICAL FINE: Add vertical fine grid lines")) << out;
  bool on[4] = {};
  GS_INQ_GRID(on[0], on[1], on[2], on[3], s);
  EXPECT_TRUE(on[0]);
  EXPECT_FALSE(on[1]);
  EXPECT_FALSE(on[2]);
  EXPECT_FALSE(on[3]);
}

}  // namespace
}  // namespace talvo::test::display_sub_menus_test
