// The one menu loop: menus, waits and help boxes through the binding, rows
// answered with what they ask drawn again, the inputs that are no choice,
// and the end of the loop.
#include "graphics/system/widgets/menu_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "fileio/gui_script.h"
#include "graphics/system/gs_fixture.h"

using namespace talvo;

namespace menu_loop_test {
namespace {

// The binding answering the waits with scripted inputs, in order.
class ScriptedInputs : public test::GuiScript {
 public:
  struct input {
    int type;
    std::string command;
    float x = 0.0f;
    float y = 0.0f;
    int32_t status = STATUS_GOOD;
  };
  std::deque<input> inputs;
  int waits = 0;

  void GS_INP_MENUCHOICE(const std::vector<std::string>&, int mode, int& type, std::string& command, float& x,
                         float& y, int32_t& status) override {
    ++waits;
    modes.push_back(mode);
    // An ended script leaves as the end of the input would.
    const input in = inputs.empty() ? input{GS_INPUT_CHOICE, "EXIT"} : inputs.front();
    if (!inputs.empty()) inputs.pop_front();
    type = in.type;
    command = in.command;
    x = in.x;
    y = in.y;
    status = in.status;
  }
  std::vector<int> modes;
};

class MenuLoop : public test::GsTest {
 protected:
  ScriptedInputs g;
  int displays = 0;
  std::vector<std::string> acted;

