/*
 * Runs the menu for fitting one model to the rows of the current data. TVO_GUI_KANU checks the
 * data, reads the stored keys, builds the menu rows and gives them to run_kit_loop, which calls
 * back into the actions here. The actions work together through the fitting state: INITIALISE
 * stores the model and its row, OPTIMISE needs both and leaves the model image in the memory
 * record, and RESULTS, PRINT and the redraw use what the fit left. The display mode decides
 * whether the fit or the plain data is drawn. Current data and memory can trade places, so records
 * are looked up when needed.
 */
#include "fitting/kanu/kanu_interface.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fitting/kanu/control_forms.h"
#include "fitting/kanu/fit_display.h"
#include "fitting/kanu/kanu_model.h"
#include "fitting/kanu/model_initialise.h"
#include "fitting/kanu/optimise.h"
#include "graphics/system/input/coordinate_menu.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/session/postscript_output.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "records/record_exchange.h"
#include "maths/fitting/coordinates.h"

namespace talvo {

// The reference stays valid for the whole run, also across a reset, which assigns to the same
// object.
TVO_KANU_STATE& kanu_state() { return fitting_state().kanu; }

}  // namespace talvo

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_KANU ";
constexpr interface_menu_layout kMenuLayout{FILL_DOWN_COLUMNS, 4, 12, 10};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE KANU", " ", "(MULTIPLE 1-D FITTING)", " ",
                                           "GUI PRESS \"INPUT\" TO ", " ", "SELECT A DATA FILE", " ", " "};
// Read on each visit, so the stored keys take precedence over values left in the state. The return
// code is not looked at.
void read_keys(TVO_KANU_STATE& s, int32_t& status) {
  int rc = 0;
  IO_INQ_RKEYVALUE("KANU_ITERATIONS", s.iterations_per_parameter, rc, status);
  IO_INQ_IKEYVALUE("KANU_DIS_FREQUENCY", s.display_frequency, rc, status);
  IO_INQ_LKEYVALUE("KANU_MODEL_EVOLUTION", s.evolution, rc, status);
}

void write_keys(const TVO_KANU_STATE& s) {
  // Saved also after a bad status, which the caller reports.
  int32_t k = STATUS_GOOD;
  int rc = 0;
  // The three keys match those of read_keys. The warnings flag is stored by TVO_KANUSETUP, and the
  // information level and weighting last for the run alone.
  IO_SET_RKEYVALUE("KANU_ITERATIONS", s.iterations_per_parameter, rc, k);
  IO_SET_IKEYVALUE("KANU_DIS_FREQUENCY", s.display_frequency, rc, k);
  IO_SET_LKEYVALUE("KANU_MODEL_EVOLUTION", s.evolution, rc, k);
}

// The fit gets a copy of the controls, so each OPTIMISE uses the values as they stand when it
// starts.
KanuFitSettings settings_of(const TVO_KANU_STATE& s) {
  KanuFitSettings f;
  f.info_level = s.info_level;
  f.weighted = s.weighted;
  f.iterations_per_parameter = s.iterations_per_parameter;
  f.display_frequency = s.display_frequency;
  f.evolution = s.evolution;
  f.warnings_click = s.warnings_click;
  return f;
}

// The fit display of the first row of the region, with the memory's row of
// that number as model; false when the memory has no such row.
bool draw_fit(const IMAGE_RECORD& data, const IMAGE_RECORD& memory, int32_t& status) {
  const TVO_KANU_STATE& s = kanu_state();
  const int32_t row = data.roi.y_start;
  // The model row is read with the data's element numbers, so the memory must be at least as wide
  // as the data and must hold a row of the same number.
  if (row < 1 || row > memory.dim.y || memory.dim.x < data.dim.x) return false;
  // The fitted range is the one stored after the last OPTIMISE; TVO_KANUDISPLAY cuts it to the
  // present region.
  TVO_KANUDISPLAY(data, memory.data.data() + memory.index(1, row), row, s.fitted_first, s.fitted_last, kanu_model(),
                  status);
  return true;
}

