#include "calibration/interfaces/powder_interface.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "calibration/beam_centre/beam_centre_menu.h"
#include "calibration/cake/cake_menu.h"
#include "calibration/calibrant/calibrant_command.h"
#include "calibration/calibration_state.h"
#include "calibration/integration/integration_command.h"
#include "calibration/interfaces/powder_help_text.h"
#include "calibration/calibrant/tilt_command.h"
#include "dialogue/status.h"
#include "distortion/correction_step.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "graphics/system/attributes/curve_attributes.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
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

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_PD V0.31";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 10};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE POWDER", " ", "DIFFRACTION GUI", " ",
                                           "PRESS \"INPUT\" TO ", " ", "SELECT A DATA FILE", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT OF IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

// The commands that act only on defined data.
constexpr std::array<std::string_view, 11> kNeedData = {
    "BEAM CENTRE", "OUTPUT",  "CAKE",  "TILT",    "CORRECTION", "INTEGRATE", "Z-SCALING",
    "PRINT",       "MASK",    "ZOOM IN", "CALIBRANT"};

bool needs_data(std::string_view command) {
  return std::find(kNeedData.begin(), kNeedData.end(), command) != kNeedData.end();
}

// True when the memory can hold the current region of interest, which the
// correction needs for the image as it was.
bool memory_holds_region() {
  const RECORD_POINTERS& p = record_pointers();
  return p.memory_data->dim.x >= p.current_data->roi.x_end && p.memory_data->dim.y >= p.current_data->roi.y_end;
}

void correct(const INPUT_OPTIONS_BLOCK& input_options, std::string_view refusal, int32_t& status) {
  if (!memory_holds_region()) {
    GS_FWARNING(1, 1, {std::string(refusal)}, status);
    return;
  }
  TVO_GUI_CORRECTION(input_options, status);
}

}  // namespace

namespace talvo {

const std::vector<std::string>& powder_items() {
  static const std::vector<std::string> items = {
      "EXIT",     "BEAM CENTRE", "FULL",     "OUTPUT", "?",       "CAKE",    "INPUT",
      "TILT",     "HELP",        "CORRECTION", "INTEGRATE", "Z-SCALING", "PRINT", "EXCHANGE",
      "MASK",     "ZOOM IN",     "CALIBRANT", "DISPLAY", "OPTIONS", "UN-ZOOM"};
  return items;
}

const std::vector<std::string>& powder_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit menu",
      "BEAM CENTRE: Determine beam centre by a choice of methods",
      "FULL: View image of full data",
      "OUTPUT: Save data in an output file",
      "?: This help on the menu choices",
      "CAKE: Versatile multiple 2-theta scans integration",
      "INPUT: Input data from a file on disk",
      "TILT: Fit tilt and beam centre to powder rings",
      "HELP: Help text on this graphical menu",
      "CORRECTION: Spatial distortion correction",
      "INTEGRATE: 2-D to 1-D 2-theta integration",
      "Z-SCALING: Automatic or user control of intensity display range",
      "PRINT: Output current graphics to PostScript file",
      "EXCHANGE: Swap current data with the \"memory\"",
      "MASK: Defined masked-off regions of the image",
      "ZOOM IN: Define smaller graphical display region",
      "CALIBRANT: Refine wavelength, distance, tilt, etc from powder",
      "DISPLAY: Further graphical display possibilities",
      "OPTIONS: Graphics display control menu",
      "UN-ZOOM: Zoom out to see more of the data"};
  return help;
}

}  // namespace talvo

void TVO_GUI_PD(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  calibration_state_block& state = calibration_state();
  int32_t& lorentz_type = state.powder_lorentz_type;
  std::string& display_type = state.powder_display_type;
  const std::vector<std::string>& items = powder_items();
  bool redraw_image = true;
  bool redraw_menu = true;

  for (;;) {
    const menu_input in = interface_menu_turn(
        items, kMenuLayout, 2,
        [&](int32_t& s) {
          if (draw_data_or_welcome(*record_pointers().current_data, kWelcome, s))
            set_print_type(display_type, "masked_image");
        },
        redraw_image, redraw_menu, status);
    // The pointers are read after the wait: "EXCHANGE" and the commands
    // that build in the memory swap them.
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_image, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      if (data.defined) {
        TVO_CLICK(data, in.x, in.y, experiment, redraw_image, redraw_menu, status);
      } else {
        redraw_image = false;
        redraw_menu = false;
      }
    } else if (needs_data(c) && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      // The intensity scaling draws no image, even when it is refused.
      redraw_image = c != "Z-SCALING";
    } else if (c == "EXIT") {
      redraw_image = false;
      redraw_menu = false;
      leave = true;
    } else if (c == "BEAM CENTRE") {
      int32_t method = 0;
      float radius1 = 0.0f;
      float radius2 = 0.0f;
      float angle = 0.0f;
      float error = 0.0f;
      TVO_BEAMCENTRE(true, data, true, method, experiment, radius1, radius2, angle, error, status);
      redraw_image = false;
    } else if (c == "FULL") {
      if (data.defined) GS_IMAGE_FULL(data, status);
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(file_name, data, experiment, status);
    } else if (c == "?") {
      GS_MESSAGE(20, 20, powder_help(), status);
    } else if (c == "CAKE") {
      TVO_CAKE(true, lorentz_type, status);
      redraw_image = false;
    } else if (c == "INPUT") {
      data.defined = false;
      FIO_GUI_INPUT(kInputPrompt, FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
      if (status == STATUS_GOOD) {
        const IMAGE_RECORD& read = *record_pointers().current_data;
        if (!read.defined || !memory_holds_region()) {
          GS_FWARNING(1, 1, {"PROBLEM INPUTTING IMAGE, OR IN PERFORMING CORRECTION"}, status);
        } else {
          TVO_GUI_CORRECTION(input_options, status);
        }
      }
    } else if (c == "TILT") {
      TVO_TILTCENTRE(true, data, experiment, status);
      redraw_image = false;
    } else if (c == "HELP") {
      TVO_PD_WELCOME_TEXT(true, status);
    } else if (c == "CORRECTION") {
      correct(input_options, "MEMORY DOES NOT EXIST", status);
    } else if (c == "INTEGRATE") {
      TVO_INTEGRATE(file_name, lorentz_type, status);
      GS_SET_AUTODDR(true, true, true, true, status);
      bool line = false;
      bool markers = false;
      bool errors = false;
      GS_INQ_CURVESTYLE(1, line, markers, errors, status);
      if (!line && !markers) GS_SET_CURVESTYLE(1, true, markers, errors, status);
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, in.x, in.y, status);
      redraw_image = false;
    } else if (c == "PRINT") {
      TVO_PRINT(true, display_type, data, status);
      redraw_image = false;
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
    } else if (c == "MASK") {
      TVO_MASK(true, status);
      redraw_image = false;
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "CALIBRANT") {
      TVO_CALIBRANT(data, experiment, status);
      redraw_image = false;
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(display_type, status);
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, display_type, status);
      redraw_image = false;
    } else if (c == "UN-ZOOM") {
      if (data.defined) GS_INP_UNZOOM(data, status);
    }

    // The end of the input cannot be answered any more: it is taken as
    // "EXIT".
    if (interface_turn_ends(leave, status)) return;
  }
}
