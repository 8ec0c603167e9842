/*
 * Draws an X/Y graph with a menu beside or under it, then handles one menu choice, click or redraw
 * request per pass until the user leaves. Choices that change the picture only set flags, and the
 * top of the next pass does the drawing. The session's axes scaling flags are changed while the
 * loop runs, so control has to leave through the restore at the end.
 */
#include "graphics/system/graphs/interactive_graph.h"

#include <string>
#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/colour_table.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/axes_styles.h"
#include "graphics/system/input/click_readout.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/menus.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/widgets/window_format.h"
#include "graphics/system/input/zoom.h"

using namespace talvo;

namespace {

const std::vector<std::string> TITLE = {"X/Y GRAPH MENU"};
// The loop compares these texts literally, so a renamed item needs its branch and its HELP line
// changed too.
const std::vector<std::string> ITEMS = {"EXIT", "?", "PRINT", "ZOOM IN", "FULL UN-ZOOM"};
const std::vector<std::string> HELP = {
    "EXIT: Exit from current display and continue",
    "?: Display list of commands with short description",
    "PRINT: Output current graphics to PostScript file",
    "ZOOM IN: 2 clicks to define a sub-region of the graph",
    "FULL UN-ZOOM: Automatic full region data display",
};

// A tall page gets the menu across three columns under the graph, a wide
// one a single column beside it.
void draw_graph_menu(int32_t& status) {
  int32_t format = 0;
  float x_extent = 1.0f;
  float y_extent = 1.0f;
  GS_INQ_WINDOWFORMAT(format, x_extent, y_extent, status);
  // A zero height skips the division and takes the single column. A page of 0.7071 by 1.0 has
  // ratio 0.71 and gets three columns, one of 1.0 by 0.7071 has 1.41 and gets one; near-square
  // pages up to 1.2 count as tall.
  if (y_extent > 0.0f && x_extent / y_extent <= 1.2f) {
    GS_SET_MENULAYOUT(0, 3, 16, 12, status);
  } else {
    GS_SET_MENULAYOUT(1, 1, 16, 12, status);
  }
  GS_FMENU(1, 1, TITLE, static_cast<int32_t>(ITEMS.size()), static_cast<int32_t>(ITEMS.size()), ITEMS, status);
}

}  // namespace

void GS_INT_XYEGRAPH(int32_t max_points, int32_t max_curves, int32_t num_curves, const int32_t* first_points,
                     const int32_t* last_points, const float* x, const float* y, const float* x_low,
                     const float* x_high, const float* y_low, const float* y_high, std::string_view title,
                     std::string_view x_label, std::string_view y_label, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine GS_INT_XYEGRAPH ")) return;
  // Captures by reference, so screen and print are drawn from the same arguments and report in the
  // same status.
  const auto graph = [&] {
    GS_XYEGRAPH(max_points, max_curves, num_curves, first_points, last_points, x, y, x_low, x_high, y_low, y_high,
                title, x_label, y_label, status);
  };

  bool x_linear = true;
  bool y_linear = true;
  GS_INQ_AXESLOGLIN(x_linear, y_linear, status);
  bool log_z = false;
  PG_INQ_LOGZSCALING(log_z, status);
  GS_SET_AXESLOGLIN(x_linear, !log_z, status);

  bool redraw_graph = true;
  bool redraw_menu = true;
  bool done = false;
  while (!done && status == STATUS_GOOD) {
    if (redraw_graph) {
      graph();
      redraw_menu = true;
    }
    if (redraw_menu) draw_graph_menu(status);
    // Cleared before the wait, so a pass that only reads a position draws nothing again.
    redraw_graph = false;
    redraw_menu = false;

    int32_t type = GS_TYPE_NOTHING;
    std::string command = "null";
    float click_x = 0.0f;
    float click_y = 0.0f;
    GS_INP_MENUCHOICE(static_cast<int32_t>(ITEMS.size()), static_cast<int32_t>(ITEMS.size()), ITEMS,
                      GS_WAIT_OFF_BOXES, type, command, click_x, click_y, status);
    if (status == STATUS_GOOD) {
      if (type == GS_TYPE_REDRAW) {
        redraw_graph = true;
      } else if (type == GS_TYPE_OFF_BOXES) {
        GS_XYCLICK(click_x, click_y, status);
      } else if (type == GS_TYPE_CHOICE) {
        if (command == "EXIT") {
          done = true;
        } else if (command == "?") {
          GS_MESSAGE(static_cast<int32_t>(HELP.size()), static_cast<int32_t>(HELP.size()), HELP, status);
          redraw_graph = true;
        } else if (command == "ZOOM IN") {
          GS_INP_XYREGION(status);
          redraw_graph = true;
        } else if (command == "FULL UN-ZOOM") {
          GS_SET_AUTODDR(true, true, true, true, status);
          redraw_graph = true;
        } else if (command == "PRINT") {
          bool open = false;
          GS_ON_PRINT(true, open, status);
          if (open) {
            // Drawn a second time while the print output is open; both closing calls come before
            // the prompt that announces the finished file.
            graph();
            GS_OFF_PRINT(status);
            GS_CLOSE_PS(status);
            GS_FPROMPT(1, 1, {"FINISHED WRITING FILE"}, status);
            GS_UPDATE(status);
          }
          redraw_menu = true;
        }
      }
    }
    // Has to come before the loop test, which would otherwise end the loop on an escape.
    IO_RESET_ESCAPE(status);
  }

  // The caller's status may be bad here: a fresh one lets the restore start from good and leaves
  // the returned error untouched.
  int32_t restore = STATUS_GOOD;
  GS_SET_AXESLOGLIN(x_linear, y_linear, restore);
}
