// The painter that draws the page shown afresh after a resize met while the
// program waits for something else than the window: its scope, its own
// status, its held-back messages, its nesting and its guard against a
// resize during its own drawing; and the menu loop's painter, set where the
// page shown is the display and the menu the loop drew at that turn.
#include "graphics/system/session/page_painter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/gui_script.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/system/gs_fixture.h"
#include "graphics/system/widgets/menu_loop.h"

using namespace talvo;

namespace page_painter_test {
namespace {

// The painter the window holds, and the window's drawings.
bool (*g_window_painter)() = nullptr;
std::size_t g_drawings = 0;

// The next of the choices, as a wait of a menu reads it.
menu_input next_choice(std::deque<std::string>& choices) {
  menu_input in;
  in.type = GS_INPUT_CHOICE;
  in.command = choices.front();
  choices.pop_front();
  return in;
}

class PagePainter : public test::GsTest {
 protected:
  void SetUp() override {
    GsTest::SetUp();
    kept_ = pg_x11().set_page_painter;
    kept_drawings_ = pg_x11().page_drawings;
    pg_x11().set_page_painter = [](bool (*painter)()) { g_window_painter = painter; };
    // The drawings are not counted unless a test counts them.
    pg_x11().page_drawings = nullptr;
    g_window_painter = nullptr;
    g_drawings = 0;
  }
  void TearDown() override {
    pg_x11().set_page_painter = kept_;
    pg_x11().page_drawings = kept_drawings_;
    GsTest::TearDown();
  }
  static void count_drawings() {
    pg_x11().page_drawings = [] { return g_drawings; };
  }
  // The window resized during a wait: true when the page was drawn afresh,
  // false when the window draws its page record again.
  static bool resized() { return g_window_painter != nullptr && g_window_painter(); }

