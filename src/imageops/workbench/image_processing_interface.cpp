#include "imageops/workbench/image_processing_interface.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "dialogue/pager.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/commands/output_command.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_menu.h"
#include "imageops/kit/display_options.h"
#include "imageops/workbench/filter_geometric_menus.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/intensity_scaling.h"
#include "imageops/kit/mask_menus.h"
#include "imageops/kit/maths_menu.h"
#include "imageops/kit/movement_menu.h"
#include "imageops/kit/printing.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_IP V0.26";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 9, true};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE GENERAL", " ", "IMAGE PROCESSING GUI", " ",
                                           "PRESS \"INPUT\" TO ", " ", "SELECT A FILE", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

// The choices that act only on defined data.
constexpr std::array<std::string_view, 10> kNeedData = {"FILTER", "GEOMETRIC", "MASK",    "MATHS", "MOVEMENT",
                                                        "OUTPUT", "ZOOM IN",   "DISPLAY", "PRINT", "Z-SCALING"};
// Of those, the ones after which only the menu is drawn again when they
// are refused.
constexpr std::array<std::string_view, 4> kMenuOnlyWhenRefused = {"FILTER", "GEOMETRIC", "MATHS", "MOVEMENT"};

bool listed(std::string_view command, const auto& list) {
  return std::find(list.begin(), list.end(), command) != list.end();
}

}  // namespace

namespace talvo {

const std::vector<std::string>& image_processing_items() {
  static const std::vector<std::string> items = {
      "EXIT",    "DISPLAY", "EXCHANGE", "FILTER",   "?",       "FULL",    "GEOMETRIC", "INPUT",     "HELP",
      "OPTIONS", "OUTPUT",  "MATHS",    "PRINT",    "MOVEMENT", "UN-ZOOM", "ZOOM IN", "Z-SCALING", "MASK"};
  return items;
}

const std::vector<std::string>& image_processing_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit TALVO",
      "DISPLAY: Further graphical display possibilities",
      "EXCHANGE: Swap current data with the \"memory\"",
      "FILTER: Filtering and smoothing operations",
      "?: This help on the menu choices",
      "FULL: View image of full data",
      "GEOMETRIC: Geometrical operations on data",
      "INPUT: Input data from a file on disk",
      "HELP: Help text on this graphical menu",
      "OPTIONS: Further display control menu",
      "OUTPUT: Save data in an output file",
      "MATHS: Maths operations, with scalars or element by element",
      "PRINT: Output current graphics to PostScript file",
      "MOVEMENT: Easily controlled movement around an image",
      "UN-ZOOM: Zoom out to see more of the data",
      "ZOOM IN: Graphical region of interest definition",
      "Z-SCALING: Automatic or user control of intensity display range",
      "MASK: Defined masked-off regions of the image"};
  return help;
}

const std::vector<std::string>& image_processing_welcome_text() {
  static const std::vector<std::string> text = [] {
    const std::string frame = std::string(8, ' ') + std::string(33, '-');
    std::vector<std::string> t = {
        " ",
        frame,
        "        Welcome to the TALVO Image",
        "        Processing Graphical Menu",
        frame,
        " ",
        "The commands here allow you to input data from",
        "files (INPUT), display them in different ways",
        "(DISPLAY), apply arithmetic (MATHS), geometric",
        "(GEOMETRIC) and filtering (FILTER) operations,",
        "and save the results (OUTPUT). Many of the",
        "buttons start sub-menus of further commands.",
        " ",
        "Generally data analysis will start by using the",
        "\"INPUT\" command to input data from a file. Most",
        "options do not work until data have been input",
        "or created.",
        " ",
        "Some operations (i.e. binary ones) require two",
        "images: input one image, move it to the \"memory",
        "array\" with \"EXCHANGE\", and input the second.",
        "\"EXCHANGE\" swaps the two images.",
        " ",
        "Note: All commands, except \"EXCHANGE\" only work",
        "on the current \"Region of Interest\" (ROI).",
        " ",
        " ",
        std::string(26, ' ') + "COMMANDS",
        std::string(22, ' ') + std::string(16, '-'),
        " ",
        "\"EXIT\": Return to the top menu of interfaces.",
        " ",
        "\"DISPLAY\": 3-D views, contour plots, slices,",
        "projections and fields of numbers.",
        " ",
        "\"EXCHANGE\": Move the image between the program",
        "array and the memory array.",
        " ",
        "\"FILTER\": Filtering and smoothing of the data.",
        " ",
        "\"?\": A short list of the menu choices.",
        " ",
        "\"FULL\": The region of interest becomes the whole",
        "data; useful after \"ZOOM-IN\".",
        " ",
        "\"GEOMETRIC\": Geometrical operations on the data.",
        " ",
        "\"INPUT\": Opens the file selection to choose a",
        "file to input.",
        " ",
        "\"HELP\": This help text.",
        " ",
        "\"OPTIONS\": Further display control: colour",
        "tables, labels, grid lines and more.",
        " ",
        "\"OUTPUT\": Saves the region of interest in a",
        "chosen format.",
        " ",
        "\"MATHS\": Operations on one image or on two",
        "images, pixel by pixel.",
        " ",
        "\"PRINT\" writes the displayed image to a",
        "PostScript file whose name is asked. A large",
        "data set takes long to write and longer to",
        "print.",
        " ",
        "\"MOVEMENT\": Moves the displayed region within",
        "the data.",
        " ",
        "\"UN-ZOOM\": Enlarges the region of interest.",
        " ",
        "\"ZOOM-IN\" selects a sub-region of the data. ALL",
        "OPERATIONS, INCLUDING \"OUTPUT\", WORK ONLY ON THE",
        "SELECTED REGION.",
        " ",
        "\"Z-SCALING\" changes the intensity scaling of the",
        "false-colour or grey display.",
        " ",
        " ",
        std::string(25, '-'),
        "END OF HELP TEXT",
        std::string(25, '-'),
        " ",
        " ",
        " "};
    return t;
  }();
  return text;
}

}  // namespace talvo

