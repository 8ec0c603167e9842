#include "fitting/kanu/kanu_interface.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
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
#include "graphics/system/input/zoom.h"
#include "imageops/flip_transpose_extend.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_menu.h"
#include "imageops/kit/display_options.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"
#include "maths/fitting/coordinates.h"

namespace talvo {

namespace {
TVO_KANU_STATE& state_storage() {
  static TVO_KANU_STATE state;
  return state;
}
}  // namespace

TVO_KANU_STATE& kanu_state() { return state_storage(); }
void kanu_state_reset() { state_storage() = TVO_KANU_STATE{}; }

}  // namespace talvo

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_KANU ";
constexpr interface_menu_layout kMenuLayout{FILL_DOWN_COLUMNS, 4, 12, 10};

const std::vector<std::string> kItems = {"EXIT",       "FULL",        "OUTPUT",    "?",         "CONSTRAINTS",
                                         "INITIALISE", "INPUT",       "HELP",      "Z-SCALING", "PRINT",
                                         "EXCHANGE",   "MASK",        "ZOOM IN",   "DISPLAY",   "OPTIONS",
                                         "OPTIMISE",   "RESULTS",     "SET-UP",    "TRANSPOSE", "VECTORS"};
const std::vector<std::string> kItemHelp = {
    "EXIT: Exit menu",
    "FULL: View image of full data",
    "OUTPUT: Save data in an output file",
    "?: This help on the menu choices",
    "CONSTRAINTS: Constrain or set the fit parameters",
    "INITIALISE: Enter fitting model; peaks and other functions",
    "INPUT: Input data from a file on disk",
    "HELP: Help text on this graphical menu",
    "Z-SCALING: Automatic or user control of intensity display range",
    "PRINT: Output current graphics to PostScript file",
    "EXCHANGE: Swap current data with the \"memory\"",
    "MASK: Defined masked-off regions of the image",
    "ZOOM IN: Define smaller graphical display region",
    "DISPLAY: Further graphical display possibilities",
    "OPTIONS: Graphics display control menu",
    "OPTIMISE: Optimise fit model to the data values",
    "RESULTS: Results of model fitting",
    "SET-UP: Alter set-up of fitting control variables",
    "TRANSPOSE: Active data region element tranposition",
    "VECTORS: Interactive viewing of results vectors"};
const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE KANU", " ", "(MULTIPLE 1-D FITTING)", " ",
                                           "GUI PRESS \"INPUT\" TO ", " ", "SELECT A DATA FILE", " ", " "};
constexpr std::array<std::string_view, 8> kNeedData = {"OUTPUT", "INITIALISE", "Z-SCALING", "PRINT",
                                                       "MASK",   "ZOOM IN",    "DISPLAY",   "OPTIMISE"};

bool needs_data(const std::string& c) { return std::find(kNeedData.begin(), kNeedData.end(), c) != kNeedData.end(); }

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
  IO_SET_RKEYVALUE("KANU_ITERATIONS", s.iterations_per_parameter, rc, k);
  IO_SET_IKEYVALUE("KANU_DIS_FREQUENCY", s.display_frequency, rc, k);
  IO_SET_LKEYVALUE("KANU_MODEL_EVOLUTION", s.evolution, rc, k);
}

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
  if (row < 1 || row > memory.dim.y || memory.dim.x < data.dim.x) return false;
  TVO_KANUDISPLAY(data, memory.data.data() + memory.index(1, row), row, s.fitted_first, s.fitted_last, kanu_model(),
                  status);
  return true;
}

void choose_and_initialise(IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment, IMAGE_RECORD& memory,
                           RESULTS_VECTORS_RECORD& vectors, int32_t& status) {
  TVO_KANU_STATE& s = kanu_state();
  int32_t row = data.roi.y_start;
  if (data.roi.y_start < data.roi.y_end) {
    int32_t count = 0;
    std::vector<float> x(1), y(1);
    GS_INPS_FCOORDINATES(false, data, "CLICK ON ROW TO USE FOR MODEL INITIALISATION", 2,
                         {"Choose row to be used to enter the initial fitting", "model parameters, by clicking on it."},
                         false, 1, count, x, y, status);
    if (status != STATUS_GOOD || count < 1) return;
    float pixel = 0.0f;
    MA_DC2PIXC(data.dim.y, data.roi.y_end, data.YAXIS.data(), y[0], pixel, status);
    if (status != STATUS_GOOD) return;
    row = std::clamp(static_cast<int32_t>(pixel) + 1, data.roi.y_start, data.roi.y_end);
  }
  s.init_row = row;
  KanuModel& model = kanu_model();
  TVO_1DINITIALISE(experiment, data, row, s.model_defined, model, memory, status);
  const int32_t used = std::min(vectors.num_vectors, model.parameters.count + model.derived.count);
  vectors.num_in_use = std::max(0, used);
  for (int32_t i = 1; i <= vectors.num_in_use && i <= static_cast<int32_t>(vectors.first_index.size()); ++i) {
    vectors.first_index[static_cast<std::size_t>(i - 1)] = 1;
    vectors.last_index[static_cast<std::size_t>(i - 1)] = 0;
  }
  memory.size.y = 1;
  memory.roi.y_start = memory.roi.y_end = 1;
  if (!memory.YAXIS.empty()) memory.YAXIS[0] = 0.5f;
}

