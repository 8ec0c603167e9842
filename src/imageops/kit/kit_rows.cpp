/*
 * Supplies the buttons that image interfaces have in common and the builders with which they
 * compose a menu. An interface copies shared rows by name, makes its own with interface_row, and
 * adapts them with functions that take a row by value and return it changed, so the table itself
 * stays as built. The actions run later, on a menu turn, and take the records, print type and file
 * name from that turn and its context.
 */
#include "imageops/kit/kit_rows.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "fileio/commands/output_command.h"
#include "graphics/system/input/zoom.h"
#include "graphics/system/widgets/message_boxes.h"
#include "imageops/kit/display_menu.h"
#include "imageops/kit/display_options.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/maths_menu.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace talvo {

namespace {

// The context must have print_type set before PRINT, DISPLAY or OPTIONS is chosen; record_context
// does not set it.
std::string& print_type_of(kit_turn& t) { return *t.context.print_type; }

const std::vector<kit_row>& shared_table() {
  using enum menu_redraw;
  static const std::vector<kit_row> table = {
      {"EXIT", "EXIT: Exit menu", false, nothing, true,
       [](kit_turn& t, int32_t&) { t.leave = true; }},
      {"?", "?: This help on the menu choices", false, everything, true,
       [](kit_turn& t, int32_t& status) {
         const auto n = static_cast<int32_t>(t.help.size());
         GS_MESSAGE(n, n, t.help, status);
       }},
      {"FULL", "FULL: View image of full data", false, everything, true,
       [](kit_turn& t, int32_t& status) {
         // The row does not need data, so undefined data brings no warning: the call is skipped,
         // unless zoom_without_data is set, as record_context does.
         if (t.data.defined || t.context.zoom_without_data) GS_IMAGE_FULL(t.data, status);
       }},
      {"UN-ZOOM", "UN-ZOOM: Zoom out to see more of the data", false, everything, true,
       [](kit_turn& t, int32_t& status) {
         if (t.data.defined || t.context.zoom_without_data) GS_INP_UNZOOM(t.data, status);
       }},
      {"ZOOM IN", "ZOOM IN: Define smaller graphical display region", true, everything, true,
       [](kit_turn& t, int32_t& status) { TVO_ZOOMIN(t.data, status); }},
      {"EXCHANGE", "EXCHANGE: Swap current data with the \"memory\"", false, everything, true,
       [](kit_turn&, int32_t& status) { TVO_SWAP_POINTERS(status); }},
      {"PRINT", "PRINT: Output current graphics to PostScript file", true, menu_only, true,
       [](kit_turn& t, int32_t& status) { TVO_PRINT(true, print_type_of(t), t.data, status); }},
      {"Z-SCALING", "Z-SCALING: Automatic or user control of intensity display range", true, menu_only, false,
       // Chosen from the menu, the scaling starts with no range selection, so
       // no page position is needed.
       [](kit_turn& t, int32_t& status) { TVO_GUI_ZSCALE(t.data, t.experiment, false, 0.0f, 0.0f, status); }},
      {"MASK", "MASK: Defined masked-off regions of the image", true, menu_only, true,
       [](kit_turn&, int32_t& status) { TVO_MASK(true, status); }},
      {"DISPLAY", "DISPLAY: Further graphical display possibilities", false, everything, true,
       [](kit_turn& t, int32_t& status) { TVO_DISPLAY(print_type_of(t), status); }},
      {"OPTIONS", "OPTIONS: Graphics display control menu", false, menu_only, true,
       [](kit_turn& t, int32_t& status) { TVO_OPTIONS(t.experiment, t.data, print_type_of(t), status); }},
      {"MATHS", "MATHS: Maths operations, with scalars or element by element", true, menu_only, false,
       [](kit_turn& t, int32_t& status) {
         TVO_GUI_MATHS(t.experiment, *record_pointers().memory_data, t.data, status);
       }},
      {"OUTPUT", "OUTPUT: Save data in an output file", true, everything, true,
       [](kit_turn& t, int32_t& status) { FIO_GUI_OUTPUT(*t.context.file_name, t.data, t.experiment, status); }},
  };
  return table;
}

}  // namespace

kit_context record_context(IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment) {
  kit_context context;
  context.data = [&data]() -> IMAGE_RECORD& { return data; };
  // The caller's experiment is const but the context hands out a writable reference, so the lambda
  // owns a copy: what a row changes there does not reach the caller. The data, held by reference,
  // must outlive the context.
  context.experiment = [copy = experiment]() mutable -> EXPERIMENT_RECORD& { return copy; };
  context.zoom_without_data = true;
  return context;
}

kit_row interface_row(std::string item, std::string help, kit_redraw redraw,
                      std::function<void(kit_turn&, int32_t&)> action, bool needs_data) {
  return {std::move(item), std::move(help), needs_data, redraw, true, std::move(action)};
}

kit_row shared_row(std::string_view item, std::string_view help) {
  for (const kit_row& row : shared_table()) {
    if (row.item != item) continue;
    kit_row copy = row;
    // An empty help keeps the table's line, which is also the outcome when help_line_of finds no
    // match.
    if (!help.empty()) copy.help = std::string(help);
    return copy;
  }
  throw std::out_of_range("no shared menu button " + std::string(item));
}

// The action then runs on an undefined record too, so it must cope with one.
kit_row without_data_check(kit_row row) {
  row.needs_data = false;
  return row;
}

kit_row needing_data(kit_row row) {
  row.needs_data = true;
  return row;
}

kit_row leaving_print_type(kit_row row, std::string kind) {
  return followed_by(std::move(row), [kind = std::move(kind)](kit_turn& t, int32_t&) { *t.context.print_type = kind; });
}

// The step runs after the action even when that left a bad status, so it has to look at the status
// itself where that matters. Nested calls run from the inside out: followed_by(followed_by(row,
// a), b) does the row's action, then a, then b.
kit_row followed_by(kit_row row, std::function<void(kit_turn&, int32_t&)> step) {
  row.action = [action = std::move(row.action), step = std::move(step)](kit_turn& t, int32_t& status) {
    if (action) action(t, status);
    step(t, status);
  };
  return row;
}

std::string help_line_of(const std::vector<std::string>& lines, std::string_view item) {
  // The colon must follow the item directly, so "ZOOM" does not match "ZOOM IN: ...", where a
  // space follows; the length test keeps the index within the line.
  for (const std::string& line : lines)
    if (line.size() > item.size() && line.starts_with(item) && line[item.size()] == ':') return line;
  return {};
}

std::vector<std::string> shared_items() {
  std::vector<std::string> items;
  for (const kit_row& row : shared_table()) items.push_back(row.item);
  return items;
}

}  // namespace talvo