// Picks the starting row, enters the model on it and readies the results vectors and the memory
// for a new fit.
void choose_and_initialise(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, IMAGE_RECORD& memory,
                           RESULTS_VECTORS_RECORD& vectors, int32_t& status) {
  TVO_KANU_STATE& s = kanu_state();
  int32_t row = data.roi.y_start;
  // A region of one row leaves nothing to choose, so the click is skipped.
  if (data.roi.y_start < data.roi.y_end) {
    int32_t count = 0;
    std::vector<float> x(1), y(1);
    GS_INPS_FCOORDINATES(false, data, "CLICK ON ROW TO USE FOR MODEL INITIALISATION", 2,
                         {"Choose row to be used to enter the initial fitting", "model parameters, by clicking on it."},
                         false, 1, count, x, y, status);
    // Without a click the earlier model, starting row and vectors all stay as they were.
    if (status != STATUS_GOOD || count < 1) return;
    float pixel = 0.0f;
    MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y[0], pixel, status);
    if (status != STATUS_GOOD) return;
    // Pixel coordinates start at 0 and rows at 1: 4.3 lies in row 5. A click on the upper edge of
    // row 10 gives 10.0 and so 11, which the clamp brings back to 10 when the region ends there.
    row = std::clamp(static_cast<int32_t>(pixel) + 1, data.roi.y_start, data.roi.y_end);
  }
  s.init_row = row;
  KanuModel& model = kanu_model();
  TVO_1DINITIALISE(experiment, data, row, s.model_defined, model, memory, status);
  // One vector for each fit parameter and each derived value, as far as vectors exist: 7
  // parameters and 3 derived values with 8 vectors give 8 in use.
  const int32_t used = std::min(vectors.num_vectors, model.parameters.count + model.derived.count);
  vectors.num_in_use = std::max(0, used);
  for (int32_t i = 1; i <= vectors.num_in_use && i <= static_cast<int32_t>(vectors.first_index.size()); ++i) {
    // A first index of 1 with a last index of 0 is an empty range, so values of an earlier fit no
    // longer count.
    vectors.first_index[static_cast<std::size_t>(i - 1)] = 1;
    vectors.last_index[static_cast<std::size_t>(i - 1)] = 0;
  }
  // The memory is reduced to one row, whose centre in pixel coordinates is 0.5.
  memory.size.y = 1;
  memory.roi.y_start = memory.roi.y_end = 1;
  if (!memory.YAXIS.empty()) memory.YAXIS[0] = 0.5f;
}

void print_fit(const IMAGE_RECORD& data, const IMAGE_RECORD& memory, int32_t& status) {
  bool open = false;
  GS_ON_PRINT(true, open, status);
  // Nothing has been opened in this case, so there is nothing to switch off or close.
  if (status != STATUS_GOOD || !open) return;
  draw_fit(data, memory, status);
  // Output must return to the screen and the file must be closed before the prompt says that
  // writing has finished.
  GS_OFF_PRINT(status);
  GS_CLOSE_PS(status);
  GS_FPROMPT(1, 1, {"FINISHED WRITING FILE"}, status);
  GS_UPDATE(status);
  IO_WRITE("INFO: Finished writing graphics file", status);
}

}  // namespace

