// Colour names and colour choice: names and codes both ways, the keyboard
// question with abbreviations, and the colour menu in the window, which
// leaves the caller's boxes as they were.
#include <string>
#include <vector>

#include "graphics/system/attributes/colour_names.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::colour_names_test {
namespace {

using ColourNames = GsDrawingTest;

// A name matches in either letter case and with blanks after it, but not when it is cut short or
// has a blank before it. A failed search leaves the caller's code alone.
TEST_F(ColourNames, NamesGiveCodesOnlyWhole) {
  struct Case {
    const char* name;
    bool found;
    int32_t code;
  };
  const Case cases[] = {{"black", true, 1},     {"Black", true, 1},      {"BLACK   ", true, 1},
                        {"BLAC", false, 77},    {" BLACK", false, 77},   {"(0 index)", true, 13},
                        {"violet", true, 12},   {"INVERSE", true, 15},   {"PURPLE", false, 77}};
  for (const Case& c : cases) {
    // Both results start out wrong on purpose: found as the opposite of what is expected, and code
    // as 77, which no name gives. A call that sets neither cannot pass, and a 77 afterwards shows
    // the code was left untouched.
    bool found = !c.found;
    int32_t code = 77;
    GS_GIVE_COLOUR(c.name, found, code, status);
    EXPECT_EQ(found, c.found) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
  // Every name given for a code turns back into that code.
  for (int32_t code = 0; code <= 16; ++code) {
    std::string name = "unchanged";
    bool found = false;
    GS_GIVE_COLOURNAME(code, found, name, status);
    // The loop runs one past each end, so 0 and 16 check that codes outside 1 to 15 are refused.
    EXPECT_EQ(found, code >= 1 && code <= 15) << code;
    if (!found) {
      EXPECT_EQ(name, "unchanged");
      continue;
    }
    int32_t back = 0;
    GS_GIVE_COLOUR(name, found, back, status);
    EXPECT_EQ(back, code) << name;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(ColourNames, KeyboardQuestionTakesAbbreviationsAndItsDefault) {
  // The three questions use up these lines in order: "blac" answers the first, the empty line
  // takes the default 13 of the second, and the third reads "B", is refused, and asks again for
  // "blu".
  set_input("blac\n\nB\nblu\n");
  ConsoleCapture console;
  int32_t code = 5;
  GS_INP_COLOUR("LINE COLOUR", false, code, status);
  EXPECT_EQ(code, 1);
  code = 13;
  GS_INP_COLOUR("LINE COLOUR", true, code, status);
  EXPECT_EQ(code, 13);
  GS_INP_COLOUR("LINE COLOUR", true, code, status);
  EXPECT_EQ(code, 2 + 3);  // BLUE after the ambiguous B
  const std::string out = console.text();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_NE(out.find("LINE COLOUR [(0 INDEX)]:"), std::string::npos) << out;
  EXPECT_NE(out.find("WARNING: Entered command is ambiguous. Please enter more letters."), std::string::npos);
}

TEST_F(ColourNames, ColourMenuChoosesAndGivesTheCallersBoxesBack) {
  const std::vector<std::string> form{"O.K.", "CANCEL", "HELP"};
  GS_MENU(1, 0, {" "}, 3, 3, form, GS_REGION{0.0f, 0.0f, 0.3f, 0.1f}, status);
  // A copy, not a reference, since the colour menu works on the same store before the comparison.
  const GS_MENU_BOXES before = gs_store().menu_boxes;
  // "RED" is the ninth name: second row, fourth column of five.
  fake_x11().primitives.clear();
  int32_t code = 1;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, status);
  // Five columns by four bands, with the names starting one band below the top. The ninth name has
  // index 8 = 1 * 5 + 3, so its centre lies 3.5 columns from the left and 2.5 bands down.
  const float column = (gui.x_max - gui.x_min) / 5.0f;
  const float row = (gui.y_max - gui.y_min) / 4.0f;
  // The press must be queued before the menu is called, which takes it as its answer.
  fake_x11().events = {press_at(gui.x_min + 3.5f * column, gui.y_max - 2.5f * row)};
  GS_GUI_COLOUR("SELECT REQUIRED COLOUR", false, code, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(texts_written()[0], "SELECT REQUIRED COLOUR");
  const GS_MENU_BOXES& after = gs_store().menu_boxes;
  EXPECT_EQ(after.count, 3);
  EXPECT_FLOAT_EQ(after.region.x_max, before.region.x_max);
  EXPECT_FLOAT_EQ(after.boxes[2].y_max, before.boxes[2].y_max);
  EXPECT_FLOAT_EQ(after.item_height, before.item_height);
}

TEST_F(ColourNames, ColourMenuUnderAMacroAndAtItsEnd) {
  // One line only: the first choice uses it, and the second meets the end of the macro.
  write_file("colour_choice.mac", "gree\n");
  std::string name = "colour_choice.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, name, status);
  }
  const std::vector<std::string> form{"O.K.", "CANCEL"};
  GS_MENU(1, 0, {" "}, 2, 2, form, GS_REGION{0.0f, 0.0f, 0.3f, 0.1f}, status);
  ConsoleCapture console;
  int32_t code = 1;
  GS_GUI_COLOUR("SELECT REQUIRED COLOUR", false, code, status);
  EXPECT_EQ(code, 4);
  // With no line left the code keeps the 4 of the first choice, and the status stays good.
  GS_GUI_COLOUR("SELECT REQUIRED COLOUR", false, code, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, 4);
  EXPECT_EQ(gs_store().menu_boxes.count, 2);
  EXPECT_NE(console.text().find("INFO: Control returned to graphics window"), std::string::npos);
}

}  // namespace
}  // namespace talvo::test::colour_names_test
