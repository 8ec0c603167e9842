#include "calibration/kr19/kr19_interface.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "calibration/kr19/kr19_cake_menu.h"
#include "calibration/kr19/kr19_calibrant_command.h"
#include "calibration/kr19/kr19_cartesian.h"
#include "calibration/kr19/kr19_input.h"
#include "calibration/interfaces/powder_help_text.h"
#include "dialogue/status.h"
#include "dialogue/stdin_reader.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/input/zoom.h"
#include "imageops/rebinning.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_menu.h"
#include "imageops/kit/display_options.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/maths_menu.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_KR19LVP V0.1";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 10};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE KR 19", " ", "LARGE VOLUME CELL POWDER", " ",
                                           "DIFFRACTION GUI", " ", "PRESS \"INPUT\" TO ", " ",
                                           "SELECT DATA FILES", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

// The data kind of a KR19 polar image.
constexpr int32_t kPolarImage = 3;

// The commands that act only on defined data.
constexpr std::array<std::string_view, 8> kNeedData = {"CAKE",  "CALIBRANT", "OUTPUT",  "MASK",
                                                       "MATHS", "PRINT",     "ZOOM IN", "Z-SCALING"};

bool needs_data(std::string_view command) {
  return std::find(kNeedData.begin(), kNeedData.end(), command) != kNeedData.end();
}

// The azimuth form after an input; a cancelled form keeps the azimuths.
void ask_azimuths(int32_t& status) {
  KR19_STATE& state = kr19_state();
  TVO_INP_KR19_AZIMUTHS(state.start_azimuth, state.end_azimuth, status);
  if (status == STATUS_USER_ESCAPE) IO_STATUS_RESET(status);
}

}  // namespace

namespace talvo {

KR19_STATE& kr19_state() {
  static KR19_STATE state;
  return state;
}

const std::vector<std::string>& kr19_items() {
  static const std::vector<std::string> items = {
      "EXIT",      "FULL",    "OUTPUT", "?",       "CAKE",      "INPUT",   "INPUT RAW",
      "HELP",      "Z-SCALING", "PRINT", "EXCHANGE", "MASK",     "ZOOM IN", "CALIBRANT",
      "DISPLAY",   "OPTIONS", "RE-BIN", "UN-ZOOM", "CARTESIAN", "MATHS"};
  return items;
}

const std::vector<std::string>& kr19_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit menu",
      "FULL: View image of full data",
      "OUTPUT: Save data in an output file",
      "?: This help on the menu choices",
      "CAKE: Versatile multiple 2-theta scans integration",
      "INPUT: Input data from a file on disk",
      "INPUT RAW: Input two raw images and dark current to form composite",
      "HELP: Help text on this graphical menu",
      "Z-SCALING: Automatic or user control of intensity display range",
      "PRINT: Output current graphics to PostScript file",
      "EXCHANGE: Swap current data with the \"memory\"",
      "MASK: Defined masked-off regions of the image",
      "ZOOM IN: Define smaller graphical display region",
      "CALIBRANT: Refine wavelength, distance, tilt, etc from powder",
      "DISPLAY: Further graphical display possibilities",
      "OPTIONS: Graphics display control menu",
      "RE-BIN: Re-bin pixels by integer or non-integer factors",
      "UN-ZOOM: Zoom out to see more of the data",
      "CARTESIAN: Convert polar data to Cartesian image",
      "MATHS: Maths operations, with scalars or element by element"};
  return help;
}

bool kr19_polar_file(const std::string& file_name) {
  const std::size_t dot = file_name.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : file_name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension != "TVO" && extension != "TALVO";
}

}  // namespace talvo

void TVO_GUI_KR19LVP(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  KR19_STATE& state = kr19_state();
  const std::vector<std::string>& items = kr19_items();
  bool redraw_image = true;
  bool redraw_menu = true;

  for (;;) {
    const menu_input in = interface_menu_turn(
        items, kMenuLayout, 2,
        [&](int32_t& s) {
          const IMAGE_RECORD& data = *record_pointers().current_data;
          if (draw_data_or_welcome(data, kWelcome, s))
            set_print_type(state.display_type, data.mask_defined ? "masked_image" : "image");
        },
        redraw_image, redraw_menu, status);
    // The pointers are read after the wait: "EXCHANGE" and the commands
    // that build in the memory swap them.
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    IMAGE_RECORD& memory = *record_pointers().memory_data;
    EXPERIMENT_RECORD& memory_experiment = *record_pointers().memory_experiment;
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_image, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      if (data.defined) TVO_CLICK(data, in.x, in.y, experiment, redraw_image, redraw_menu, status);
    } else if (needs_data(c) && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      redraw_image = false;
    } else if (c == "EXIT") {
      redraw_image = false;
      redraw_menu = false;
      leave = true;
    } else if (c == "FULL") {
      if (data.defined) GS_IMAGE_FULL(data, status);
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(file_name, data, experiment, status);
    } else if (c == "?") {
      GS_MESSAGE(20, 20, kr19_help(), status);
    } else if (c == "CAKE") {
      TVO_KR19_CAKE(true, state.start_azimuth, state.end_azimuth, state.lorentz_type, status);
      redraw_image = false;
    } else if (c == "CALIBRANT") {
      TVO_KR19_CALIBRANT3(true, data, state.start_azimuth, state.end_azimuth, experiment, status);
      redraw_image = false;
    } else if (c == "CARTESIAN") {
      TVO_KR19_CARTESIAN(data, experiment, state.start_azimuth, state.end_azimuth, memory, memory_experiment,
                         status);
      if (status == STATUS_GOOD) TVO_SWAP_POINTERS(status);
    } else if (c == "INPUT") {
      FIO_GUI_INPUT(kInputPrompt, FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
      if (status == STATUS_GOOD) {
        if (kr19_polar_file(file_name)) data.image_type = kPolarImage;
        if (data.defined) {
          ask_azimuths(status);
          // The rows of a polar image are azimuth steps.
          if (status == STATUS_GOOD && data.size.y >= 2)
            experiment.y_pixel_size =
                (state.end_azimuth - state.start_azimuth) / static_cast<float>(data.size.y - 1);
        }
      }
    } else if (c == "INPUT RAW") {
      TVO_KR19_INPUT(input_options, file_name, data, experiment, status);
      data.image_type = kPolarImage;
      if (status == STATUS_GOOD && data.defined) ask_azimuths(status);
    } else if (c == "HELP") {
      TVO_PD_WELCOME_TEXT(true, status);
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, in.x, in.y, status);
      redraw_image = false;
    } else if (c == "PRINT") {
      TVO_PRINT(true, state.display_type, data, status);
      redraw_image = false;
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
    } else if (c == "MASK") {
      TVO_MASK(true, status);
      redraw_image = false;
    } else if (c == "MATHS") {
      TVO_GUI_MATHS(experiment, memory, data, status);
      redraw_image = false;
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(state.display_type, status);
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, state.display_type, status);
      redraw_image = false;
    } else if (c == "RE-BIN") {
      int32_t not_done = 1;
      TVO_REBIN(true, data, experiment, memory, memory_experiment, not_done, status);
      if (status == STATUS_GOOD && not_done == 0) TVO_SWAP_POINTERS(status);
    } else if (c == "UN-ZOOM") {
      if (data.defined) GS_INP_UNZOOM(data, status);
    }

    // The end of the input cannot be answered any more: it is taken as
    // "EXIT".
    if (interface_turn_ends(leave, status)) return;
  }
}
