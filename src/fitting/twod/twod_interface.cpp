#include "fitting/twod/twod_interface.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "dialogue/number_format.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "fitting/kanu/control_forms.h"
#include "fitting/twod/lsq_fit.h"
#include "fitting/twod/model_parameters.h"
#include "graphics/system/attributes/interface_styles.h"
#include "graphics/system/widgets/menu_choice.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/input/zoom.h"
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
#include "maths/arrays/arithmetic.h"
#include "maths/arrays/image_copyaux.h"

namespace talvo {

namespace {
TVO_2DFIT_STATE& state_storage() {
  static TVO_2DFIT_STATE state;
  return state;
}
}  // namespace

TVO_2DFIT_STATE& twod_fit_state() { return state_storage(); }

std::vector<std::string> twod_results_text(const TVO_2DFIT_PARAMETER_ARRAYS& p, const TVO_2DFIT_DERIVED_RESULTS& r) {
  constexpr std::size_t kMaxLines = 250;
  std::vector<std::string> text = {"PARAMETERS OF FIT", " ", " ", "No Quantity  Value      Error", " "};
  for (int32_t k = 0; k < p.count && text.size() < kMaxLines; ++k) {
    const auto i = static_cast<std::size_t>(k);
    text.push_back(twod_name(p.names[i]) + " " + format_e(p.values[i], 12, 5, 1) + " " +
                   format_e(p.errors[i], 9, 2, 1));
  }
  for (int32_t k = 0; k < r.count && text.size() < kMaxLines; ++k) {
    const auto i = static_cast<std::size_t>(k);
    text.push_back(twod_name(r.names[i]) + " " + format_e(r.values[i], 10, 3, 1));
  }
  return text;
}

}  // namespace talvo

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_2DFIT ";
constexpr interface_menu_layout kMenuLayout{FILL_DOWN_COLUMNS, 4, 12, 10};

const std::vector<std::string> kItems = {"EXIT",     "INPUT",       "OUTPUT",    "ZOOM IN", "?",
                                         "MASK",     "EXCHANGE",    "FULL",      "HELP",    "INITIALISE",
                                         "CONSTRAINTS", "Z-SCALING", "PRINT",    "OPTIMISE", "SET-UP",
                                         "DISPLAY",  "OPTIONS",     "RESULTS",   "SUBTRACT", "ADD"};
const std::vector<std::string> kItemHelp = {
    "EXIT: Exit menu",
    "INPUT: Input data from a file on disk",
    "OUTPUT: Save data in an output file",
    "ZOOM IN: Define smaller graphical display region",
    "?: This help on the menu choices",
    "MASK: Defined masked-off regions of the image",
    "EXCHANGE: Swap current data with the \"memory\"",
    "FULL: View image of full data",
    "HELP: Help text on this graphical menu",
    "INITIALISE: Enter fitting model; peaks and other functions",
    "CONSTRAINTS: Constrain or set the fit parameters",
    "Z-SCALING: Automatic or user control of intensity display range",
    "PRINT: Output current graphics to PostScript file",
    "OPTIMISE: Optimise fit model to the data values",
    "SET-UP: Alter set-up of fitting control variables",
    "DISPLAY: Further graphical display possibilities",
    "OPTIONS: Graphics display control menu",
    "RESULTS: Results of model fitting",
    "SUBTRACT: Subtract the \"memory\" (create residuals)",
    "ADD: Add the \"memory\" to the data"};
const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE 2-D", " ", "FITTING INTERFACE", " ",
                                           "PRESS \"INPUT\" TO", " ", "SELECT A DATA FILE", " ", " "};
constexpr std::array<std::string_view, 10> kNeedData = {"OUTPUT",    "ZOOM IN", "MASK",    "INITIALISE", "Z-SCALING",
                                                        "PRINT",     "DISPLAY", "SUBTRACT", "ADD",       "OPTIMISE"};