  menu_loop loop_of(std::vector<menu_row> rows) {
    menu_loop loop;
    loop.rows = [rows] { return rows; };
    loop.draw_display = [this](int32_t&) { ++displays; };
    loop.titles = {"TITLE"};
    loop.fill_order = 1;
    loop.columns = 2;
    loop.title_characters = 14;
    loop.item_characters = 9;
    return loop;
  }
  menu_row row(const std::string& item, menu_redraw redraw = menu_redraw::everything) {
    return {item, item + ": help", redraw, [this, item](menu_turn&, int32_t&) { acted.push_back(item); }};
  }
};

TEST_F(MenuLoop, ShowsTheMenuAnswersTheRowsAndDrawsAgainWhatTheyAsk) {
  menu_loop loop = loop_of({exit_row(), help_row(), row("COUNT", menu_redraw::menu_only),
                            row("QUIET", menu_redraw::nothing)});
  g.inputs = {{GS_INPUT_CHOICE, "?"}, {GS_INPUT_CHOICE, "COUNT   "}, {GS_INPUT_CHOICE, "QUIET"},
              {GS_INPUT_CHOICE, "EXIT"}};
  run_menu_loop(loop, status);

  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(acted, (std::vector<std::string>{"COUNT", "QUIET"}));
  const std::vector<std::string> items = {"EXIT", "?", "COUNT", "QUIET"};
  EXPECT_EQ(g.menu_items, items);
  ASSERT_EQ(g.messages.size(), 1u);
  EXPECT_EQ(g.messages[0], (std::vector<std::string>{"EXIT: Exit menu", "?: This help on the menu choices",
                                                     "COUNT: help", "QUIET: help"}));
  // "?" draws both again, "COUNT" the menu alone, "QUIET" nothing.
  EXPECT_EQ(displays, 2);
  EXPECT_EQ(g.menu_titles.size(), 3u);
  EXPECT_EQ(g.menu_titles[0], (std::vector<std::string>{"TITLE"}));
  ASSERT_EQ(g.layouts.size(), 3u);
  EXPECT_EQ(g.layouts[0].fill_order, 1);
  EXPECT_EQ(g.layouts[0].columns, 2);
  EXPECT_EQ(g.layouts[0].title_chars, 14);
  EXPECT_EQ(g.layouts[0].item_chars, 9);
  EXPECT_EQ(g.waits, 4);
  EXPECT_EQ(g.modes[0], 2);
}

TEST_F(MenuLoop, AnswersTheInputsThatAreNoChoice) {
  struct Case {
    const char* what;
    ScriptedInputs::input in;
    std::vector<std::string> acted;
    int displays;  // over the first two turns
  };
  const Case cases[] = {
      {"a click goes to the click", {GS_INPUT_OFF_BOXES, "", 3.0f, 4.0f}, {"click 3,4"}, 2},
      {"a resized window draws everything", {GS_INPUT_REDRAW, ""}, {}, 2},
      {"no choice draws nothing", {GS_INPUT_NOTHING, "  "}, {}, 1},
      {"an unknown item is passed over", {GS_INPUT_CHOICE, "OTHER"}, {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    displays = 0;
    acted.clear();
    menu_loop loop = loop_of({exit_row(), row("ROW")});
    loop.click = [this](menu_turn& t, int32_t&) {
      acted.push_back("click " + std::to_string(static_cast<int>(t.in.x)) + "," +
                      std::to_string(static_cast<int>(t.in.y)));
    };
    g.inputs = {c.in, {GS_INPUT_CHOICE, "EXIT"}};
    run_menu_loop(loop, status);
    EXPECT_EQ(status, STATUS_GOOD);
    EXPECT_EQ(acted, c.acted);
    EXPECT_EQ(displays, c.displays);
  }
}

TEST_F(MenuLoop, AMenuOverItsDisplayIsDrawnWheneverTheDisplayIs) {
  // A row that keeps the menu but draws the display again: a menu drawn
  // over its display must come back with it.
  const auto display_only = [this](menu_turn& t, int32_t&) {
    acted.push_back("PLOT");
    t.redraw_menu = false;
  };
  for (const bool with_display : {false, true}) {
    SCOPED_TRACE(with_display ? "menu over the display" : "menu beside the display");
    g.inputs = {{GS_INPUT_CHOICE, "PLOT"}, {GS_INPUT_CHOICE, "EXIT"}};
    g.menu_titles.clear();
    displays = 0;
    menu_loop loop = loop_of({exit_row(), {"PLOT", "PLOT: help", menu_redraw::everything, display_only}});
    loop.menu_with_display = with_display;
    status = STATUS_GOOD;
    run_menu_loop(loop, status);
    EXPECT_EQ(status, STATUS_GOOD);
    // The first turn draws both; after PLOT the display is drawn again, and
    // the menu only where it lies over the display.
    EXPECT_EQ(displays, 2);
    EXPECT_EQ(g.menu_titles.size(), with_display ? 2u : 1u);
  }
}

TEST_F(MenuLoop, AnInputOfTheMenusOwnIsAnsweredFirst) {
  menu_loop loop = loop_of({exit_row(), row("ROW")});
  loop.before = [this](menu_turn& t, int32_t&) {
    if (t.in.type != GS_INPUT_NOTHING) return false;
    acted.push_back("own");
    return true;
  };
  g.inputs = {{GS_INPUT_NOTHING, ""}, {GS_INPUT_CHOICE, "ROW"}};
  run_menu_loop(loop, status);
  EXPECT_EQ(acted, (std::vector<std::string>{"own", "ROW"}));
}

TEST_F(MenuLoop, EndsOnABadStatusOrWhereARowStops) {
  {
    menu_loop loop = loop_of({exit_row(), row("ROW")});
    g.inputs = {{GS_INPUT_CHOICE, "ROW", 0.0f, 0.0f, TVO_BASE + 3}};
    run_menu_loop(loop, status);
    EXPECT_EQ(status, TVO_BASE + 3);
    EXPECT_TRUE(acted.empty());
    EXPECT_EQ(g.waits, 1);
  }
  {
    status = STATUS_GOOD;
    g.waits = 0;
    menu_loop loop = loop_of({{"STOP", "", menu_redraw::everything, [](menu_turn& t, int32_t& s) {
                                 s = STATUS_USER_ESCAPE;
                                 t.stop = true;
                               }}});
    g.inputs = {{GS_INPUT_CHOICE, "STOP"}};
    run_menu_loop(loop, status);
    // Stopped at once: the escape is not reset.
    EXPECT_EQ(status, STATUS_USER_ESCAPE);
    EXPECT_EQ(g.waits, 1);
  }
}

}  // namespace
}  // namespace menu_loop_test