void TVO_GUI_KANU(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, RESULTS_VECTORS_RECORD& vectors,
                  const KanuVectorsViewer& view_vectors, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    // The reference is confined to this block because EXCHANGE or TRANSPOSE can later make another
    // record the current one.
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  TVO_KANU_STATE& s = kanu_state();
  read_keys(s, status);
  // The flag lives in the fitting state, so the note appears once in a run and not at each entry
  // to the menu.
  if (s.first_visit) {
    IO_WRITE(" ", status);
    IO_WRITE("NOTE: This menu is designed to work on data stored in horizontal", status);
    IO_WRITE("      rows. The \"POWDER DIFFRACTION\" menu NOW PRODUCES 2-THETA,", status);
    IO_WRITE("      RADIAL, Q-SPACE DATA IN THE X-DIRECTION. Azimuthal data", status);
    IO_WRITE("      is now in the Y-direction. If fitting azimuthal data the", status);
    IO_WRITE("      \"TRANSPOSE\" command should be used to convert the data to", status);
    IO_WRITE("      row order.", status);
    IO_WRITE(" ", status);
    s.first_visit = false;
  }
  // Each visit starts from the data image, even if the last one ended on a fit.
  s.display_mode = "image";
  using enum menu_redraw;
  // The pointer is followed at each call: a reference taken once would name the wrong record after
  // a swap.
  auto memory = [] () -> IMAGE_RECORD& { return *record_pointers().memory_data; };
  const std::vector<kit_row> rows = {
      shared_row("EXIT"),
      shared_row("FULL"),
      shared_row("OUTPUT"),
      shared_row("?"),
      interface_row(
          "CONSTRAINTS", "CONSTRAINTS: Constrain or set the fit parameters", everything,
          [&s](kit_turn&, int32_t& st) {
            // Without a model the parameter count has no meaning yet, so a warning is written and
            // no form opens.
            if (s.model_defined) {
              KanuModel& model = kanu_model();
              // The form edits the flags in the model itself, so the next OPTIMISE finds them
              // there.
              TVO_1DCONSTRAINTS(KANU_MAX_PARAMETERS, model.parameters.count, model.parameters.names.data(),
                                model.parameters.constrained.data(), st);
            } else {
              IO_WRITE("WARNING: No parameters; parameters must be input using \"INITIALISE\"", st);
            }
          },
          false),
      leaving_print_type(
          interface_row("INITIALISE", "INITIALISE: Enter fitting model; peaks and other functions", everything,
                        [&vectors, memory](kit_turn& t, int32_t& st) {
                          choose_and_initialise(t.data, t.experiment, memory(), vectors, st);
                        }),
          "image"),
      leaving_print_type(
          interface_row(
              "INPUT", "INPUT: Input data from a file on disk", everything,
              [](kit_turn& t, int32_t& st) {
                FIO_GUI_INPUT({"SELECT FILE TO INPUT (for fitting)", "(click on \"HELP\" for list of formats)"},
                              FIO_INPUT_SELECTION, *t.context.input_options, *t.context.file_name, t.data,
                              t.experiment, st);
              },
              false),
          " "),
      interface_row(
          "HELP", "HELP: Help text on this graphical menu", everything,
          [](kit_turn&, int32_t& st) { TVO_KANU_WELCOME_TEXT(true, st); }, false),
      leaving_print_type(shared_row("Z-SCALING"), "image"),
      interface_row("PRINT", "PRINT: Output current graphics to PostScript file", menu_only,
                    [&s, memory](kit_turn& t, int32_t& st) {
                      // A fit is drawn afresh into the graphics file from the data and the memory;
                      // in other modes the shared PRINT action does the work.
                      if (s.display_mode == "optimise") {
                        print_fit(t.data, memory(), st);
                      } else {
                        shared_row("PRINT").action(t, st);
                      }
                    }),
      leaving_print_type(shared_row("EXCHANGE"), "image"),
      leaving_print_type(shared_row("MASK"), "image"),
      shared_row("ZOOM IN"),
      needing_data(shared_row("DISPLAY")),
      leaving_print_type(shared_row("OPTIONS"), "image"),
      interface_row("OPTIMISE", "OPTIMISE: Optimise fit model to the data values", everything,
                    [&s, &vectors, memory](kit_turn& t, int32_t& st) {
                      // INITIALISE has to come first, since it sets both the model and the
                      // starting row used below.
                      if (!s.model_defined) {
                        GS_FWARNING(1, 1, {"NO FIT MODEL: USE \"INITIALSE\""}, st);
                        return;
                      }
                      IMAGE_RECORD& data = t.data;
                      IMAGE_RECORD& model_image = memory();
                      int32_t calls = 0;
                      TVO_KANUOPTIMISE(
                          data, s.init_row, settings_of(s), kanu_model(), s.results_defined, calls, model_image,
                          s.display_mode, vectors,
                          [&data](int32_t row, const float* model_row, int32_t& inner) {
                            // While the fit runs, fitted_first and fitted_last still describe the
                            // previous fit, so the region's own X limits are given instead.
                            TVO_KANUDISPLAY(data, model_row, row, data.roi.x_start, data.roi.x_end, kanu_model(),
                                            inner);
                          },
                          st);
                      // Kept for later redraws, because the user may change the data region after
                      // the fit.
                      s.fitted_first = model_image.roi.x_start;
                      s.fitted_last = model_image.roi.x_end;
                      model_image.title = "Fitted Model";
                      // The display drawn during the fit is to stay, so the loop is told not to
                      // redraw.
                      t.redraw_display = false;
                    }),
      interface_row(
          "RESULTS", "RESULTS: Results of model fitting", everything,
          [&s](kit_turn&, int32_t& st) {
            if (!s.results_defined) {
              GS_FWARNING(1, 1, {"NO RESULTS DEFINED: USE \"OPTIMISE\""}, st);
            } else {
              const auto& text = kanu_model().text;
              // The text is that of the last fit, the same lines that the composite display shows.
              GS_MESSAGE(KANU_MAX_TEXT, text.count, text.lines, st);
            }
          },
          false),
      interface_row(
          "SET-UP", "SET-UP: Alter set-up of fitting control variables", everything,
          [&s](kit_turn& t, int32_t& st) {
            // The data's variance flag decides whether the form offers weighting at all.
            TVO_KANUSETUP(t.data.variances_exist, s.info_level, s.iterations_per_parameter, s.display_frequency,
                          s.weighted, s.evolution, s.warnings_click, st);
          },
          false),
      interface_row(
          "TRANSPOSE", "TRANSPOSE: Active data region element tranposition", everything,
          [](kit_turn& t, int32_t& st) {
            RECORD_POINTERS& p = record_pointers();
            int32_t not_done = 0;
            TVO_TRANSPOSE(true, t.data, t.experiment, *p.memory_data, *p.memory_experiment, not_done, st);
            // The transposed data are in the memory record, and swapping the pointers makes them
            // current. If the work failed or was not done, the current data stay in place.
            if (st == STATUS_GOOD && not_done == 0) TVO_SWAP_POINTERS(st);
          },
          false),
      interface_row(
          "VECTORS", "VECTORS: Interactive viewing of results vectors", everything,
          [&view_vectors](kit_turn&, int32_t& st) {
            // The viewer comes from the caller and may be empty; the command then does nothing.
            if (view_vectors) view_vectors(st);
          },
          false)};
  // The kit's print type is the display mode itself, so a mode that the kit sets for a menu row is
  // seen by PRINT and by the redraw.
  kit_context context{.print_type = &s.display_mode, .file_name = &file_name, .input_options = &input_options};
  kit_interface ui;
  ui.layout = kMenuLayout;
  ui.mode = GS_WAIT_OFF_BOXES;
  ui.rows = [&rows] { return rows; };
  ui.draw_display = [&s, memory](int32_t& st) {
    // The fit as last drawn, when it can be drawn again; otherwise the data
    // (or the welcome box).
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The tests run from left to right: draw_fit is tried for defined data in the fit mode, and
    // its false answer leads on to the plain image.
    if (data.defined && s.display_mode == "optimise" && draw_fit(data, memory(), st)) return;
    // The mode becomes the image when data were drawn; after the welcome box it is left alone.
    if (draw_data_or_welcome(data, kWelcome, st)) s.display_mode = "image";
  };
  ui.turn_ends = [](bool leave, int32_t& st) {
    // The escape is reset before the status is tested, so cancelling a form such as SET-UP returns
    // to the menu, while other bad statuses end the loop.
    IO_RESET_ESCAPE(st);
    return st != STATUS_GOOD || leave;
  };
  run_kit_loop(ui, context, status);
  // Reached after the loop however it ended, so changed settings are not lost with an error.
  write_keys(s);
}
