/*
 * Offers a sub-menu that changes the mask of the current data by joining it pixel by pixel with
 * the mask held in memory. The menu function checks both records, builds the rows and hands them
 * to the menu loop; a chosen row then calls combine_masks with its operation number. The result
 * overwrites the current mask, while the memory mask is only read.
 */
#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"

namespace talvo {

void combine_masks(int32_t operation, IMAGE_RECORD& current, const IMAGE_RECORD& memory) {
  const REGION_RECORD& r = current.roi;
  // The memory must reach the far corner of the current region; otherwise the mask stays as it was
  // and no error is raised.
  if (r.x_end > memory.size.x || r.y_end > memory.size.y) return;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      uint8_t& c = current.mask[current.index(x, y)];
      const uint8_t m = memory.mask[memory.index(x, y)];
      // With c = 1 and m = 1, AND and OR give 1 and XOR gives 0. A number outside 0 to 2 changes
      // nothing.
      if (operation == 0) c = static_cast<uint8_t>(c & m);
      if (operation == 1) c = static_cast<uint8_t>(c | m);
      if (operation == 2) c = static_cast<uint8_t>(c ^ m);
    }
}

}  // namespace talvo

using namespace talvo;

void TVO_GUI_BOOLEAN_OPS(int32_t& status) {
  constexpr std::string_view kPosition = "Subroutine TVO_GUI_BOOLEAN_OPS ";
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CHECK(*record_pointers().current_data, check);
    if (check == STATUS_GOOD) IO_IMAGE_CHECK(*record_pointers().memory_data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  const auto combining = [](std::string item, std::string help, int32_t operation) {
    return interface_row(
        std::move(item), std::move(help), kit_redraw::everything,
        [operation](kit_turn& t, int32_t&) { combine_masks(operation, t.data, *record_pointers().memory_data); },
        false);
  };
  kit_interface ui;
  ui.rows = [&combining] {
    return std::vector<kit_row>{
        shared_row("EXIT", "EXIT: Exit from sub-menu"),
        shared_row("?", "?: Display list of commands with short description"),
        shared_row("EXCHANGE", "EXCHANGE: Swap current data and mask with the \"memory\""),
        combining("AND", "AND: Mask pixels which are masked in the main AND memory data-sets", 0),
        combining("OR", "OR: Mask pixels which are masked in the main OR memory data-sets", 1),
        combining("XOR", "XOR: Masked if masked in the main OR memory data-sets, but not both", 2)};
  };
  // The record is looked up at the time of drawing, not when the menu is built.
  ui.draw_display = from_second_turn([](int32_t& s) { GS_MPLOT(*record_pointers().current_data, s); });
  ui.layout = {FILL_ACROSS_ROWS, 3, 12, 17, true};
  ui.read_out_without_data = true;
  ui.before = sub_menu_other_input;
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context;
  run_kit_loop(ui, context, status);
}