void print_fit(const IMAGE_RECORD& data, const IMAGE_RECORD& memory, int32_t& status) {
  bool open = false;
  GS_ON_PRINT(true, open, status);
  if (status != STATUS_GOOD || !open) return;
  draw_fit(data, memory, status);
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
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  TVO_KANU_STATE& s = kanu_state();
  read_keys(s, status);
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
  s.display_mode = "image";
  bool redraw_data = true;
  bool redraw_menu = true;
  float last_x = 0.0f;
  float last_y = 0.0f;

  for (;;) {
    // The pointers are read afresh on each pass: "EXCHANGE" swaps them.
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    IMAGE_RECORD& memory = *record_pointers().memory_data;
    EXPERIMENT_RECORD& memory_experiment = *record_pointers().memory_experiment;
    const menu_input in = interface_menu_turn(
        kItems, kMenuLayout, GS_WAIT_OFF_BOXES,
        [&](int32_t& st) {
          // The fit as last drawn, when it can be drawn again; otherwise the
          // data (or the welcome box).
          if (data.defined && s.display_mode == "optimise" && draw_fit(data, memory, st)) return;
          if (draw_data_or_welcome(data, kWelcome, st)) s.display_mode = "image";
        },
        redraw_data, redraw_menu, status);
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_data, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == GS_TYPE_OFF_BOXES) {
      last_x = in.x;
      last_y = in.y;
      if (data.defined) TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (c == "EXIT") {
      redraw_data = redraw_menu = false;
      leave = true;
    } else if (needs_data(c) && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      redraw_data = c != "Z-SCALING";
    } else if (c == "?") {
      GS_MESSAGE(20, 20, kItemHelp, status);
    } else if (c == "CONSTRAINTS") {
      if (s.model_defined) {
        KanuModel& model = kanu_model();
        TVO_1DCONSTRAINTS(KANU_MAX_PARAMETERS, model.parameters.count, model.parameters.names.data(),
                          model.parameters.constrained.data(), status);
      } else {
        IO_WRITE("WARNING: No parameters; parameters must be input using \"INITIALISE\"", status);
      }
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
      s.display_mode = "image";
    } else if (c == "FULL") {
      if (data.defined) GS_IMAGE_FULL(data, status);
    } else if (c == "HELP") {
      TVO_KANU_WELCOME_TEXT(true, status);
    } else if (c == "INITIALISE") {
      choose_and_initialise(data, experiment, memory, vectors, status);
      s.display_mode = "image";
    } else if (c == "INPUT") {
      FIO_GUI_INPUT({"SELECT FILE TO INPUT (for fitting)", "(click on \"HELP\" for list of formats)"},
                    FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
      s.display_mode = " ";
    } else if (c == "MASK") {
      TVO_MASK(true, status);
      s.display_mode = "image";
      redraw_data = false;
    } else if (c == "OPTIMISE") {
      if (!s.model_defined) {
        GS_FWARNING(1, 1, {"NO FIT MODEL: USE \"INITIALSE\""}, status);
      } else {
        int32_t calls = 0;
        TVO_KANUOPTIMISE(
            data, s.init_row, settings_of(s), kanu_model(), s.results_defined, calls, memory, s.display_mode, vectors,
            [&](int32_t row, const float* model_row, int32_t& st) {
              TVO_KANUDISPLAY(data, model_row, row, data.roi.x_start, data.roi.x_end, kanu_model(), st);
            },
            status);
        s.fitted_first = memory.roi.x_start;
        s.fitted_last = memory.roi.x_end;
        memory.title = "Fitted Model";
        redraw_data = false;
      }
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, s.display_mode, status);
      s.display_mode = "image";
      redraw_data = false;
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(file_name, data, experiment, status);
    } else if (c == "PRINT") {
      if (s.display_mode == "optimise") {
        print_fit(data, memory, status);
      } else {
        TVO_PRINT(true, s.display_mode, data, status);
      }
      redraw_data = false;
    } else if (c == "RESULTS") {
      if (!s.results_defined) {
        GS_FWARNING(1, 1, {"NO RESULTS DEFINED: USE \"OPTIMISE\""}, status);
      } else {
        const auto& text = kanu_model().text;
        GS_MESSAGE(KANU_MAX_TEXT, text.count, text.lines, status);
      }
    } else if (c == "SET-UP") {
      TVO_KANUSETUP(data.variances_exist, s.info_level, s.iterations_per_parameter, s.display_frequency, s.weighted,
                    s.evolution, s.warnings_click, status);
    } else if (c == "TRANSPOSE") {
      int32_t not_done = 0;
      TVO_TRANSPOSE(true, data, experiment, memory, memory_experiment, not_done, status);
      if (status == STATUS_GOOD && not_done == 0) TVO_SWAP_POINTERS(status);
    } else if (c == "VECTORS") {
      if (view_vectors) view_vectors(status);
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, last_x, last_y, status);
      s.display_mode = "image";
      redraw_data = false;
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(s.display_mode, status);
    }

    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) break;
  }
  write_keys(s);
}