 private:
  void (*kept_)(bool (*)()) = nullptr;
  std::size_t (*kept_drawings_)() = nullptr;
};

TEST_F(PagePainter, DrawsThePageWhileItLivesWithoutTouchingTheCallersStatusOrConsole) {
  EXPECT_FALSE(resized());
  int painted = 0;
  {
    const page_painter painter([&painted](int32_t& s) {
      ++painted;
      IO_WRITE("WARNING: written when the page was first drawn", s);
      return true;
    });
    test::ConsoleCapture out;
    EXPECT_TRUE(resized());
    EXPECT_EQ(out.text(), "");
  }
  EXPECT_EQ(painted, 1);
  EXPECT_FALSE(resized());
  EXPECT_EQ(status, STATUS_GOOD);
}

TEST_F(PagePainter, APainterThatFailsOrDrawsNothingLeavesThePageToTheRecord) {
  {
    const page_painter painter([](int32_t& s) {
      status_fail(s, GS_BASE + 13, "Subroutine GS_FAILED_DRAWING ");
      return true;
    });
    EXPECT_FALSE(resized());
  }
  EXPECT_EQ(trim_blanks(io_error_position()), "");
  {
    const page_painter painter([](int32_t&) { return false; });
    EXPECT_FALSE(resized());
  }
  // Where the window counts its drawings: one that drew nothing, as one
  // whose display and menu its caller drew, would leave the window blank.
  count_drawings();
  bool draws = false;
  const page_painter painter([&draws](int32_t&) {
    if (draws) ++g_drawings;
    return true;
  });
  EXPECT_FALSE(resized());
  draws = true;
  EXPECT_TRUE(resized());
}

TEST_F(PagePainter, TheInnermostDrawsAndAResizeDuringItsDrawingIsLeftToTheRecord) {
  std::vector<std::string> drawn;
  bool again = true;
  const page_painter outer([&drawn](int32_t&) {
    drawn.push_back("outer");
    return true;
  });
  {
    const page_painter inner([&](int32_t&) {
      drawn.push_back("inner");
      again = resized();
      return true;
    });
    EXPECT_TRUE(resized());
    EXPECT_FALSE(again);
  }
  EXPECT_TRUE(resized());
  EXPECT_EQ(drawn, (std::vector<std::string>{"inner", "outer"}));
}

// At each wait of the loop the window is resized: the display and the menu
// are drawn afresh where the turn drew them, not where the answer before
// left a page of its own ("QUIET") or only the menu was drawn ("MENU").
TEST_F(PagePainter, TheMenuLoopDrawsAfreshThePageItDrewAtTheTurn) {
  test::GuiScript g;
  int displays = 0;
  const auto row = [](const std::string& item, menu_redraw redraw) {
    return menu_row{item, item + ": help", redraw, [](menu_turn&, int32_t&) {}};
  };
  menu_loop loop;
  loop.rows = [&row] {
    return std::vector<menu_row>{exit_row(), row("QUIET", menu_redraw::nothing), row("MENU", menu_redraw::menu_only),
                                 row("ALL", menu_redraw::everything)};
  };
  loop.draw_display = [&displays](int32_t&) { ++displays; };
  std::deque<std::string> choices = {"QUIET", "MENU", "ALL", "EXIT"};
  std::vector<bool> afresh;
  std::vector<int> drawn;  // displays and menus drawn by each resize
  loop.wait = [&](const std::vector<std::string>&, int32_t&) {
    const int displays_before = displays;
    const std::size_t menus_before = g.menu_titles.size();
    afresh.push_back(resized());
    drawn.push_back(displays - displays_before + 10 * static_cast<int>(g.menu_titles.size() - menus_before));
    return next_choice(choices);
  };
  run_menu_loop(loop, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(afresh, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(drawn, (std::vector<int>{11, 0, 0, 11}));
  EXPECT_FALSE(resized());
}

// A sub-menu run by an answer ("SUB", a menu loop of its own left at once
// on its own page) leaves the display under the loop's menu: at the next
// wait the loop's display and menu are drawn afresh. Not where the answer
// drew a page of its own after the sub-menu ("SUB, THEN RESULTS"), nor
// after an answer that only leaves the menu to be drawn again ("MENU").
TEST_F(PagePainter, TheMenuLoopDrawsAfreshItsPageAfterASubMenuLeftOnItsOwnPage) {
  test::GuiScript g;
  count_drawings();
  const auto sub_menu = [](menu_turn&, int32_t& s) {
    menu_loop sub;
    sub.rows = [] { return std::vector<menu_row>{exit_row()}; };
    sub.draw_display = [](int32_t&) { ++g_drawings; };
    sub.wait = [](const std::vector<std::string>&, int32_t&) {
      std::deque<std::string> leave = {"EXIT"};
      return next_choice(leave);
    };
    run_menu_loop(sub, s);
  };
  menu_loop loop;
  loop.rows = [&sub_menu] {
    return std::vector<menu_row>{
        exit_row(), menu_row{"SUB", "SUB: help", menu_redraw::menu_only, sub_menu},
        menu_row{"SUB, THEN RESULTS", "help", menu_redraw::menu_only,
                 [&sub_menu](menu_turn& t, int32_t& s) {
                   sub_menu(t, s);
                   ++g_drawings;
                 }},
        menu_row{"MENU", "MENU: help", menu_redraw::menu_only, [](menu_turn&, int32_t&) {}}};
  };
  loop.draw_display = [](int32_t&) { ++g_drawings; };
  std::deque<std::string> choices = {"SUB", "SUB, THEN RESULTS", "MENU", "SUB", "EXIT"};
  std::vector<bool> afresh;
  loop.wait = [&](const std::vector<std::string>&, int32_t&) {
    afresh.push_back(resized());
    return next_choice(choices);
  };
  run_menu_loop(loop, status);
  EXPECT_EQ(status, STATUS_GOOD);
  EXPECT_EQ(afresh, (std::vector<bool>{true, true, false, false, true}));
  EXPECT_FALSE(resized());
}

// A page an answer left shown and can draw again ("LINES") is drawn afresh
// with the menu over it at each wait while it is shown: after an input that
// draws nothing again too, and after a resize that the wait read itself
// ("resized"), which draws that page again, not the display; not once
// another answer drew over it ("NOTE") nor once the loop drew its display
// again ("ALL").
TEST_F(PagePainter, TheMenuLoopDrawsAfreshThePageAnAnswerLeftShown) {
  test::GuiScript g;
  int displays = 0;
  int pages = 0;
  menu_loop loop;
  loop.rows = [&pages] {
    const auto row = [](const std::string& item, menu_redraw redraw, std::function<void(menu_turn&, int32_t&)> act) {
      return menu_row{item, item + ": help", redraw, std::move(act)};
    };
    return std::vector<menu_row>{
        exit_row(),
        row("LINES", menu_redraw::menu_only,
            [&pages](menu_turn& t, int32_t&) { t.page_again = [&pages](int32_t&) { ++pages; }; }),
        row("NOTE", menu_redraw::menu_only, [](menu_turn&, int32_t&) {}),
        row("ALL", menu_redraw::everything, [](menu_turn&, int32_t&) {})};
  };
  loop.draw_display = [&displays](int32_t&) { ++displays; };
  std::deque<std::string> choices = {"LINES", "null", "resized", "NOTE", "LINES", "ALL", "EXIT"};
  int pages_at_resize = 0;
  std::vector<bool> afresh;
  std::vector<int> drawn;  // displays, menus and answer pages drawn by each resize
  loop.wait = [&](const std::vector<std::string>&, int32_t&) {
    const int displays_before = displays;
    const int pages_before = pages;
    const std::size_t menus_before = g.menu_titles.size();
    afresh.push_back(resized());
    drawn.push_back(displays - displays_before + 10 * static_cast<int>(g.menu_titles.size() - menus_before) +
                    100 * (pages - pages_before));
    menu_input in;
    in.type = GS_INPUT_CHOICE;
    in.command = choices.front();
    choices.pop_front();
    if (in.command == "resized") {
      in.type = 2;
      pages_at_resize = pages;
    }
    return in;
  };
  run_menu_loop(loop, status);
  EXPECT_EQ(status, STATUS_GOOD);
  // After the resize the wait read: the answer's page and the menu, drawn
  // by the loop, then by the painter at the wait.
  EXPECT_EQ(afresh, (std::vector<bool>{true, true, true, true, false, true, true}));
  EXPECT_EQ(drawn, (std::vector<int>{11, 110, 110, 110, 0, 110, 11}));
  // Twice by the painter before the resize, once by the loop after it and
  // twice by the painter after that.
  EXPECT_EQ(pages_at_resize, 2);
  EXPECT_EQ(pages, 5);
  EXPECT_FALSE(resized());
}

}  // namespace
}  // namespace page_painter_test
