#include "imageops/kit/display_menu.h"

#include <functional>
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
#include "imageops/kit/kit_loop.h"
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

// The graph of the first row of the region over its columns; as every
// drawing of the data, only while the low-level graphics are open.
void draw_first_row(const IMAGE_RECORD& data, int32_t& status) {
  int32_t s = STATUS_GOOD;
  if (!PG_INQ_OPEN(s)) return;
  const REGION_RECORD& roi = data.roi;
  GS_XYSGRAPH(data.dim.x, roi.x_start, roi.x_end, data.XAXIS.data(), data.data.data() + data.index(1, roi.y_start),
              data.title, data.x_axis_label, data.z_axis_label, status);
}

void first_row_graph(const IMAGE_RECORD& data, std::string& print_type, int32_t& status) {
  draw_first_row(data, status);
  set_print_type(print_type, "x/y graph");
}

// The graph of the first row left shown under the menu, drawn again for
// the window's shape after a resize while the menu waits.
void first_row_page(kit_turn& t, std::string& print_type, int32_t& status) {
  first_row_graph(t.data, print_type, status);
  t.page_again = [&data = t.data](int32_t& s) { draw_first_row(data, s); };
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
  using enum menu_redraw;
  // Every row acts on the current data as they are, defined or not.
  const auto row = [](std::string_view item, kit_redraw redraw, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::string(item), help_line_of(kHelp, item), redraw, std::move(action), false);
  };
  kit_interface ui;
  ui.titles = {"DISPLAY MENU"};
  ui.rows = [&] {
    return std::vector<kit_row>{
        shared_row("EXIT", help_line_of(kHelp, "EXIT")),
        row("ARC SLICE", everything,
            [](kit_turn& t, int32_t& s) {
              RECORD_POINTERS& p = record_pointers();
              TVO_ARCSLICE(t.data, t.experiment, *p.memory_data, *p.memory_experiment, s);
            }),
        // A region of fewer than three rows is shown as the graph of its
        // first row, waiting until it is left. The contours ask nothing:
        // after a resize while the menu waits they are drawn again for the
        // window's new shape.
        row("CONTOUR PLOT", everything,
            [&print_type](kit_turn& t, int32_t& s) {
              if (region_rows(t.data) >= 3) {
                GS_2DCONTOUR(t.data, s);
                t.page_again = [&data = t.data](int32_t& again) { GS_2DCONTOUR(data, again); };
                set_print_type(print_type, "contour");
                t.redraw_display = false;
              } else {
                first_row_graph(t.data, print_type, s);
                TVO_CONTINUE(print_type, t.data, s);
              }
            }),
        row("DISTANCE", everything, [](kit_turn& t, int32_t& s) { TVO_DISTANCE(t.data, t.experiment, s); }),
        shared_row("?", help_line_of(kHelp, "?")),
        row("NUMBERS", menu_only, [](kit_turn& t, int32_t& s) { TVO_NUMBERS(t.data, s); }),
        row("PIXEL (X/Y)", menu_only, [](kit_turn& t, int32_t& s) { TVO_PIXELXY(t.data, t.experiment, s); }),
        row("PROJECTION", everything,
            [](kit_turn& t, int32_t& s) {
              RECORD_POINTERS& p = record_pointers();
              TVO_PROJECTION(t.data, t.experiment, *p.memory_data, *p.memory_experiment, s);
            }),
        row("HELP", everything, [](kit_turn&, int32_t& s) { TVO_DISPLAY_WELCOME_TEXT(true, s); }),
        row("SATURATED", menu_only, [](kit_turn& t, int32_t& s) { TVO_SATURATED(t.data, s); }),
        row("SLICE", everything,
            [](kit_turn& t, int32_t& s) {
              RECORD_POINTERS& p = record_pointers();
              TVO_SLICE(t.data, t.experiment, *p.memory_data, *p.memory_experiment, s);
            }),
        row("STATISTICS", everything, [](kit_turn& t, int32_t& s) { TVO_GSTATISTICS(t.data, s); }),
        without_data_check(shared_row("PRINT", help_line_of(kHelp, "PRINT"))),
        // A region of fewer than three rows is shown as the graph of its
        // first row.
        row("3-D SURFACE", everything,
            [&print_type](kit_turn& t, int32_t& s) {
              if (region_rows(t.data) >= 3) {
                TVO_3DSURFACE(print_type, t.data, s);
              } else {
                first_row_page(t, print_type, s);
                t.redraw_display = false;
              }
            }),
        // The plot (or graph) asks nothing: after a resize while the menu
        // waits it is drawn again for the window's new shape.
        row("3-D LINES", menu_only, [&print_type](kit_turn& t, int32_t& s) {
          if (region_rows(t.data) >= 2) {
            int32_t open = STATUS_GOOD;
            if (PG_INQ_OPEN(open)) {
              GS_3DLINES(true, t.data, s);
              t.page_again = [&data = t.data](int32_t& again) { GS_3DLINES(true, data, again); };
            }
            set_print_type(print_type, "3-d lines");
          } else {
            first_row_page(t, print_type, s);
          }
        })};
  };
  // The help table lists "PRINT" before "STATISTICS".
  ui.help = [] { return kHelp; };
  ui.draw_display = from_second_turn(
      [&print_type](int32_t& s) { image_display(*record_pointers().current_data, print_type)(s); });
  ui.layout = {FILL_ACROSS_ROWS, 4, 12, 12, true};
  ui.read_out_without_data = true;
  ui.before = sub_menu_other_input;
  ui.turn_ends = sub_menu_turn_ends;
  kit_context context;
  context.print_type = &print_type;
  run_kit_loop(ui, context, status);
}

void TVO_CONTINUE(const std::string& print_type, talvo::IMAGE_RECORD& data, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_CONTINUE V0.3")) return;
  kit_interface ui;
  ui.titles = {"DISPLAY WAIT MENU"};
  ui.rows = [&print_type] {
    return std::vector<kit_row>{
        shared_row("EXIT", "EXIT: Exit from current display and continue"),
        shared_row("?", "?: Display list of commands with short description"),
        // Here the file is asked for at the console and stays open for
        // further pages, unlike the shared button's.
        interface_row(
            "PRINT", "PRINT: Output current graphics to PostScript file", kit_redraw::everything,
            [&print_type](kit_turn& t, int32_t& s) { TVO_PRINT(false, print_type, t.data, s); }, false)};
  };
  ui.layout = {FILL_ACROSS_ROWS, 3, 17, 8, false};
  ui.mode = 1;
  // Any input but a choice draws the menu again; a click reads nothing out.
  ui.before = sub_menu_other_input;
  ui.click = [](kit_turn&, int32_t&) {};
  // An escape is left to the display menu.
  ui.turn_ends = sub_menu_ends_with_escape;
  // The rows read no experiment.
  kit_context context = record_context(data, EXPERIMENT_RECORD{});
  run_kit_loop(ui, context, status);
}
