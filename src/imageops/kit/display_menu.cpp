#include "imageops/kit/display_menu.h"

#include <vector>

#include "dialogue/status.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/contours.h"
#include "graphics/system/graphs/graph_engine.h"
#include "graphics/system/three_d/hidden_lines_3d.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/distance_arc.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/pixel_readouts.h"
#include "imageops/kit/polygon_statistics.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/projection.h"
#include "imageops/kit/slice.h"
#include "imageops/kit/surface_viewer.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_DISPLAY V0.20";

const std::vector<std::string> kItems = {"EXIT",        "ARC SLICE",  "CONTOUR PLOT", "DISTANCE",
                                         "?",           "NUMBERS",    "PIXEL (X/Y)",  "PROJECTION",
                                         "HELP",        "SATURATED",  "SLICE",        "STATISTICS",
                                         "PRINT",       "3-D SURFACE", "3-D LINES"};
// The help table lists "PRINT" before "STATISTICS".
const std::vector<std::string> kHelp = {"EXIT: Exit from sub-menu",
                                        "ARC SLICE: 1-D slice through a curved arc",
                                        "CONTOUR PLOT: Data displayed with contour lines",
                                        "DISTANCE: Measure distance between two points",
                                        "?: Display list of commands with short description",
                                        "NUMBERS: Print intensity values around a clicked coordinate",
                                        "PIXEL (X/Y): Details of cursor defined coordinate",
                                        "PROJECTION: Re-binning of a region onto an arbitrary line",
                                        "HELP: Text explaining menu choices",
                                        "SATURATED: Number of pixels equal or above a threshold value",
                                        "SLICE: 1-D slice of line between two cursor input points",
                                        "PRINT: Output current graphics to PostScript file",
                                        "STATISTICS: Integration statistics, average, sigma etc.",
                                        "3-D SURFACE: Data displayed as 3-D surface",
                                        "3-D LINES: Simple 3-d line plot of data"};

// The graph of the first row of the region over its columns.
void first_row_graph(const IMAGE_RECORD& data, std::string& print_type, int32_t& status) {
  // As every drawing of the data, only while the low-level graphics are
  // open.
  int32_t s = STATUS_GOOD;
  if (!PG_INQ_OPEN(s)) return set_print_type(print_type, "x/y graph");
  const REGION_RECORD& roi = data.roi;
  GS_XYSGRAPH(data.dim.x, roi.x_start, roi.x_end, data.XAXIS.data(), data.data.data() + data.index(1, roi.y_start),
              data.title, data.x_axis_label, data.z_axis_label, status);
  set_print_type(print_type, "x/y graph");
}

int32_t region_rows(const IMAGE_RECORD& data) { return data.roi.y_end - data.roi.y_start + 1; }

}  // namespace

void TVO_DISPLAY(std::string& print_type, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    int32_t check = STATUS_GOOD;
    IO_IMAGE_CROSSCHECK(*record_pointers().current_data, *record_pointers().memory_data, check);
    if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, kPosition);
  }
  set_print_type(print_type, "image");
  bool redraw_data = false;
  bool redraw_menu = true;
  for (;;) {
    IMAGE_RECORD& data = *record_pointers().current_data;
    const EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    if (redraw_data) {
      GS_MPLOT(data, status);
      set_print_type(print_type, "image");
      redraw_menu = true;
    }
    if (redraw_menu) {
      set_workbench_layout(FILL_ACROSS_ROWS, 4, 12, 12, status);
      draw_workbench_menu({"DISPLAY MENU"}, kItems, status);
    }
    redraw_data = true;
    redraw_menu = true;
    const menu_input in = wait_for_choice(kItems, 2, status);
    const std::string& c = in.command;
    bool leave = false;
    if (status != STATUS_GOOD || in.type == 2) {
      // Handled below, or everything again.
    } else if (in.type == 0) {
      TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (in.type != 1) {
      // Everything again.
    } else if (c == "null" || c == "EXIT") {
      redraw_data = false;
      redraw_menu = false;
      leave = c == "EXIT";
    } else if (c == "?") {
      GS_MESSAGE(15, 15, kHelp, status);
    } else if (c == "PRINT") {
      TVO_PRINT(true, print_type, data, status);
      redraw_data = false;
    } else if (c == "NUMBERS") {
      TVO_NUMBERS(data, status);
      redraw_data = false;
    } else if (c == "PIXEL (X/Y)") {
      TVO_PIXELXY(data, experiment, status);
      redraw_data = false;
    } else if (c == "SATURATED") {
      TVO_SATURATED(data, status);
      redraw_data = false;
    } else if (c == "HELP") {
      TVO_DISPLAY_WELCOME_TEXT(true, status);
    } else if (c == "DISTANCE") {
      TVO_DISTANCE(data, experiment, status);
    } else if (c == "ARC SLICE") {
      TVO_ARCSLICE(data, experiment, *record_pointers().memory_data, *record_pointers().memory_experiment, status);
    } else if (c == "SLICE") {
      TVO_SLICE(data, experiment, *record_pointers().memory_data, *record_pointers().memory_experiment, status);
    } else if (c == "STATISTICS") {
      TVO_GSTATISTICS(data, status);
    } else if (c == "CONTOUR PLOT") {
      if (region_rows(data) >= 3) {
        GS_2DCONTOUR(data, status);
        set_print_type(print_type, "contour");
        redraw_data = false;
      } else {
        first_row_graph(data, print_type, status);
        TVO_CONTINUE(print_type, data, status);
      }
    } else if (c == "3-D SURFACE") {
      if (region_rows(data) >= 3) {
        TVO_3DSURFACE(print_type, data, status);
      } else {
        first_row_graph(data, print_type, status);
        redraw_data = false;
      }
    } else if (c == "3-D LINES") {
      if (region_rows(data) >= 2) {
        int32_t s = STATUS_GOOD;
        if (PG_INQ_OPEN(s)) GS_3DLINES(true, data, status);
        set_print_type(print_type, "3-d lines");
      } else {
        first_row_graph(data, print_type, status);
      }
      redraw_data = false;
    } else if (c == "PROJECTION") {
      TVO_PROJECTION(data, experiment, *record_pointers().memory_data, *record_pointers().memory_experiment,
                     status);
    }
    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) return;
  }
}

void TVO_CONTINUE(const std::string& print_type, talvo::IMAGE_RECORD& data, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_CONTINUE V0.3")) return;
  const std::vector<std::string> items = {"EXIT", "?", "PRINT"};
  const std::vector<std::string> help = {"EXIT: Exit from current display and continue",
                                         "?: Display list of commands with short description",
                                         "PRINT: Output current graphics to PostScript file"};
  bool redraw_menu = true;
  while (status == STATUS_GOOD) {
    if (redraw_menu) {
      set_workbench_layout(FILL_ACROSS_ROWS, 3, 17, 8, status);
      draw_workbench_menu({"DISPLAY WAIT MENU"}, items, status);
    }
    redraw_menu = true;
    const menu_input in = wait_for_choice(items, 1, status);
    if (status != STATUS_GOOD) return;
    if (in.type != 1) continue;
    if (in.command == "EXIT") return;
    if (in.command == "null") {
      redraw_menu = false;
    } else if (in.command == "?") {
      GS_MESSAGE(3, 3, help, status);
    } else if (in.command == "PRINT") {
      TVO_PRINT(false, print_type, data, status);
    }
  }
}