bool needs_data(const std::string& c) { return std::find(kNeedData.begin(), kNeedData.end(), c) != kNeedData.end(); }

// "INITIALISE": false when the memory cannot hold the region (the
// interface then ends with the check's status).
bool initialise(TVO_2DFIT_STATE& s, const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, IMAGE_RECORD& memory,
                int32_t& status) {
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CROSSCHECK(data, memory, check);
  if (check != STATUS_GOOD) {
    GS_FWARNING(1, 1, {"Memory not large enough for the current region of interest"}, status);
    status_fail(status, TVO_BASE + check, kPosition);
    return false;
  }
  MA_IMAGE_COPYAUX(true, true, false, data, memory, status);
  if (status != STATUS_GOOD) return false;
  memory.mask_defined = data.mask_defined;
  memory.defined = true;
  TVO_GUI_PARAMETERS(experiment, data, memory, TWOD_MAX_PARAMETERS, s.definition, s.block, s.parameters, s.results,
                     status);
  s.model_defined = s.parameters.count > 0;
  return true;
}

void optimise(TVO_2DFIT_STATE& s, const EXPERIMENT_RECORD& experiment, IMAGE_RECORD& data, IMAGE_RECORD& memory,
              int32_t& status) {
  int32_t calls = 0;
  TVO_LSQTALVO(experiment, data, s.weighted, s.iterations_per_parameter, s.block, s.parameters, s.results, calls,
               memory, status);
  s.results_text = twod_results_text(s.parameters, s.results);
  memory.title = "FIT MODEL";
  memory.defined = true;
  s.results_defined = true;
  if (status != STATUS_GOOD) return;
  IO_WRITE(" ", status);
  IO_WRITE("INFO: The fit model is stored in the \"memory\", use \"EXCHANGE\"", status);
  IO_WRITE("      to view the fit model.", status);
}

void combine(bool subtract, IMAGE_RECORD& data, IMAGE_RECORD& memory, int32_t& status) {
  if (subtract && !memory.defined) {
    GS_FWARNING(1, 1, {"MEMORY NOT DEFINED"}, status);
    return;
  }
  if (data.roi.x_end > memory.size.x || data.roi.y_end > memory.size.y) {
    GS_FWARNING(1, 1, {"MEMORY DEFINED, BUT NOT IN WHOLE OF ROI"}, status);
    return;
  }
  // The memory's region must lie in both arrays.
  REGION_RECORD r = memory.roi;
  r.x_end = std::min({r.x_end, data.dim.x, memory.dim.x});
  r.y_end = std::min({r.y_end, data.dim.y, memory.dim.y});
  if (r.x_start < 1 || r.y_start < 1 || r.x_start > r.x_end || r.y_start > r.y_end) return;
  for (int32_t y = r.y_start; y <= r.y_end; ++y) {
    for (int32_t x = r.x_start; x <= r.x_end; ++x) {
      const float m = memory.data[memory.index(x, y)];
      float& d = data.data[data.index(x, y)];
      d = subtract ? d - m : d + m;
    }
  }
  // Variances are summed only when the memory has its own.
  if (data.variances_exist && memory.variances_exist && memory.variances.size() >= memory.data.size() &&
      data.variances.size() >= data.data.size()) {
    for (int32_t y = r.y_start; y <= r.y_end; ++y)
      for (int32_t x = r.x_start; x <= r.x_end; ++x)
        data.variances[data.index(x, y)] += memory.variances[memory.index(x, y)];
  }
}

}  // namespace

