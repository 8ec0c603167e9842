// The rows of an interface's menu: each item's text, help line, whether it
// needs defined data, what is drawn again after it, and its action; and the
// one table of the buttons that the image interfaces answer alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "imageops/kit/workbench_menu.h"
#include "records/input_options.h"

namespace talvo {

// What is drawn again at the next turn after a choice has been answered.
using kit_redraw = menu_redraw;

// The record the shared buttons act on and what they keep between turns;
// an interface fills in the parts its rows use.
struct kit_context {
  // The data and experiment the buttons act on, read afresh after every
  // wait: the exchange and the commands that build in the memory swap the
  // records. Without these, the current data and experiment.
  std::function<IMAGE_RECORD&()> data{};
  std::function<EXPERIMENT_RECORD&()> experiment{};
  // The kind of graphics drawn last, which "PRINT" draws again and the
  // display sub-menus change.
  std::string* print_type = nullptr;
  // The file name that "OUTPUT" offers and the input commands keep, and
  // the input options of the run.
  std::string* file_name = nullptr;
  const INPUT_OPTIONS_BLOCK* input_options = nullptr;
  // "UN-ZOOM" and "FULL" act on a record that holds no data too (its
  // region is all they change).
  bool zoom_without_data = false;
};

// The context of a sub-menu on a record of the caller's: the buttons act
// on data and on a copy of the experiment, which the sub-menu only reads,
// and the region of an empty record is zoomed too.
kit_context record_context(IMAGE_RECORD& data, const EXPERIMENT_RECORD& experiment);

// One answer to a choice on the records as they are after the wait.
struct kit_turn : menu_turn {
  kit_context& context;
  IMAGE_RECORD& data;
  EXPERIMENT_RECORD& experiment;
};

struct kit_row {
  std::string item;
  std::string help;
  // Refused with "DATA NEEDED, BUT NONE IS DEFINED" while the current data
  // are not defined.
  bool needs_data = false;
  kit_redraw redraw = kit_redraw::everything;
  // After a refusal, the display is drawn again unless this is false.
  bool display_when_refused = true;
  std::function<void(kit_turn&, int32_t&)> action;
};

// A row of an interface's own, which needs defined data unless said
// otherwise.
kit_row interface_row(std::string item, std::string help, kit_redraw redraw,
                      std::function<void(kit_turn&, int32_t&)> action, bool needs_data = true);

// The row of a shared button ("EXIT", "?", "FULL", "UN-ZOOM", "ZOOM IN",
// "EXCHANGE", "PRINT", "Z-SCALING", "MASK", "DISPLAY", "OPTIONS", "MATHS",
// "OUTPUT"), with the interface's own help line where one is given. An
// unknown item is a programming error and throws std::out_of_range.
kit_row shared_row(std::string_view item, std::string_view help = {});

// The row acting on a record whether or not it holds data, and the row
// refused without defined data.
kit_row without_data_check(kit_row row);
kit_row needing_data(kit_row row);

// The row after whose action the kind of graphics drawn last is kind.
kit_row leaving_print_type(kit_row row, std::string kind);

// The row whose action is followed by step, whatever the status.
kit_row followed_by(kit_row row, std::function<void(kit_turn&, int32_t&)> step);

// The line of a help list that begins with the item and a colon, or an
// empty one.
std::string help_line_of(const std::vector<std::string>& lines, std::string_view item);

// The items of the shared table, in its order.
std::vector<std::string> shared_items();

}  // namespace talvo
