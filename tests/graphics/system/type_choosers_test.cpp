// The scan-type and data-type choosers: the codes and texts they return
// for clicks and for typed answers without a window, the "?" and "HELP"
// pages, the title after a redraw, and the caller's menu boxes put back.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/type_choosers.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::type_choosers_test {
namespace {

using TypeChoosers = GsDrawingTest;

// Both texts are handed to every chooser call here. The help test looks for the INFO line among
// the texts drawn once the chooser's two pages have been opened.
const std::vector<std::string> INFO{"Choose the type of the output scan"};
const std::vector<std::string> ERROR{"Choose a type"};

// The middle of item k (1-based) of a chooser's menu, drawn as the chooser
// draws it over the interface region; the test's box table is put back.
FakeEvent chooser_item(bool scan, int k) {
  // GS_MENU writes the boxes it draws into the shared store, so the table is copied first and put
  // back before returning. Without this, a test that fills the table before building its events
  // would find it already changed.
  const GS_MENU_BOXES kept = gs_store().menu_boxes;
  int32_t s = STATUS_GOOD;
  GS_REGION gui{};
  GS_INQ_GUIREGION(gui.x_min, gui.y_min, gui.x_max, gui.y_max, s);
  // The layout has to be the one the chooser itself uses, or the boxes measured here would not lie
  // where the chooser's items lie. The scan and data-type menus differ in three of the four
  // values.
  GS_SET_MENULAYOUT(scan ? 1 : 0, 2, scan ? 30 : 40, scan ? 12 : 6, s);
  // Only the boxes are wanted, so six placeholder texts stand in for the real items.
  const std::vector<std::string> items(6, "ITEM");
  GS_MENU(1, 1, std::vector<std::string>{"TITLE"}, 6, 6, items, gui, s);
  // Items count from 1 and the box table from 0: item 3 is read from boxes[2].
  const GS_REGION b = gs_store().menu_boxes.boxes[static_cast<std::size_t>(k - 1)];
  gs_store().menu_boxes = kept;
  return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
}

// Keeps the order of drawing, which the tests rely on when they take texts[0] as the first title.
std::vector<std::string> texts_drawn() {
  std::vector<std::string> out;
  for (const FakePrimitive& p : primitives_of("TEXT")) out.push_back(p.text);
  return out;
}

// Compares whole texts, so a longer text that merely contains the wanted one does not count.
bool drawn(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Items 3 to 6 give the scan codes 1, 3, 2 and 0, so a chooser that returned the item's position
// would fail. The same four clicks in the data-type menu return the item's text padded with blanks
// to 20 characters, although the caller's text held three.
TEST_F(TypeChoosers, ClicksReturnTheCodeOrTheItemText) {
  struct Case {
    int item;
    int32_t code;
    std::string text;
  };
  // The menu order is not the order of the codes.
  for (const Case& c : {Case{3, 1, "4-BYTE INTEGER      "}, Case{4, 3, "BYTE VALUES         "},
                        Case{5, 2, "INTEGER (2-BYTE)    "}, Case{6, 0, "REAL (4-BYTE IEEE)  "}}) {
    SCOPED_TRACE(c.item);
    // 99 is the code of no item, so a chooser that left the argument alone would be noticed.
    int32_t code = 99;
    fake_x11().events = {chooser_item(true, c.item)};
    GS_INP_SCANTYPE(true, "SCAN TYPE", 1, INFO, 1, ERROR, code, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(code, c.code);
    std::string type = "OLD";
    fake_x11().events = {chooser_item(false, c.item)};
    GS_INP_DATATYPE(true, "DATA TYPE", 1, INFO, 1, ERROR, type, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(type, c.text);
  }
  // The caller's wider text keeps its width.
  std::string wide(30, 'X');
  fake_x11().events = {chooser_item(false, 6)};
  GS_INP_DATATYPE(true, "DATA TYPE", 1, INFO, 1, ERROR, wide, status);
  // The 18 characters of the item are followed by 12 blanks, which fills the caller's 30; no X of
  // the old text is left over.
  EXPECT_EQ(wide, "REAL (4-BYTE IEEE)" + std::string(12, ' '));
}

TEST_F(TypeChoosers, HelpPagesAndRedrawsShowThePromptAsTitle) {
  // All six events are built before the chooser runs, so the clicks played after the resize are
  // those worked out before it. Each click on item 1 or 2 opens a page, which needs its own ok()
  // before the next click can reach the menu.
  fake_x11().events = {chooser_item(true, 1), ok(), resize_to(500, 707), chooser_item(true, 2), ok(),
                       chooser_item(true, 4)};
  // Building the events drew menus titled "TITLE", so the primitives are cleared afterwards;
  // otherwise texts[0] would not be the chooser's own title.
  fake_x11().primitives.clear();
  int32_t code = 2;
  GS_INP_SCANTYPE(true, "TYPE OF SCAN FOR INTEGRATION", 1, INFO, 1, ERROR, code, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, 3);
  EXPECT_TRUE(fake_x11().events.empty());
  const std::vector<std::string> texts = texts_drawn();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "SELECT TYPE OF OUTPUT SCAN");
  EXPECT_TRUE(drawn(texts, "D-SPACINGS: Equal D-spacing output elements"));
  EXPECT_TRUE(drawn(texts, "RADIAL: Equal radial distance output elements"));
  EXPECT_TRUE(drawn(texts, "Choose the type of the output scan"));
  // The menu is drawn four times: first under its own title, then under the prompt after the first
  // page, after the resize and after the second page. That makes three prompts and one "SELECT
  // TYPE OF OUTPUT SCAN".
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "TYPE OF SCAN FOR INTEGRATION"), 3);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "SELECT TYPE OF OUTPUT SCAN"), 1);

  // The data-type menu always has the prompt as its title.
  fake_x11().primitives.clear();
  std::string type;
  fake_x11().events = {chooser_item(false, 1), ok(), chooser_item(false, 5)};
  fake_x11().primitives.clear();
  GS_INP_DATATYPE(true, "DATA TYPE OF FILE", 1, INFO, 1, ERROR, type, status);
  ASSERT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(type, "INTEGER (2-BYTE)    ");
  const std::vector<std::string> data_texts = texts_drawn();
  EXPECT_EQ(data_texts[0], "DATA TYPE OF FILE");
  EXPECT_TRUE(drawn(data_texts, "BYTE VALUES: Single byte signed or unsigned integers"));
}

