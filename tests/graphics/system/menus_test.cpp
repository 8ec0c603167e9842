// Menus and menu choice through the recording window driver: the layout of
// the boxes, the lookup of a click, the wait modes, the highlight, the
// recorded macro and the log, and choices typed as text under an input
// macro or without a window.
#include <fstream>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "gs_drawing_fixture.h"
#include "macro/macro_files.h"
#include "support/file_text.h"

namespace talvo::test::menus_test {
namespace {

using Menus = GsDrawingTest;

// One blank title for menus drawn with zero title lines: GS_MENU refuses a title capacity of 0
// with 140001, so the tests pass a capacity of 1 and a count of 0.
const std::vector<std::string> NO_TITLES{" "};
// Each text is padded with blanks to ten characters. A click hands back the padded text, a typed
// choice or a recorded one the text without its trailing blanks, so the expected strings differ by
// input path. The order fixes which box number means which item.
const std::vector<std::string> ITEMS{"INPUT     ", "INTEGRATE ", "EXIT      ", "OUTPUT    ",
                                     "TILT      ", "BEAM      ", "CALIBRANT "};

// The middle of box k (1-based) of the table, in page coordinates.
FakeEvent press_on_box(int k) {
  // Reads the shared table at the moment of the call, so a menu must have been drawn first. Box 2
  // of draw_menu(0) spans 0.204 to 0.396 by 0.205 to 0.295, which gives a press at (0.3, 0.25).
  const GS_REGION b = gs_store().menu_boxes.boxes[static_cast<std::size_t>(k - 1)];
  return press_at((b.x_min + b.x_max) / 2.0f, (b.y_min + b.y_max) / 2.0f);
}

// A menu of the seven items in three columns over (0, 0)-(0.6, 0.3).
void draw_menu(int32_t fill_order, int32_t& status) {
  // Fill order 0 numbers the items along the rows, 1 down the columns. The 40 and 10 come back in
  // the text heights as divisors of 41 and 11.
  GS_SET_MENULAYOUT(fill_order, 3, 40, 10, status);
  GS_MENU(1, 0, NO_TITLES, 7, 7, ITEMS, GS_REGION{0.0f, 0.0f, 0.6f, 0.3f}, status);
}

TEST_F(Menus, SevenItemsInThreeColumnsFillThreeRowsEitherWay) {
  struct Case {
    int32_t fill_order;
    int item;
    int row, column;
  };
  // Rows and columns count from 0. Item 4 starts the second row in order 0 but the second column
  // in order 1, and item 7 stands alone in the last row or the last column.
  const Case cases[] = {{0, 1, 0, 0}, {0, 3, 0, 2}, {0, 4, 1, 0}, {0, 7, 2, 0},
                        {1, 1, 0, 0}, {1, 3, 2, 0}, {1, 4, 0, 1}, {1, 7, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fill_order) + " item " + std::to_string(c.item));
    draw_menu(c.fill_order, status);
    ASSERT_EQ(status, STATUS_GOOD);
    const GS_MENU_BOXES& t = gs_store().menu_boxes;
    EXPECT_EQ(t.count, 7);
    const GS_REGION b = t.boxes[static_cast<std::size_t>(c.item - 1)];
    // Rows of 0.1 and columns of 0.2, boxes inset 2 % and 5 %; the last
    // row 15 % from the region's lower edge.
    EXPECT_NEAR(b.x_min, 0.2f * c.column + 0.004f, 1e-5f);
    EXPECT_NEAR(b.x_max, 0.2f * c.column + 0.196f, 1e-5f);
    EXPECT_NEAR(b.y_max, 0.3f - 0.1f * c.row - 0.005f, 1e-5f);
    // Item 7 in order 0 lies in row 2: its top is 0.3 - 0.2 - 0.005 = 0.095 and its bottom 0 +
    // 0.015 = 0.015. The other rows keep the plain 0.005 below.
    EXPECT_NEAR(b.y_min, 0.3f - 0.1f * (c.row + 1) + (c.row == 2 ? 0.015f : 0.005f), 1e-5f);
  }
}

// A menu of one title line and 18 items in one column over the lower half
// of the page, portrait (0.7071 by 1) and landscape (1 by 0.7071), each
// drawn 707 pixels a page unit: the window's pixel row of a height y is
// 707 * page height - round(707 y), the last row 706 or 499. Every box's
// lower frame line lies on a row of the window with a row of the menu
// region below it, also the last box's at the page's foot.
TEST_F(Menus, BoxesAtThePageFootKeepTheirLowerFrameInsideTheWindow) {
  const std::vector<std::string> items(18, "ITEM");
  // Both page shapes are needed because the rows are thinner on the landscape page: 19 rows share
  // half the page height, about 0.026 each in portrait and 0.019 in landscape.
  for (const float page_height : {1.0f, 0.7071f}) {
    SCOPED_TRACE(page_height);
    const float page_width = page_height < 1.0f ? 1.0f : 0.7071f;
    GS_SET_MENULAYOUT(1, 1, 20, 30, status);
    GS_MENU(1, 1, {"TITLE"}, 18, 18, items, GS_REGION{0.0f, 0.0f, page_width, page_height / 2.0f}, status);
    ASSERT_EQ(status, STATUS_GOOD);
    // Rounds the page height to whole pixels: 707 gives row 706, and 499.92 gives 500 pixels and
    // row 499.
    const int last_row = static_cast<int>(707.0f * page_height + 0.5f) - 1;
    for (int k = 0; k < 18; ++k) {
      const float y = gs_store().menu_boxes.boxes[static_cast<std::size_t>(k)].y_min;
      const int row = last_row + 1 - static_cast<int>(707.0f * y + 0.5f);
      // Strictly less means that the lower edge must round to at least 2 pixels above the page
      // foot. On the landscape page an inset of 15 % gives 1.97 pixels, rounded to 2 and row 498;
      // one of 5 % would give 0.66, rounded to 1 and row 499, which fails.
      EXPECT_LT(row, last_row) << "box " << k + 1;
    }
  }
}

TEST_F(Menus, TitleLinesTakeRowsAboveTheSeparator) {
  // Without titles the separator lies on the top edge.
  draw_menu(0, status);
  auto lines = primitives_of("PL");
  ASSERT_GE(lines.size(), 2u);
  // The separator is the second line drawn, so the index depends on the drawing order inside
  // GS_MENU.
  EXPECT_EQ(lines[1].y, (std::vector<float>{0.3f, 0.3f}));

  // Recorded primitives pile up over successive menus. Without this the indices below would still
  // find the lines and texts of the first menu.
  fake_x11().primitives.clear();
  const std::vector<std::string> titles{"POWDER DIFFRACTION", "MENU"};
  GS_SET_MENULAYOUT(0, 3, 40, 10, status);
  // The capacity is 7 but only 6 items are used, so three columns need two rows. With two titles
  // the region of height 0.4 has four rows of 0.1.
  GS_MENU(2, 2, titles, 7, 6, ITEMS, GS_REGION{0.0f, 0.0f, 0.6f, 0.4f}, status);
  ASSERT_EQ(status, STATUS_GOOD);
  lines = primitives_of("PL");
  EXPECT_NEAR(lines[1].y[0], 0.2f, 1e-6f);  // two rows of items, two of titles
  const auto texts = primitives_of("TEXT");
  // Two titles, then six items: texts 0 and 1 are the titles and text 2 is the first item.
  ASSERT_EQ(texts.size(), 8u);
  EXPECT_EQ(texts[0].text, "POWDER DIFFRACTION");
  EXPECT_NEAR(texts[0].x[0], 0.3f, 1e-6f);
  // The second title is anchored 80 % of the way down its own row, which runs from 0.3 to 0.2: y =
  // 0.22.
  EXPECT_NEAR(texts[1].y[0], 0.4f - 0.08f - 0.1f, 1e-6f);
  EXPECT_EQ(texts[0].attributes.text_colour, 102);
  EXPECT_EQ(texts[0].attributes.text_v_align, 4);
  // Reference width 0.1: factor 1.25; titles min(0.08, 0.6 * 1.25 / 41).
  EXPECT_NEAR(texts[0].attributes.text_height, 0.6f * 1.25f / 41.0f, 1e-6f);
  // Items min(0.07, 0.2 * 1.25 / 11) in the item colour on yellow buttons.
  EXPECT_NEAR(gs_store().menu_boxes.item_height, 0.2f * 1.25f / 11.0f, 1e-6f);
  EXPECT_EQ(texts[2].attributes.text_colour, 105);
  EXPECT_EQ(texts[2].attributes.fill_colour, 106);
  EXPECT_EQ(texts[2].attributes.text_v_align, 3);
  EXPECT_NEAR(gs_store().menu_boxes.depth, 0.01f, 1e-6f);
  EXPECT_EQ(gs_store().menu_boxes.num_titles, 2);
  EXPECT_EQ(gs_store().menu_boxes.titles[1], "MENU");
}

TEST_F(Menus, MenuArgumentErrorsDrawAndStoreNothing) {
  const std::vector<std::string> many(101, "X");
  struct Case {
    int32_t max_titles, num_titles, max_items, num_items;
    GS_REGION region;
    int32_t status;
  };
  const GS_REGION good{0.0f, 0.0f, 0.5f, 0.5f};
  // A capacity below 1 gives 140001, a count above its capacity 140005, and 11 titles or 101 items
  // 140009. A region without width gives 140013, and one with its lower edge above its upper edge
  // 140014.
  const Case cases[] = {
      {0, 0, 7, 7, good, 140001},  {1, 0, 0, 0, good, 140001},   {1, 2, 7, 7, good, 140005},
      {1, 0, 7, 8, good, 140005},  {11, 11, 7, 7, good, 140009}, {1, 0, 101, 101, good, 140009},
      {1, 0, 7, 7, GS_REGION{0.5f, 0.0f, 0.5f, 0.5f}, 140013},
      {1, 0, 7, 7, GS_REGION{0.0f, 0.5f, 0.5f, 0.4f}, 140014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // A marker that no case would store, so a count still at 3 shows that the refused call left
    // the table alone.
    gs_store().menu_boxes.count = 3;
    int32_t s = STATUS_GOOD;
    ConsoleCapture quiet;
    // The long list stands in wherever the count exceeds the seven entries of ITEMS, so that the
    // counts under test never run past the vector.
    GS_MENU(c.max_titles, c.num_titles, many, c.max_items, c.num_items, c.num_items > 7 ? many : ITEMS, c.region,
            s);
    EXPECT_EQ(s, c.status);
    EXPECT_TRUE(fake_x11().primitives.empty());
    EXPECT_EQ(gs_store().menu_boxes.count, 3);
  }
}

// The table is filled by hand since the layout of a drawn menu gives no overlapping boxes. Under
// the unity transformation the points passed in are page coordinates.
TEST_F(Menus, OverlappingBoxesGiveTheLowerNumberAndEdgesAreInside) {
  GS_MENU_BOXES& t = gs_store().menu_boxes;
  t.region = GS_REGION{0.0f, 0.0f, 1.0f, 1.0f};
  t.count = 2;
  t.boxes[0] = GS_REGION{0.2f, 0.2f, 0.5f, 0.5f};
  t.boxes[1] = GS_REGION{0.1f, 0.1f, 0.6f, 0.6f};
  PG_UNITYTRANSFORM(true, status);
  struct Case {
    float x, y;
    bool in_region;
    int32_t box;
  };
  // (0.3, 0.3) lies in both boxes and (0.5, 0.5) on the corner of the first, so both give 1. Only
  // the second box holds (0.55, 0.3). The corner (1, 1) still belongs to the region, and a point
  // off the boxes gives 0, not the initial -1.
  for (const Case& c : {Case{0.3f, 0.3f, true, 1}, Case{0.5f, 0.5f, true, 1}, Case{0.55f, 0.3f, true, 2},
                        Case{0.8f, 0.8f, true, 0}, Case{1.0f, 1.0f, true, 0}, Case{1.1f, 0.5f, false, 0}}) {
    bool in_region = false;
    int32_t box = -1;
    GS_CAL_MENUCHOICE(c.x, c.y, in_region, box, status);
    EXPECT_EQ(in_region, c.in_region) << c.x << " " << c.y;
    EXPECT_EQ(box, c.box) << c.x << " " << c.y;
  }
}

TEST_F(Menus, WaitModesDecideWhatEndsTheWait) {
  draw_menu(0, status);
  // The first column's boxes end at x = 0.196 and the second's begin at 0.204, so x = 0.2 hits
  // neither.
  const FakeEvent between = press_at(0.2f, 0.15f);  // inside the region, on the gap between columns
  const FakeEvent outside = press_at(0.65f, 0.9f);
  struct Case {
    const char* what;
    int32_t mode;
    std::vector<FakeEvent> events;
    int32_t type;
    std::string command;
    std::size_t left;  // events not read
  };
  // The types are 1 for a box, 0 for a click off the boxes, 2 for a resize and -1 for nothing.
  // Modes 0, 1 and 2 wait, while mode 10 takes only what is already queued. In these cases any
  // result but a box empties the command, which held "OLD" before the call.
  const std::vector<Case> cases = {
      {"a box", 1, {press_on_box(2)}, 1, "INTEGRATE ", 0},
      {"mode 1 ignores a click between boxes", 1, {between, outside, press_on_box(7)}, 1, "CALIBRANT ", 0},
      {"mode 2 returns a click between boxes", 2, {between, press_on_box(7)}, 0, "", 1},
      {"mode 2 returns a click outside", 2, {outside}, 0, "", 0},
      {"mode 1 returns a resize", 1, {resize_to(800, 600), press_on_box(1)}, 2, "", 1},
      {"mode 0 goes on after a resize", 0, {resize_to(800, 600), press_on_box(1)}, 1, "INPUT     ", 0},
      {"mode 10 finds nothing", 10, {}, -1, "", 0},
      {"mode 10 skips a click between boxes", 10, {between}, -1, "", 0},
      {"mode 10 returns a resize", 10, {resize_to(600, 600)}, 2, "", 0},
      {"mode 10 takes a waiting click", 10, {press_on_box(3)}, 1, "EXIT      ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh driver for each case keeps one case's resize and unread events from the next. The
    // workstation has to be opened and activated again on it, and the menu redrawn in the same
    // place, as the presses were computed from the first drawing.
    fake_x11() = FakeX11{};
    install_fake_x11();
    int32_t s = STATUS_GOOD;
    PG_OPEN_WK(1, 0, 11, s);
    PG_ACTIVATE_WK(1, s);
    draw_menu(0, s);
    fake_x11().events.assign(c.events.begin(), c.events.end());
    int32_t type = 99;
    std::string command = "OLD";
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(7, 7, ITEMS, c.mode, type, command, x, y, s);
    EXPECT_EQ(s, STATUS_GOOD);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(fake_x11().events.size(), c.left);
    if (c.type == 0) {
      // The click comes back in world coordinates, so it is converted to page coordinates before
      // it is compared with the event. In the cases of type 0 the first event is the one returned.
      EXPECT_NEAR(PG_WC2PC(true, x, s), c.events[0].x, 1e-5f);
      EXPECT_NEAR(PG_WC2PC(false, y, s), c.events[0].y, 1e-5f);
    }
    PG_CLOSE_WK(1, s);
  }
}

TEST_F(Menus, ResizeInModeZeroResetsThePageRegions) {
  draw_menu(0, status);
  // A window of 800 by 565 is wider than high, hence a landscape page. The resize alone does not
  // end a mode 0 wait, so a press on a box has to follow.
  fake_x11().events = {resize_to(800, 565), press_on_box(1)};
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 0, type, command, x, y, status);
  ASSERT_EQ(status, STATUS_GOOD);
  GS_REGION menu{};
  GS_INQ_MENUREGION(menu.x_min, menu.y_min, menu.x_max, menu.y_max, status);
  // A landscape page puts the menu at the right.
  EXPECT_NEAR(menu.x_min, 0.8f, 1e-3f);
  EXPECT_NEAR(menu.x_max, 1.0f, 1e-3f);
}

TEST_F(Menus, ClicksAreFoundWhateverGraphTransformationIsInForce) {
  draw_menu(0, status);
  // Set after the menu is drawn. Converted through this window and viewport, the middle of box 5
  // at (0.3, 0.15) would become (30, 5), far from every box, so the lookup has to work in page
  // coordinates.
  PG_DATAWINDOW(-50.0f, 10.0f, 150.0f, 20.0f, status);
  PG_VIEWPORT(0.1f, 0.4f, 0.6f, 0.9f, status);
  fake_x11().events = {press_on_box(5)};
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(command, "TILT      ");
}

TEST_F(Menus, FormPrintReturnsNothingAtOnceForAClickOffTheBoxes) {
  draw_menu(0, status);
  gs_store().form_print = true;
  for (int32_t mode : {0, 1, 2, 10}) {
    // Without form_print, mode 1 would skip the first press and take box 1, and mode 2 would
    // return type 0. Here every mode stops after the first event, leaves the second queued and
    // keeps the old command.
    fake_x11().events = {press_at(0.2f, 0.15f), press_on_box(1)};
    int32_t type = 99;
    std::string command = "OLD";
    float x = 0.0f;
    float y = 0.0f;
    GS_INP_MENUCHOICE(7, 7, ITEMS, mode, type, command, x, y, status);
    EXPECT_EQ(type, -1) << mode;
    EXPECT_EQ(command, "OLD") << mode;
    EXPECT_EQ(fake_x11().events.size(), 1u) << mode;
  }
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Menus, BoxesBeyondTheCallersItemsAreNotChosen) {
  draw_menu(0, status);  // seven boxes in the table
  fake_x11().events = {press_on_box(5), press_on_box(2)};
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  // Only three items are offered although the table holds seven boxes. The press on box 5 counts
  // as a click off the boxes, which mode 1 passes over, and the press on box 2 is taken.
  GS_INP_MENUCHOICE(3, 3, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(command, "INTEGRATE ");
}

TEST_F(Menus, AWindowThatCanNoLongerBeReadEndsTheWait) {
  draw_menu(0, status);
  // With no events queued a waiting mode gets a read failure and reports 139999, whereas mode 10
  // treats the same empty queue as a normal "nothing".
  fake_x11().events.clear();
  int32_t type = 99;
  std::string command = "OLD";
  float x = 0.0f;
  float y = 0.0f;
  ConsoleCapture quiet;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(status, 139999);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(command, "OLD");
}

TEST_F(Menus, ChosenBoxIsPressedShownAndRaisedAndTheGraphTransformationComesBack) {
  draw_menu(0, status);
  // Gives the graph a data region and a page area unlike the menu's page coordinates, so that the
  // checks at the end can tell whether they were put back.
  GS_SET_DDDR(10.0f, 20.0f, 30.0f, 40.0f, status);
  GS_SET_DGPP(0.1f, 0.4f, 0.6f, 0.9f, status);
  fake_x11().primitives.clear();
  fake_x11().calls.clear();
  fake_x11().events = {press_on_box(4)};
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  ASSERT_EQ(status, STATUS_GOOD);
  const auto texts = primitives_of("TEXT");
  // The chosen button is drawn twice, first pressed and then raised, and no other button is
  // redrawn.
  ASSERT_EQ(texts.size(), 2u);
  const GS_REGION b = gs_store().menu_boxes.boxes[3];
  const float d = gs_store().menu_boxes.depth;
  // Pressed: the text moves by half the depth towards the lower right.
  EXPECT_NEAR(texts[0].x[0], (b.x_min + b.x_max + d) / 2.0f, 1e-6f);
  // Raised, the text moves by half the depth the other way. For a depth of 0.01 and a middle of
  // 0.1 the two positions are 0.105 and 0.095.
  EXPECT_NEAR(texts[1].x[0], (b.x_min + b.x_max - d) / 2.0f, 1e-6f);
  EXPECT_EQ(texts[0].text, "OUTPUT    ");
  EXPECT_EQ(texts[0].attributes.text_colour, 105);
  EXPECT_EQ(texts[0].attributes.fill_colour, 106);
  EXPECT_EQ(texts[0].attributes.line_colour, 101);
  EXPECT_EQ(calls_named("UPDATE"), 1);
  float w[4];
  PG_INQ_DATAWINDOW(w[0], w[1], w[2], w[3], status);
  EXPECT_FLOAT_EQ(w[0], 10.0f);
  EXPECT_FLOAT_EQ(w[3], 40.0f);
  PG_INQ_VIEWPORT(w[0], w[1], w[2], w[3], status);
  EXPECT_FLOAT_EQ(w[1], 0.4f);
}

TEST_F(Menus, MouseChoiceIsRecordedAndLogged) {
  std::string macro = "menu_record.mac";
  std::string log = "menu_record.log";
  IO_OPEN_OUTMACRO(true, false, macro, status);
  IO_OPEN_LOGFILE(false, log, status);
  ASSERT_EQ(status, STATUS_GOOD);
  draw_menu(0, status);
  fake_x11().events = {press_on_box(2), press_at(0.2f, 0.15f)};
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  // Mode 2 is needed here: mode 1 would pass over the press in the gap and wait for an event that
  // never comes.
  GS_INP_MENUCHOICE(7, 7, ITEMS, 2, type, command, x, y, status);  // off the boxes: nothing written
  ASSERT_EQ(status, STATUS_GOOD);
  // The units are closed before the files are read so that all written text is in them. Closing
  // them directly is paired with resetting the flags by hand, so the shared state no longer claims
  // an open macro and log.
  unit_close(RECORD_MACRO_UNIT);
  unit_close(LOG_UNIT);
  io_state().RECORDING = false;
  io_state().LOG_OPEN = false;
  const std::string recorded = read_file(macro);
  // Eleven characters are a newline, the nine of INTEGRATE and a newline. As they must end the
  // file, this also shows that the click off the boxes recorded nothing.
  EXPECT_EQ(recorded.substr(recorded.size() - 11), "\nINTEGRATE\n");
  EXPECT_NE(read_file(log).find("GRAPHICAL MENU: INTEGRATE\n"), std::string::npos);
  EXPECT_EQ(read_file(log).find("GRAPHICAL MENU: \n"), std::string::npos);
}

TEST_F(Menus, MacroChoosesByAbbreviationRecordsTheFullTextAndHandsBackAtItsEnd) {
  // Case does not matter, and three letters suffice: "int" parts from INPUT at its third letter.
  write_file("menu_choice.mac", "int\nEXI\n");
  std::string in_name = "menu_choice.mac";
  std::string rec_name = "menu_choice_rec.mac";
  {
    ConsoleCapture quiet;
    IO_OPEN_INMACRO(false, in_name, status);
    IO_OPEN_OUTMACRO(true, false, rec_name, status);
  }
  ASSERT_EQ(status, STATUS_GOOD);
  draw_menu(0, status);
  fake_x11().primitives.clear();
  int32_t type = 0;
  // The command passed in serves as the default shown in brackets in the prompt. It and the odd x
  // and y values also reveal whether a call that chooses nothing alters its arguments.
  std::string command = "INPUT";
  float x = 7.0f;
  float y = 8.0f;
  ConsoleCapture console;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(command, "INTEGRATE");
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(command, "EXIT");
  // The macro has no lines left, so this call returns -1 with a good status and the old command,
  // and input goes back to the window.
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  const std::string out = console.text();
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(command, "EXIT");
  EXPECT_FLOAT_EQ(x, 7.0f);
  EXPECT_NE(out.find("MENU CHOICE (GRAPHICAL INPUT) [INPUT]:"), std::string::npos) << out;
  EXPECT_NE(out.find("INFO: Control returned to graphics window"), std::string::npos) << out;
  EXPECT_TRUE(primitives_of("TEXT").empty());
  // While the macro supplies the choices the window is not asked for events, and no button is
  // highlighted.
  EXPECT_EQ(fake_x11().event_calls, 0);
  unit_close(RECORD_MACRO_UNIT);
  io_state().RECORDING = false;
  const std::string recorded = read_file(rec_name);
  EXPECT_NE(recorded.find("\nINTEGRATE\nEXIT\n"), std::string::npos) << recorded;

  // The next choice comes from the window.
  fake_x11().events = {press_on_box(6)};
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(command, "BEAM      ");
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(Menus, WithoutAWindowChoicesAreReadAsTextAndEndOfInputIsAnEscape) {
  GS_CLOSE_GRAPHICS(status);
  fake_x11().calls.clear();
  // One line for two calls: the second meets the end of the input. Unlike the end of a macro, this
  // returns the user escape status, since there is no window to go back to.
  set_input("out\n");
  int32_t type = 0;
  std::string command = "INPUT";
  float x = 0.0f;
  float y = 0.0f;
  ConsoleCapture console;
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(type, 1);
  EXPECT_EQ(command, "OUTPUT");
  GS_INP_MENUCHOICE(7, 7, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(status, STATUS_USER_ESCAPE);
  EXPECT_EQ(type, -1);
  EXPECT_EQ(command, "OUTPUT");
  EXPECT_TRUE(fake_x11().calls.empty());
  console.text();
}

TEST_F(Menus, ChoiceArgumentErrors) {
  int32_t type = 0;
  std::string command;
  float x = 0.0f;
  float y = 0.0f;
  GS_INP_MENUCHOICE(0, 0, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(status, 140001);
  // Clears the first error, so that the next code can only come from the second call, where the
  // count of 4 exceeds the capacity of 3.
  status = STATUS_GOOD;
  GS_INP_MENUCHOICE(3, 4, ITEMS, 1, type, command, x, y, status);
  EXPECT_EQ(status, 140005);
}

}  // namespace
}  // namespace talvo::test::menus_test
