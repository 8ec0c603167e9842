#include "graphics/system/widgets/menu_choice.h"

#include "dialogue/console/input_source.h"
#include "dialogue/io_state.h"
#include "dialogue/console/menus.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/transformations.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/argument_checks.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/widgets/buttons.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"

using namespace talvo;

namespace {

constexpr const char* POSITION = "Subroutine GS_INP_MENUCHOICE ";

// The chosen box pressed, shown, and raised again; afterwards the
// transformation of the graph drawn last is in force.
void highlight(int32_t box, const std::string& text, int32_t& status) {
  const GS_MENU_BOXES& table = gs_store().menu_boxes;
  const GS_REGION r = table.boxes[static_cast<std::size_t>(box - 1)];
  PG_DATAWINDOW(0.0f, 0.0f, 1.0f, 1.0f, status);
  PG_VIEWPORT(0.0f, 0.0f, 1.0f, 1.0f, status);
  GS_LINESTYLE(1, 1.0f, 1, status);
  GS_FILLSTYLE(1, 6, status);
  if (table.item_height > 0.0f) {
    GS_TEXTSTYLE(1, 5, table.item_height, 1.0f, 0.0f, 3, 2, 3, 0.0f, 1.0f, status);
  }
  GS_STRINGBUTTON(r, -table.depth, text, status);
  GS_UPDATE(status);
  GS_STRINGBUTTON(r, table.depth, text, status);
  GS_REGION d{};
  GS_INQ_DDDR(d.x_min, d.y_min, d.x_max, d.y_max, status);
  PG_DATAWINDOW(d.x_min, d.y_min, d.x_max, d.y_max, status);
  GS_INQ_DGPP(d.x_min, d.y_min, d.x_max, d.y_max, status);
  PG_VIEWPORT(d.x_min, d.y_min, d.x_max, d.y_max, status);
}

// The choice typed as text: from the input macro, or from the keyboard
// when no window is open. An assignment read there gives no answer: with
// assignment_ends the wait ends with the no-response status, otherwise the
// choice is asked again.
void choice_as_text(bool assignment_ends, int32_t max_items, int32_t num_items, const std::vector<std::string>& items,
                    int32_t& type, std::string& command, int32_t& status) {
  GS_UPDATE(status);
  std::string answer = command;
  for (;;) {
    const bool macro_running = macro_file_answers();
    IO_MENU(true, "MENU CHOICE (GRAPHICAL INPUT)", num_items, items, 1, {"Command not known"}, max_items,
            num_items, items, answer, status);
    if (status != STATUS_NO_RESPONSE) break;
    // The macro goes on after an assignment; only the end of the macro file
    // closes it (under "-com" the plain reads then answer again).
    const bool assignment = !macro_running || macro_file_answers();
    if (assignment && assignment_ends) {
      type = GS_TYPE_NOTHING;
      return;
    }
    IO_STATUS_RESET(status);
    if (assignment) continue;
    // A macro run from the plain reads of "-com" has ended: they answer
    // the choice, unless a running sequence goes on with its next pass.
    if (io_state().INPUT_MACRO && !io_state().SEQUENCE_MODE) continue;
    type = GS_TYPE_NOTHING;
    int32_t open_status = STATUS_GOOD;
    if (PG_INQ_OPEN(open_status)) {
      // The next choice comes from the window.
      IO_WRITE("INFO: Control returned to graphics window", status);
    } else if (!io_state().SEQUENCE_MODE) {
      // Without a window nothing more can be chosen: the input has ended,
      // which is the user escape. A running sequence goes on with its next
      // pass, as it does with a window.
      status = STATUS_USER_ESCAPE;
    }
    return;
  }
  if (status != STATUS_GOOD) {
    // A user escape or a failure chose nothing.
    type = GS_TYPE_NOTHING;
    return;
  }
  command = answer;
  type = GS_TYPE_CHOICE;
}

// Prints the menu drawn last, with the caller's items, to a PostScript file
// asked for in the window; true when it was printed.
bool print_menu(int32_t max_items, int32_t num_items, const std::vector<std::string>& items, int32_t& status) {
  bool open = false;
  GS_ON_PRINT(true, open, status);
  if (status != STATUS_GOOD || !open) return false;
  const GS_MENU_BOXES table = gs_store().menu_boxes;
  const std::vector<std::string> titles(table.titles.begin(), table.titles.end());
  GS_MENU(GS_MAX_MENU_TITLES, table.num_titles, titles, max_items, num_items, items, table.region, status);
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  return true;
}

// A click on a box of the menu, or a typed choice.
void wait_for_choice(bool assignment_ends, int32_t max_items, int32_t num_items, const std::vector<std::string>& items,
                     int32_t mode, int32_t& type, std::string& command, float& x, float& y, int32_t& status) {
  if (status_bad_on_entry(status, POSITION)) return;
  if (!gs_counts_ok(max_items, num_items, items, POSITION, status)) return;

  if (io_state().INPUT_MACRO || !PG_INQ_OPEN(status)) {
    choice_as_text(assignment_ends, max_items, num_items, items, type, command, status);
    return;
  }

  // Every waiting mode reads repaints, so mode 0 can reset the page
  // regions after a resize.
  const int32_t low_level_mode = mode == GS_POLL ? 10 : 1;
  int32_t box = 0;
  for (;;) {
    int32_t event = -1;
    if (!gs_next_event(low_level_mode, event, x, y, POSITION, status)) {
      type = GS_TYPE_NOTHING;
      return;
    }
    if (event == 0) {
      bool in_region = false;
      GS_CAL_MENUCHOICE(x, y, in_region, box, status);
      // A box beyond the caller's items belongs to another layout.
      if (box > num_items) box = 0;
      if (box >= 1) {
        type = GS_TYPE_CHOICE;
        highlight(box, items[static_cast<std::size_t>(box - 1)], status);
        break;
      }
      if (gs_store().form_print) {
        type = GS_TYPE_NOTHING;
        return;
      }
      if (in_region && gs_store().menu_print) {
        const bool printed = print_menu(max_items, num_items, items, status);
        if (status != STATUS_GOOD) {
          type = GS_TYPE_NOTHING;
          return;
        }
        if (printed) {
          type = GS_TYPE_REDRAW;
          break;
        }
        continue;
      }
      if (mode == GS_WAIT_OFF_BOXES) {
        type = GS_TYPE_OFF_BOXES;
        break;
      }
    } else if (event == 1) {
      gs_follow_page_shape(status);
      if (mode > 0) {
        type = GS_TYPE_REDRAW;
        break;
      }
    } else if (mode == GS_POLL) {
      type = GS_TYPE_NOTHING;
      break;
    }
  }
  command = box >= 1 ? items[static_cast<std::size_t>(box - 1)] : std::string();
  if (box >= 1) {
    gs_record_line(command, status);
    gs_log_line("GRAPHICAL MENU: " + std::string(trim_blanks(command)), status);
  }
}

}  // namespace

void GS_INP_MENUCHOICE(int32_t max_items, int32_t num_items, const std::vector<std::string>& items, int32_t mode,
                       int32_t& type, std::string& command, float& x, float& y, int32_t& status) {
  wait_for_choice(false, max_items, num_items, items, mode, type, command, x, y, status);
}

void gs_inp_answer_choice(int32_t max_items, int32_t num_items, const std::vector<std::string>& items, int32_t mode,
                          int32_t& type, std::string& command, float& x, float& y, int32_t& status) {
  wait_for_choice(true, max_items, num_items, items, mode, type, command, x, y, status);
}