TEST_F(TypeChoosers, TheCallersMenuBoxesComeBack) {
  // A reference to the live table, so the checks after the call read what the chooser left behind;
  // kept is a copy to compare with.
  GS_MENU_BOXES& table = gs_store().menu_boxes;
  table.region = GS_REGION{0.1f, 0.2f, 0.3f, 0.4f};
  table.count = 9;
  table.depth = 0.5f;
  table.item_height = 0.25f;
  // Each box gets its own left edge, from 0.00 to 0.08, so boxes put back in the wrong place would
  // show.
  for (std::size_t k = 0; k < 9; ++k) table.boxes[k] = GS_REGION{0.01f * k, 0.0f, 0.5f, 0.5f};
  const GS_MENU_BOXES kept = table;
  fake_x11().events = {chooser_item(true, 6)};
  int32_t code = 2;
  GS_INP_SCANTYPE(true, "SCAN TYPE", 1, INFO, 1, ERROR, code, status);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(table.count, 9);
  EXPECT_EQ(table.depth, 0.5f);
  EXPECT_EQ(table.item_height, 0.25f);
  EXPECT_EQ(table.region.x_min, kept.region.x_min);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(table.boxes[k].x_min, kept.boxes[k].x_min) << k;

  // A window that can no longer be read ends the choice with nothing chosen.
  fake_x11().events.clear();
  ConsoleCapture quiet;
  GS_INP_SCANTYPE(true, "SCAN TYPE", 1, INFO, 1, ERROR, code, status);
  EXPECT_NE(status, STATUS_GOOD);
  // The 0 is left from the click on item 6 above; the failed call has not touched it. The table
  // must come back on this way out as well.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(table.count, 9);
}

TEST_F(TypeChoosers, WithoutAWindowTheChoiceIsTyped) {
  GS_CLOSE_GRAPHICS(status);
  struct Case {
    std::string input;
    int32_t code;
  };
  // The answers cover a full name, lower case and abbreviations. In the last one "?" and "HELP"
  // each open a page that takes an "O.K." line before the choice is asked for again, and "Q-SPACE"
  // then gives 2.
  for (const Case& c : {Case{"2-THETA\n", 1}, Case{"d-spacings\n", 3}, Case{"Q\n", 2}, Case{"RAD\n", 0},
                        Case{"?\nO.K.\nHELP\nO.K.\nQ-SPACE\n", 2}}) {
    SCOPED_TRACE(c.input);
    set_input(c.input);
    int32_t code = 99;
    ConsoleCapture console;
    GS_INP_SCANTYPE(true, "SCAN TYPE", 1, INFO, 1, ERROR, code, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(code, c.code);
  }
  set_input("real\n");
  std::string type = "OLD";
  {
    ConsoleCapture console;
    GS_INP_DATATYPE(true, "DATA TYPE", 1, INFO, 1, ERROR, type, status);
  }
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(type, "REAL (4-BYTE IEEE)  ");

  // At the end of input nothing is chosen and the escape is returned.
  set_input("");
  int32_t code = 2;
  {
    ConsoleCapture console;
    GS_INP_SCANTYPE(true, "SCAN TYPE", 1, INFO, 1, ERROR, code, status);
  }
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(code, 2);
}

// One macro answers both choosers, a line each. "int" selects "INTEGER (2-BYTE)" and not "4-BYTE
// INTEGER", which contains the word but does not begin with it.
TEST_F(TypeChoosers, AMacroNamesTheItemAndTheFullTextIsRecorded) {
  write_file("chooser.mac", "d-sp\nint\n");
  std::string in_name = "chooser.mac";
  std::string rec_name = "chooser_rec.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, in_name, status);
    IO_OPEN_OUTMACRO(true, false, rec_name, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  int32_t code = 2;
  std::string type;
  ConsoleCapture console;
  GS_INP_SCANTYPE(true, "SCAN TYPE", 1, INFO, 1, ERROR, code, status);
  GS_INP_DATATYPE(true, "DATA TYPE", 1, INFO, 1, ERROR, type, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(type, "INTEGER (2-BYTE)    ");
  // The window is still open here, yet the answers come from the macro and no window event is
  // read.
  EXPECT_EQ(fake_x11().event_calls, 0);
  // The unit is closed before the file is read back, and the recording flag is cleared by hand
  // because closing the unit is a separate step from ending the recording.
  unit_close(RECORD_MACRO_UNIT);
  io_state().RECORDING = false;
  const std::string recorded = read_file(rec_name);
  // The record holds the full item names on consecutive lines, not the abbreviations read, and
  // without the blanks that pad the returned text.
  EXPECT_NE(recorded.find("\nD-SPACINGS\nINTEGER (2-BYTE)\n"), std::string::npos) << recorded;
  console.text();
}

}  // namespace
}  // namespace talvo::test::type_choosers_test