void TVO_IP_WELCOME_TEXT(bool gui, int32_t& status) {
  talvo::show_help_text(gui, image_processing_welcome_text(), status);
}

void TVO_GUI_IP(const talvo::INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
  }
  const std::vector<std::string>& items = image_processing_items();
  std::string print_type = "masked_image";
  bool redraw_data = true;
  bool redraw_menu = true;

  for (;;) {
    // The pointers are read afresh on each pass: "EXCHANGE" swaps them.
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    const menu_input in = interface_menu_turn(
        items, kMenuLayout, 2,
        [&](int32_t& s) {
          if (draw_data_or_welcome(data, kWelcome, s)) set_print_type(print_type, "masked_image");
        },
        redraw_data, redraw_menu, status);
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_data, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      if (data.defined) TVO_CLICK(data, in.x, in.y, experiment, redraw_data, redraw_menu, status);
    } else if (listed(c, kNeedData) && !data.defined) {
      GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      redraw_data = !listed(c, kMenuOnlyWhenRefused);
    } else if (c == "EXIT") {
      redraw_data = false;
      redraw_menu = false;
      leave = true;
    } else if (c == "?") {
      GS_MESSAGE(18, 18, image_processing_help(), status);
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
    } else if (c == "FILTER") {
      TVO_GUI_FILTER(status);
      redraw_data = false;
    } else if (c == "FULL") {
      // Without defined data there is no whole region to show.
      if (data.defined) GS_IMAGE_FULL(data, status);
    } else if (c == "HELP") {
      TVO_IP_WELCOME_TEXT(true, status);
    } else if (c == "INPUT") {
      FIO_GUI_INPUT(kInputPrompt, talvo::FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
    } else if (c == "GEOMETRIC") {
      TVO_GUI_GEOMETRIC(status);
      redraw_data = false;
    } else if (c == "MASK") {
      TVO_MASK(true, status);
      redraw_data = false;
    } else if (c == "MATHS") {
      TVO_GUI_MATHS(experiment, *record_pointers().memory_data, data, status);
      redraw_data = false;
    } else if (c == "MOVEMENT") {
      TVO_IMAGE(true, data, experiment, print_type, status);
      redraw_data = false;
    } else if (c == "OPTIONS") {
      TVO_OPTIONS(experiment, data, print_type, status);
      redraw_data = false;
    } else if (c == "OUTPUT") {
      FIO_GUI_OUTPUT(file_name, data, experiment, status);
    } else if (c == "UN-ZOOM") {
      if (data.defined) GS_INP_UNZOOM(data, status);
    } else if (c == "ZOOM IN") {
      TVO_ZOOMIN(data, status);
    } else if (c == "DISPLAY") {
      TVO_DISPLAY(print_type, status);
    } else if (c == "PRINT") {
      TVO_PRINT(true, print_type, data, status);
      redraw_data = false;
    } else if (c == "Z-SCALING") {
      TVO_GUI_ZSCALE(data, experiment, false, 0.0f, 0.0f, status);
      redraw_data = false;
    }

    IO_RESET_ESCAPE(status);
    if (status != STATUS_GOOD || leave) return;
  }
}
