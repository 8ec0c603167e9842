#include "graphics/system/widgets/menu_loop.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/console/stdin_reader.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/session/page_painter.h"

namespace talvo {

namespace {

// Of the menu loop that ended last, a sub-menu of the loop running now
// where one ran during a turn: how many loops have ended, whether the last
// one left its own page shown (its display and menu as its last wait
// showed them), and the window's drawings then, so that a page drawn after
// it (the results of the sub-menu's command) is told apart.
struct ended_loop {
  std::size_t ends = 0;
  bool own_page = false;
  std::optional<std::size_t> drawings;
};
ended_loop g_last_ended;

void draw_menu(const menu_loop& loop, const std::vector<std::string>& items, int32_t& status) {
  if (loop.draw_menu) return loop.draw_menu(items, status);
  MacroGraphics& g = macro_graphics();
  g.GS_SET_MENULAYOUT(loop.fill_order, loop.columns, loop.title_characters, loop.item_characters, status);
  g.GS_FMENU(loop.titles, items, status);
}

menu_input wait(const menu_loop& loop, const std::vector<std::string>& items, int32_t& status) {
  if (loop.wait) return loop.wait(items, status);
  menu_input in;
  macro_graphics().GS_INP_MENUCHOICE(items, loop.mode, in.type, in.command, in.x, in.y, status);
  in.command = std::string(trim_blanks(in.command));
  if (in.command.empty()) in.command = "null";
  return in;
}

// The wait for the turn's input. Where the page shown is the display and
// the menu that the loop drew at this turn, or a page that an answer left
// shown and can draw again asking nothing (`answer_page`) with the menu
// over it, a resize of the window that the wait does not read itself (a
// typed choice, the next line of a macro, a pause) draws them afresh for
// the window's new shape, as the loop does after a resize that the wait
// reads. Any other page an answer drew and left shown (a contour plot, a
// read-out) is drawn again as it was drawn.
menu_input wait_drawing_afresh(const menu_loop& loop, const std::vector<std::string>& items, bool loops_page,
                               const std::function<void(int32_t&)>& answer_page, int32_t& status) {
  if (!answer_page && !loops_page) return wait(loop, items, status);
  const page_painter painter([&loop, &items, &answer_page](int32_t& s) {
    gs_follow_page_shape(s);
    if (answer_page)
      answer_page(s);
    else if (loop.draw_display)
      loop.draw_display(s);
    draw_menu(loop, items, s);
    return true;
  });
  return wait(loop, items, status);
}

}  // namespace

bool menu_input_answered(const menu_input& in, bool& redraw_display, bool& redraw_menu, int32_t status) {
  if (status != STATUS_GOOD || in.type == 2) return true;
  if (in.type == -2 || (in.type != 0 && in.command == "null")) {
    redraw_display = false;
    redraw_menu = false;
    return true;
  }
  return false;
}

bool interface_turn_ends(bool leave, int32_t& status) {
  if (status == STATUS_USER_ESCAPE || (status == STATUS_NO_RESPONSE && stdin_at_end())) {
    if (stdin_at_end()) leave = true;
    IO_STATUS_RESET(status);
  }
  return status != STATUS_GOOD || leave;
}

menu_row exit_row(std::string help) {
  return {"EXIT", std::move(help), menu_redraw::nothing, [](menu_turn& t, int32_t&) { t.leave = true; }};
}

menu_row help_row(std::string help) {
  return {"?", std::move(help), menu_redraw::everything,
          [](menu_turn& t, int32_t& status) { macro_graphics().GS_MESSAGE(t.help, status); }};
}

void run_menu_loop(const menu_loop& loop, int32_t& status) {
  bool redraw_display = true;
  bool redraw_menu = true;
  // The page an answer left shown, while it is shown and can be drawn
  // again: until the display is drawn or another answer or click acts.
  std::function<void(int32_t&)> answer_page;
  // The wait read a resize of the window while that page was shown: it is
  // drawn again for the new shape, not the display.
  bool answer_page_again = false;
  // The display is shown under the menu without being drawn at this turn:
  // a sub-menu run by the last answer left its own page, which shows the
  // same records, and the menu is drawn over it.
  bool display_left = false;
  for (;;) {
    const std::vector<menu_row> rows = loop.rows();
    const std::vector<std::string> items = row_items(rows);
    const std::vector<std::string> help = loop.help ? loop.help() : row_help(rows);
    if (answer_page_again) answer_page(status);
    answer_page_again = false;
    const bool display_drawn = redraw_display && loop.draw_display;
    if (display_drawn) {
      answer_page = nullptr;
      loop.draw_display(status);
      if (loop.menu_with_display) redraw_menu = true;
    }
    if (redraw_menu) draw_menu(loop, items, status);
    const bool loops_page = redraw_menu && (display_drawn || display_left || !loop.draw_display);
    display_left = false;
    redraw_display = true;
    redraw_menu = true;
    const bool own_page_shown = loops_page && !answer_page;
    const menu_input in = wait_drawing_afresh(loop, items, loops_page, answer_page, status);
    menu_turn t{in, help, redraw_display, redraw_menu};

    if (loop.before && loop.before(t, status)) {
      // Answered in the menu's own way.
    } else if (menu_input_answered(in, redraw_display, redraw_menu, status)) {
      answer_page_again = in.type == 2 && answer_page && status == STATUS_GOOD;
      if (answer_page_again) redraw_display = false;
    } else if (in.type == 0) {
      if (loop.click) loop.click(t, status);
      answer_page = std::move(t.page_again);
    } else if (const menu_row* row = find_row(rows, in.command)) {
      const std::size_t ends_before = g_last_ended.ends;
      if (row->action) row->action(t, status);
      answer_page = std::move(t.page_again);
      if (row->redraw != menu_redraw::everything) redraw_display = false;
      if (row->redraw == menu_redraw::nothing) redraw_menu = false;
      display_left = g_last_ended.ends != ends_before && g_last_ended.own_page &&
                     g_last_ended.drawings == pg_page_drawings() && !answer_page && status == STATUS_GOOD;
    }

    // The turn drew nothing and asks nothing drawn again: the page of the
    // wait is still the one shown.
    const bool own_page_kept = own_page_shown && !answer_page && !redraw_display && !redraw_menu;
    const auto report_page = [&loop, own_page_kept, &status] {
      const bool own_page = own_page_kept && status == STATUS_GOOD;
      g_last_ended = {g_last_ended.ends + 1, own_page, pg_page_drawings()};
      if (loop.own_page_left) *loop.own_page_left = own_page;
    };
    if (t.stop) return report_page();
    const bool ends = loop.turn_ends ? loop.turn_ends(t.leave, status) : interface_turn_ends(t.leave, status);
    if (ends) return report_page();
  }
}

}  // namespace talvo