void TVO_GUI_2DFIT(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  TVO_2DFIT_STATE& s = twod_fit_state();
  int rc = 0;
  IO_INQ_RKEYVALUE("2DFIT_ITERATIONS", s.iterations_per_parameter, rc, status);
  std::string graphics_type = "masked_image";
  bool redraw_data = true;
  bool redraw_menu = true;
  float last_x = 0.0f;
  float last_y = 0.0f;

  for (;;) {
    // The pointers are read afresh on each pass: "EXCHANGE" swaps them.
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    IMAGE_RECORD& memory = *record_pointers().memory_data;
    const menu_input in = interface_menu_turn(
        kItems, kMenuLayout, GS_WAIT_OFF_BOXES,
        [&](int32_t& st) {
          if (draw_data_or_welcome(data, kWelcome, st)) graphics_type = "masked_image";
        },
        redraw_data, redraw_menu, status);
    const std::string& c = in.command;
    bool leave = false;

    if (status != STATUS_GOOD) {
      // Handled below.
    } else if (in.type == GS_TYPE_REDRAW) {
      // Resized or exposed: everything again.
    } else if (in.type == -2 || in.type == GS_TYPE_NOTHING) {
      redraw_data = redraw_menu = false;
    } else if (in.type == GS_TYPE_OFF_BOXES) {
      last_x = in.x;
      last_y = in.y;
      if (data.defined) {
        TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
      } else {
        redraw_data = redraw_menu = false;
      }
    } else if (c == "null") {
      redraw_data = redraw_menu = false;
    } else if (c == "EXIT") {
      redraw_data = redraw_menu = false;
      leave = true;
    } else if (c == "OPTIMISE" && data.defined && !s.model_defined) {
      GS_FWARNING(1, 1, {"NO FIT MODEL: USE \"INITIALSE\""}, status);
    } else if (needs_data(c) && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      redraw_data = false;
    } else if (c == "INPUT") {
      FIO_GUI_INPUT({"SELECT FILE TO INPUT (for fitting)", "(click on \"HELP\" for list of formats)"},
                    FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
      graphics_type = " ";
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(file_name, data, experiment, status);
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "?") {
      GS_MESSAGE(20, 20, kItemHelp, status);
    } else if (c == "MASK") {
      TVO_MASK(true, status);
      graphics_type = "image";
      redraw_data = false;
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
      graphics_type = "masked_image";
    } else if (c == "FULL") {
      if (data.defined) GS_IMAGE_FULL(data, status);
    } else if (c == "HELP") {
      TVO_2DFIT_WELCOME_TEXT(true, status);
    } else if (c == "INITIALISE") {
      if (!initialise(s, experiment, data, memory, status)) return;
    } else if (c == "CONSTRAINTS") {
      if (s.model_defined) {
        TVO_1DCONSTRAINTS(TWOD_MAX_PARAMETERS, s.parameters.count, s.parameters.names.data(),
                          s.parameters.constrained.data(), status);
      } else {
        IO_WRITE("WARNING: No parameters; parameters must be input using \"INITIALISE\"", status);
      }
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, last_x, last_y, status);
      graphics_type = "masked_image";
      redraw_data = false;
    } else if (c == "PRINT") {
      TVO_PRINT(true, graphics_type, data, status);
      redraw_data = false;
    } else if (c == "OPTIMISE") {
      optimise(s, experiment, data, memory, status);
      redraw_data = false;
    } else if (c == "SET-UP") {
      TVO_KANUSETUP(data.variances_exist, s.info_level, s.iterations_per_parameter, s.display_frequency, s.weighted,
                    s.evolution, s.warnings_click, status);
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(graphics_type, status);
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, graphics_type, status);
      graphics_type = "image";
      redraw_data = false;
    } else if (c == "RESULTS") {
      if (s.results_defined) {
        GS_MESSAGE(250, static_cast<int32_t>(s.results_text.size()), s.results_text, status);
      } else {
        GS_FWARNING(1, 1, {"NO RESULTS DEFINE: USE \"OPTIMISE\""}, status);
      }
    } else if (c == "SUBTRACT" || c == "ADD") {
      combine(c == "SUBTRACT", data, memory, status);
    }

    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD) return;
    if (leave) break;
  }
  int32_t k = STATUS_GOOD;
  IO_SET_RKEYVALUE("2DFIT_ITERATIONS", s.iterations_per_parameter, rc, k);
}
