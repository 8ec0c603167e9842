#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace talvo {

void combine_masks(int32_t operation, IMAGE_RECORD& current, const IMAGE_RECORD& memory) {
  const REGION_RECORD& r = current.roi;
  if (r.x_end > memory.size.x || r.y_end > memory.size.y) return;
  for (int32_t y = r.y_start; y <= r.y_end; ++y)
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      uint8_t& c = current.mask[current.index(x, y)];
      const uint8_t m = memory.mask[memory.index(x, y)];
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
  const std::vector<std::string> items = {"EXIT", "?", "EXCHANGE", "AND", "OR", "XOR"};
  const std::vector<std::string> help = {"EXIT: Exit from sub-menu",
                                         "?: Display list of commands with short description",
                                         "EXCHANGE: Swap current data and mask with the \"memory\"",
                                         "AND: Mask pixels which are masked in the main AND memory data-sets",
                                         "OR: Mask pixels which are masked in the main OR memory data-sets",
                                         "XOR: Masked if masked in the main OR memory data-sets, but not both"};
  bool redraw_data = false;
  bool redraw_menu = true;
  for (;;) {
    // Read afresh on each pass: "EXCHANGE" swaps the records.
    IMAGE_RECORD& current = *record_pointers().current_data;
    const IMAGE_RECORD& memory = *record_pointers().memory_data;
    const EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    if (redraw_data) {
      GS_MPLOT(current, status);
      redraw_menu = true;
    }
    if (redraw_menu) {
      set_workbench_layout(FILL_ACROSS_ROWS, 3, 12, 17, status);
      draw_workbench_menu({}, items, status);
    }
    redraw_data = true;
    redraw_menu = true;
    const menu_input in = wait_for_choice(items, 2, status);
    bool leave = false;
    if (status != STATUS_GOOD || in.type == 2) {
      // Handled below, or everything again.
    } else if (in.type == 0) {
      TVO_CLICK(current, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (in.type == 1) {
      const std::string& c = in.command;
      if (c == "?") {
        GS_MESSAGE(6, 6, help, status);
      } else if (c == "EXCHANGE") {
        TVO_SWAP_POINTERS(status);
      } else if (c == "AND" || c == "OR" || c == "XOR") {
        combine_masks(c == "AND" ? 0 : c == "OR" ? 1 : 2, current, memory);
      } else {
        redraw_data = false;
        redraw_menu = false;
        leave = c == "EXIT";
      }
    }
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) return;
  }
}
