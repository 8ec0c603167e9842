/*
 * Shows an image and moves its region of interest over the data as menu items are chosen. The
 * table kMoves gives an action for the columns and one for the rows; apply works out the new run
 * of elements on one axis and moved_region uses it on both. movement_rows makes menu rows of the
 * items found in that table and takes the others from the shared rows. TVO_IMAGE checks the record
 * and runs the loop; outside the graphical top menu it then shows a prompt and may hand back a
 * closure that draws the page again.
 */
#include "imageops/kit/movement_menu.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "dialogue/status.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"

namespace {

using namespace talvo;

constexpr std::string_view kMovementMenuPosition = "Subroutine TVO_IMAGE V0.14";

constexpr interface_menu_layout kMenuLayout{FILL_DOWN_COLUMNS, 5, 12, 9, true};

// Paired by position with kMovementMenuHelp, so an item added, removed or moved here needs the
// same change there. The 25 items fill five columns of five, which puts the "L-" items, the
// vertical moves and the "R-" items side by side, laid out like the directions they stand for.
const std::vector<std::string> kMovementMenuItems = {
    "EXIT",     "?",      "FAR-LEFT", "UN-ZOOM",  "FULL",    "L-TOP",  "L-UP",
    "LEFT",     "L-DOWN", "L-BOTTOM", "TOP",      "UP",      "CENTRE", "DOWN",
    "BOTTOM",   "R-TOP",  "R-UP",     "RIGHT",    "R-DOWN",  "R-BOTTOM",
    "OPTIONS",  "ZOOM IN", "FAR-RIGHT", "DISPLAY", "PRINT"};
const std::vector<std::string> kMovementMenuHelp = {"EXIT: Exit from sub-menu",
                                                    "?: Display list of commands with short description",
                                                    "FAR-LEFT: Move to far left of data",
                                                    "UN-ZOOM: Make display region bigger",
                                                    "FULL: Make display region cover all defined data",
                                                    "L-TOP: Move to far left/top of data",
                                                    "L-UP: Move left and up",
                                                    "LEFT: Move to the left",
                                                    "L-DOWN: Move left and down",
                                                    "L-BOTTOM: Move to far left/bottom of data",
                                                    "TOP: Move vertically to top of data",
                                                    "UP: Move up",
                                                    "CENTRE: Move to centre of data",
                                                    "DOWN: Move down",
                                                    "BOTTOM: Move vertically to bottom of data",
                                                    "R-TOP: Move to far right/top of data",
                                                    "R-UP: Move right and up",
                                                    "RIGHT: Move right and up",
                                                    "R-DOWN: Move right and down",
                                                    "R-BOTTOM: Move to far right/bottom of data",
                                                    "OPTIONS: Further display control menu",
                                                    "ZOOM IN: Graphical region definition",
                                                    "FAR-RIGHT: Move horizontally to right edge of data",
                                                    "DISPLAY: Further graphical display possibilities",
                                                    "PRINT: Output current graphics to PostScript file"};

// "first" is the end at element 1 and "last" the end at the defined size. For rows the last end is
// the top of the display, so "TOP" and "UP" use the "last" moves.
enum class move { none, far_first, half_first, centre, half_last, far_last };

// One axis: first and last element of a run of n elements within 1..size.
void apply(move m, int32_t& first, int32_t& last, int32_t size) {
  // The length is taken before either end changes, since the moves rebuild one end from the other.
  // Both ends are inclusive, so 41 to 60 is 20 elements.
  const int32_t n = last - first + 1;
  switch (m) {
    case move::none:
      return;
    case move::far_first:
      first = 1;
      last = std::min(n, size);
      return;
    case move::half_first:
      // The start moves first and the end is built from it, which keeps the length at the edge. In
      // steps of 10, a run of 41 to 60 becomes 31 to 50, while 5 to 24 stops at 1 to 20.
      first = std::max(first - n / 2, 1);
      last = std::min(first + n - 1, size);
      return;
    case move::far_last:
      last = size;
      first = std::max(size - n + 1, 1);
      return;
    case move::half_last:
      // The mirror of half_first, so the end must move first. With a size of 100, 85 to 94 becomes
      // 90 to 99, and the next step stops at 91 to 100.
      last = std::min(last + n / 2, size);
      first = std::max(last - n + 1, 1);
      return;
    case move::centre:
      // For a size of 100 and a run of 20 this gives 40 to 59. A run as long as the axis gives a
      // start of 0, which is raised to 1; a longer one is also cut at the size.
      first = size / 2 - n / 2;
      if (first <= 0) first = 1;
      last = std::min(first + n - 1, size);
      return;
  }
}

struct movement {
  std::string_view item;
  move columns;
  move rows;
};

// The names must match those in kMovementMenuItems exactly: an item not found here is treated by
// movement_rows as a shared button.
constexpr movement kMoves[] = {
    {"FAR-LEFT", move::far_first, move::none},  {"L-TOP", move::far_first, move::far_last},
    {"L-UP", move::half_first, move::half_last}, {"LEFT", move::half_first, move::none},
    {"L-DOWN", move::half_first, move::half_first}, {"L-BOTTOM", move::far_first, move::far_first},
    {"TOP", move::none, move::far_last},         {"UP", move::none, move::half_last},
    {"CENTRE", move::centre, move::centre},      {"DOWN", move::none, move::half_first},
    {"BOTTOM", move::none, move::far_first},     {"R-TOP", move::far_last, move::far_last},
    {"R-UP", move::half_last, move::half_last},  {"RIGHT", move::half_last, move::none},
    {"R-DOWN", move::half_last, move::half_first}, {"R-BOTTOM", move::far_last, move::far_first},
    {"FAR-RIGHT", move::far_last, move::none},
};

// The pointer refers to the constant table and stays valid; null means that the item is not a
// move.
const movement* find_move(std::string_view item) {
  for (const movement& m : kMoves)
    if (m.item == item) return &m;
  return nullptr;
}

}  // namespace

