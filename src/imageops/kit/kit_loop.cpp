/*
 * Adapts an interface's rows and hooks to the general menu loop and runs it. Row actions and
 * clicks go through on_kit_turn, which gives them the records of that moment and copies their
 * decisions back to the loop's own turn. The loop gets the rows through a callback, so an
 * interface can change them between turns. The sub-menu functions are ready-made hooks for before,
 * turn_ends and draw_display.
 */
#include "imageops/kit/kit_loop.h"

#include <memory>
#include <utility>

#include "dialogue/status.h"
#include "graphics/system/widgets/menu_loop.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/image_click.h"
#include "records/main_state.h"

namespace talvo {

namespace {

// The turn of a kit row over a turn of the menu loop, with the records as
// they are after the wait; what the row decides is handed back.
template <class Answer>
void on_kit_turn(kit_context& context, menu_turn& mt, Answer answer, int32_t& status) {
  // The context's own function takes precedence; without one the current pointer is dereferenced,
  // so it must be set by the time a turn is handled.
  IMAGE_RECORD& data = context.data ? context.data() : *record_pointers().current_data;
  EXPERIMENT_RECORD& experiment =
      context.experiment ? context.experiment() : *record_pointers().current_experiment;
  kit_turn t{mt, context, data, experiment};
  answer(t, status);
  mt.leave = t.leave;
  mt.stop = t.stop;
  mt.page_again = std::move(t.page_again);
}

// An interface's own handler replaces the default read-out altogether. With undefined data and
// both options unset no branch runs, and the redraw flags stay as they came.
void click(const kit_interface& ui, kit_turn& t, int32_t& status) {
  if (ui.click) {
    ui.click(t, status);
  } else if (t.data.defined || ui.read_out_without_data) {
    TVO_CLICK(t.data, t.in.x, t.in.y, t.experiment, t.redraw_display, t.redraw_menu, status);
  } else if (ui.quiet_click_without_data) {
    t.redraw_display = false;
    t.redraw_menu = false;
  }
}

void answer(const kit_interface& ui, const kit_row& row, kit_turn& t, int32_t& status) {
  if (row.needs_data && !t.data.defined) {
    GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
    t.redraw_display = ui.display_after_refusal && row.display_when_refused;
    return;
  }
  if (row.action) row.action(t, status);
  // The row's redraw can only take drawing away from what the action left: menu_only clears the
  // display flag, nothing clears both, and everything changes neither.
  if (row.redraw != kit_redraw::everything) t.redraw_display = false;
  if (row.redraw == kit_redraw::nothing) t.redraw_menu = false;
}

}  // namespace

void draw_interface_menu(const interface_menu_layout& layout, const std::vector<std::string>& titles,
                         const std::vector<std::string>& items, int32_t& status) {
  set_workbench_layout(layout.narrow_fill, layout.narrow_columns, layout.title_characters, layout.item_characters,
                       status);
  draw_workbench_menu(titles, items, status);
}

void run_kit_action(const kit_row& row, kit_context& context, menu_turn& turn, int32_t& status) {
  on_kit_turn(
      context, turn,
      [&row](kit_turn& t, int32_t& s) {
        if (row.action) row.action(t, s);
      },
      status);
}

bool sub_menu_other_input(menu_turn& turn, int32_t& status) {
  // Types 0, 1 and 2 are passed on; a type of 3 or -1, say, is answered here with the redraw flags
  // untouched.
  return status == STATUS_GOOD && (turn.in.type < 0 || turn.in.type > 2);
}

bool sub_menu_turn_ends(bool leave, int32_t& status) {
  // The escape is reset before the status is tested, so a user escape ends the row's work but not
  // the menu.
  IO_RESET_ESCAPE(status);
  return status != STATUS_GOOD || leave;
}

bool sub_menu_choices_only(menu_turn& turn, int32_t& status) {
  if (status != STATUS_GOOD || turn.in.type == 1 || turn.in.type == 2) return false;
  turn.redraw_display = false;
  turn.redraw_menu = false;
  return true;
}

bool sub_menu_ends_with_escape(bool leave, int32_t& status) { return status != STATUS_GOOD || leave; }

std::function<void(int32_t&)> from_second_turn(std::function<void(int32_t&)> draw) {
  return [draw = std::move(draw), first = std::make_shared<bool>(true)](int32_t& status) {
    // The flag is behind a shared pointer because copying a std::function copies its captures:
    // every copy then sees the same first turn.
    if (!*first) draw(status);
    *first = false;
  };
}

void run_kit_loop(const kit_interface& ui, kit_context& context, int32_t& status) {
  menu_loop loop;
  loop.rows = [&ui, &context]() {
    std::vector<menu_row> rows;
    for (kit_row& row : ui.rows()) {
      // The vector of kit rows ends with this callback while the action runs later, so the action
      // shares ownership of its row.
      auto kept = std::make_shared<const kit_row>(std::move(row));
      rows.push_back({kept->item, kept->help, menu_redraw::everything,
                      [&ui, &context, kept](menu_turn& mt, int32_t& status) {
                        on_kit_turn(
                            context, mt, [&](kit_turn& t, int32_t& s) { answer(ui, *kept, t, s); }, status);
                      }});
    }
    return rows;
  };
  loop.help = ui.help;
  loop.draw_display = ui.draw_display;
  loop.menu_with_display = ui.layout.menu_with_display;
  // The menu and the wait go to the graphics system itself, not through the
  // binding: callers that put a recording binding in for their own boxes
  // still drive these menus from the input.
  loop.draw_menu = [&ui](const std::vector<std::string>& items, int32_t& status) {
    if (ui.draw_menu) return ui.draw_menu(items, status);
    draw_interface_menu(ui.layout, ui.titles, items, status);
  };
  loop.wait = [&ui](const std::vector<std::string>& items, int32_t& status) {
    return wait_for_choice(items, ui.mode, status);
  };
  loop.click = [&ui, &context](menu_turn& mt, int32_t& status) {
    on_kit_turn(context, mt, [&](kit_turn& t, int32_t& s) { click(ui, t, s); }, status);
  };
  loop.before = ui.before;
  loop.turn_ends = ui.turn_ends;
  loop.own_page_left = ui.own_page_left;
  run_menu_loop(loop, status);
}

}  // namespace talvo
