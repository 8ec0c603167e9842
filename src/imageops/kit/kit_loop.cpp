#include "imageops/kit/kit_loop.h"

#include "dialogue/status.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/data_readout.h"
#include "records/main_state.h"

namespace talvo {

namespace {

const kit_row* find_row(const std::vector<kit_row>& rows, const std::string& item) {
  for (const kit_row& row : rows)
    if (row.item == item) return &row;
  return nullptr;
}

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
  if (row.redraw != kit_redraw::everything) t.redraw_display = false;
  if (row.redraw == kit_redraw::nothing) t.redraw_menu = false;
}

}  // namespace

std::vector<std::string> row_items(const std::vector<kit_row>& rows) {
  std::vector<std::string> items;
  items.reserve(rows.size());
  for (const kit_row& row : rows) items.push_back(row.item);
  return items;
}

std::vector<std::string> row_help(const std::vector<kit_row>& rows) {
  std::vector<std::string> help;
  help.reserve(rows.size());
  for (const kit_row& row : rows) help.push_back(row.help);
  return help;
}

void run_kit_loop(const kit_interface& ui, kit_context& context, int32_t& status) {
  bool redraw_display = true;
  bool redraw_menu = true;
  for (;;) {
    const std::vector<kit_row> rows = ui.rows();
    const std::vector<std::string> items = row_items(rows);
    const std::vector<std::string> help = ui.help ? ui.help() : row_help(rows);
    const menu_input in = interface_menu_turn(ui.titles, items, ui.layout, ui.mode, ui.draw_display, redraw_display,
                                              redraw_menu, status);
    IMAGE_RECORD& data = context.data ? context.data() : *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment =
        context.experiment ? context.experiment() : *record_pointers().current_experiment;
    kit_turn t{in, context, data, experiment, help, redraw_display, redraw_menu};

    if (menu_input_answered(in, redraw_display, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      click(ui, t, status);
    } else if (const kit_row* row = find_row(rows, in.command)) {
      answer(ui, *row, t, status);
    }

    if (t.stop) return;
    const bool ends = ui.turn_ends ? ui.turn_ends(t.leave, status) : interface_turn_ends(t.leave, status);
    if (ends) return;
  }
}

}  // namespace talvo