namespace talvo {

// Works on a copy, with the axes moved independently. In data of 100 by 100, "L-UP" takes a region
// of 41 to 60 on both axes to columns 31 to 50 and rows 51 to 70.
REGION_RECORD moved_region(std::string_view item, const REGION_RECORD& roi, const DIM_RECORD& size) {
  REGION_RECORD r = roi;
  const movement* m = find_move(item);
  if (m == nullptr) return r;
  apply(m->columns, r.x_start, r.x_end, size.x);
  apply(m->rows, r.y_start, r.y_end, size.y);
  return r;
}

}  // namespace talvo

namespace {

// The moves and the shared buttons in the order of the menu.
std::vector<kit_row> movement_rows() {
  std::vector<kit_row> rows;
  for (std::size_t i = 0; i < kMovementMenuItems.size(); ++i) {
    if (find_move(kMovementMenuItems[i]) != nullptr) {
      // One action serves all the moves: it takes the item's name from the turn's command and not
      // from a capture, so the command must carry the name as the table spells it.
      rows.push_back(interface_row(
          kMovementMenuItems[i], kMovementMenuHelp[i], kit_redraw::everything,
          [](kit_turn& t, int32_t&) { t.data.roi = moved_region(t.in.command, t.data.roi, t.data.size); }, false));
    } else {
      rows.push_back(without_data_check(shared_row(kMovementMenuItems[i], kMovementMenuHelp[i])));
    }
  }
  return rows;
}

// The prompt left under the menu on leaving outside the graphical top menu.
void control_returned(int32_t& status) {
  GS_FPROMPT(1, 1, {"CONTROL RETURNED TO TERMINAL WINDOW"}, status);
  GS_UPDATE(status);
}

}  // namespace

void TVO_IMAGE(bool gui, talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& experiment,
               std::string& print_type, int32_t& status, std::function<void(int32_t&)>* page_left) {
  // Emptied before any check, so that an early return cannot leave the caller a closure from an
  // earlier call whose records may be gone.
  if (page_left != nullptr) *page_left = nullptr;
  if (status_bad_on_entry(status, kMovementMenuPosition)) return;
  // The check has a status of its own, because its code is shifted by TVO_BASE before it is
  // reported.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kMovementMenuPosition);

  kit_context context = record_context(data, experiment);
  context.print_type = &print_type;
  // Built once and kept until the end of the call: the loop's rows function refers to it, and the
  // page closure takes its items from it.
  const std::vector<kit_row> rows = movement_rows();
  kit_interface ui;
  ui.layout = kMenuLayout;
  ui.rows = [&rows] { return rows; };
  ui.draw_display = image_display(data, print_type);
  ui.read_out_without_data = true;
  // The status is tested after the report, so what counts is the status that the report leaves.
  ui.turn_ends = [](bool leave, int32_t& s) {
    IO_STATUS_REPORT(s);
    return s != STATUS_GOOD || leave;
  };
  bool own_page_left = false;
  ui.own_page_left = &own_page_left;
  run_kit_loop(ui, context, status);
  if (gui) return;
  // A fresh status lets the prompt be tried even after the loop ended in error, and keeps the
  // caller's status as the loop left it.
  int32_t s = STATUS_GOOD;
  control_returned(s);
  if (page_left == nullptr || !own_page_left || s != STATUS_GOOD) return;
  // The page as the loop drew it, the prompt under it: the loop's display
  // (the records by reference) and its menu's layout, titles and items
  // copied, nothing of this call's own.
  *page_left = [display = ui.draw_display, layout = ui.layout, titles = ui.titles,
                items = row_items(rows)](int32_t& drawn) {
    // Comes before the drawing so that image, menu and prompt are laid out for the window's
    // present shape.
    gs_follow_page_shape(drawn);
    display(drawn);
    draw_interface_menu(layout, titles, items, drawn);
    control_returned(drawn);
  };
}
