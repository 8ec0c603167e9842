#include "calibration/interfaces/pressure_interface.h"

#include <algorithm>
#include <string_view>

#include "calibration/calibration_state.h"
#include "calibration/interfaces/pressure_lines.h"
#include "calibration/interfaces/pressure_plots.h"
#include "dialogue/pager.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/text/jcpds_input.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "graphics/system/input/zoom.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/workbench_menu.h"
#include "imageops/kit/zoom_in.h"
#include "records/experiment_prompts.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace {

using namespace talvo;

constexpr std::string_view kPosition = "Subroutine TVO_GUI_PRESSURECAL V0.3";
constexpr interface_menu_layout kMenuLayout{FILL_ACROSS_ROWS, 4, 12, 14};
constexpr int32_t kMaxCards = 10;

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE PRESSURE", " ", "CALIBRATION AND PHASE", " ",
                                           "IDENTIFICATION GUI", " ", " ", " "};
const std::vector<std::string> kInputPrompt = {"SELECT FILE TO INPUT OF IMAGE DATA",
                                               "(click on \"HELP\" for list of formats)"};

bool single_spectrum(const IMAGE_RECORD& data) { return data.roi.y_end <= data.roi.y_start; }

// Reads the next card; it counts only when it was read and is of a crystal
// system whose lines can be drawn. The reader reads a triclinic card whole
// but leaves it undefined, so its symmetry is looked at first: the user is
// told why the card is not kept.
void add_card(calibration_state_block& state, int32_t& status) {
  if (state.pressure_card_count >= kMaxCards) return;
  const auto slot = static_cast<std::size_t>(state.pressure_card_count);
  JCPDS_CARD card;
  std::string name;
  FIO_IN_JCPDS(name, card, status);
  if (status != STATUS_GOOD) return;
  if (card.symmetry == JCPDS_TRICLINIC) {
    GS_FWARNING(1, 1, {"TRICLINIC lattice not implemented"}, status);
    return;
  }
  if (!card.defined) return;
  // A cell that cannot be formed would put its lines nowhere.
  if (!card_cell_usable(card)) {
    GS_FWARNING(1, 1, {"Calibrant cell cannot be formed from the card"}, status);
    return;
  }
  state.pressure_cards[slot] = card;
  state.pressure_card_names[slot] = name.substr(0, JCPDS_NAME_LENGTH);
  ++state.pressure_card_count;
}

}  // namespace

namespace talvo {

const std::vector<std::string>& pressure_items() {
  static const std::vector<std::string> items = {
      "EXIT",     "ADD CALIBRANT", "REMOVE CALIBRANT", "WAVELENGTH", "?",        "SET PRESSURE", "PRESSURE +",
      "PRESSURE -", "HELP",        "INPUT",            "UN-ZOOM",    "ZOOM IN", "EXCHANGE",     "BASELINE +",
      "BASELINE -"};
  return items;
}

const std::vector<std::string>& pressure_help() {
  static const std::vector<std::string> help = {
      "EXIT: Exit menu",
      "ADD CALIBRANT: Input calibrant from JCPDS file",
      "REMOVE CALIBRANT: Remove last entered calibrant",
      "WAVELENGTH: Set experiment wavelength",
      "?: This help on the menu choices",
      "SET PRESSURE: Input value for pressure in GPa",
      "PRESSURE +: Increase pressure by 5%",
      "PRESSURE -: Decrease pressure inversely",
      "HELP: Help text on this graphical menu",
      "INPUT: Input spectrum from a file",
      "UN-ZOOM: Zoom out to see more of the data",
      "ZOOM IN: Define smaller graphical display region",
      "EXCHANGE: Swap current data with the \"memory\"",
      "BASELINE +: Increase baseline for drawing peak positions by 5%",
      "BASELINE -: Decrease baseline for drawing peak positions by 5%"};
  return help;
}

const std::vector<std::string>& pressure_welcome_text() {
  static const std::vector<std::string> text = {
      " ",
      "           -------------------------------------",
      "           Welcome to the TALVO Pressure",
      "           Calibration Graphical Menu",
      "           -------------------------------------",
      " ",
      "The commands here allow you to input 1-D data from",
      "files  (\"INPUT\"),  add pressure calibrants, and",
      "vary the pressure and the wavelength.",
      " ",
      "Pressure calibration can start with an input 1-D file using",
      "\"INPUT\" or a 1-D spectra can have been created in another",
      "interface e.g. \"POWDER DIFFRACTION\".",
      " ",
      "Pressure calibrants specified in JCPDS file can be input",
      "using the \"ADD CALIBRANT\" command, and removed using the",
      "\"REMOVE CALIBRANT\" command. The last calibrant entred is the",
      "first removed.",
      " ",
      "The pressure may be set using the \"SET PRESSURE\" command and",
      "increased (by 5%) with the \"PRESSURE +\" command, and",
      "decreased (by 5%) with the \"PRESSURE -\" command.",
      " ",
      "The wavelength will have been input from elsewhere in TALVO,",
      "or input from a file. It can be set with the \"WAVELENGTH\"",
      "command.",
      " ",
      "The data is drawn on an X-Y graph, and the positions of",
      "calibrant peaks are overlayed in different colours. The",
      "graph may be zoomed in with the \"ZOOM IN\" command, and",
      "zoomed out with the \"UN-ZOOM\" command. The baseline, at",
      "which the peak positions are drawn may be increased with",
      "the \"BASELINE +\" command and decreased with the",
      "\"BASELINE - \" command",
      " ",
      "\"EXCHANGE\" allows the current data to be swapped with the",
      "internal \"memory\"; this must also be 1-D.",
      " ",
      "---------------------------",
      "END OF HELP TEXT",
      "---------------------------",
      " ",
      " ",
      " ",
      " ",
      " ",
  };
  return text;
}

double pressure_up(double pressure) { return pressure < 0.00099 ? 0.001 : pressure * 1.05; }
double pressure_down(double pressure) { return pressure / 1.05; }
float baseline_step(float baseline, bool up) {
  return up ? std::min(baseline + 0.05f, 1.0f) : std::max(baseline - 0.05f, 0.0f);
}

}  // namespace talvo

void TVO_PRESSURECAL_WELCOME_TEXT(bool graphical, int32_t& status) {
  if (status != STATUS_GOOD) return;
  const std::vector<std::string>& text = pressure_welcome_text();
  talvo::show_help_text(graphical, text, status);
}

void TVO_INP_PRESSURE(double& pressure, int32_t& status) {
  GS_INPD(true, 0.0, 100000.0, true, "SAMPLE PRESSURE (GPa)", 1, {"Enter the pressure on the sample(s) in GPa"}, 1,
          {"Must be valid real number"}, pressure, status);
}

void TVO_GUI_PRESSURECAL(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPosition);
    if (!single_spectrum(data)) {
      GS_FWARNING(1, 1, {"ONLY AVAILABLE FOR SINGLE SPECTRA"}, status);
      return;
    }
  }
  calibration_state_block& state = calibration_state();
  const std::vector<std::string>& items = pressure_items();
  bool redraw_image = true;
  bool redraw_menu = true;

  for (;;) {
    const menu_input in = interface_menu_turn(
        items, kMenuLayout, 2,
        [&](int32_t& s) {
          const IMAGE_RECORD& data = *record_pointers().current_data;
          if (data.defined) {
            TVO_PLOT_PRES(data, *record_pointers().current_experiment, kMaxCards, state.pressure_card_count,
                          state.pressure_card_names, state.pressure_cards, state.pressure, state.pressure_baseline, s);
          } else {
            draw_data_or_welcome(data, kWelcome, s);
          }
        },
        redraw_image, redraw_menu, status);
    IMAGE_RECORD& data = *record_pointers().current_data;
    EXPERIMENT_RECORD& experiment = *record_pointers().current_experiment;
    const std::string& c = in.command;
    bool leave = false;

    if (menu_input_answered(in, redraw_image, redraw_menu, status)) {
      // Nothing more to do.
    } else if (in.type == 0) {
      if (data.defined) TVO_CLICK(data, in.x, in.y, experiment, redraw_image, redraw_menu, status);
    } else if (c == "EXIT") {
      redraw_image = false;
      redraw_menu = false;
      leave = true;
    } else if (c == "ADD CALIBRANT") {
      add_card(state, status);
    } else if (c == "REMOVE CALIBRANT") {
      if (state.pressure_card_count > 0) --state.pressure_card_count;
    } else if (c == "WAVELENGTH") {
      TVO_INP_WAVELENGTH(true, experiment.wavelength, status);
      if (status == STATUS_GOOD) experiment.wavelength_defined = true;
    } else if (c == "?") {
      GS_MESSAGE(15, 15, pressure_help(), status);
    } else if (c == "SET PRESSURE") {
      TVO_INP_PRESSURE(state.pressure, status);
    } else if (c == "PRESSURE +") {
      state.pressure = pressure_up(state.pressure);
    } else if (c == "PRESSURE -") {
      state.pressure = pressure_down(state.pressure);
    } else if (c == "HELP") {
      TVO_PRESSURECAL_WELCOME_TEXT(true, status);
    } else if (c == "INPUT") {
      FIO_GUI_INPUT(kInputPrompt, FIO_INPUT_SELECTION, input_options, file_name, data, experiment, status);
      if (status == STATUS_GOOD && !single_spectrum(*record_pointers().current_data)) {
        GS_FWARNING(1, 1, {"ONLY AVAILABLE FOR SINGLE SPECTRA"}, status);
        return;
      }
    } else if (c == "UN-ZOOM") {
      GS_INP_UNZOOM(data, status);
    } else if (c == "ZOOM IN") {
      if (data.defined) {
        TVO_ZOOMIN(data, status);
      } else {
        GS_FWARNING(1, 1, {"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      }
    } else if (c == "EXCHANGE") {
      TVO_SWAP_POINTERS(status);
      if (status == STATUS_GOOD && !single_spectrum(*record_pointers().current_data)) {
        GS_FWARNING(1, 1, {"ONLY AVAILABLE FOR SINGLE SPECTRA"}, status);
        return;
      }
    } else if (c == "BASELINE +") {
      state.pressure_baseline = baseline_step(state.pressure_baseline, true);
    } else if (c == "BASELINE -") {
      state.pressure_baseline = baseline_step(state.pressure_baseline, false);
    }

    // The end of the input cannot be answered any more: it is taken as
    // "EXIT".
    if (interface_turn_ends(leave, status)) return;
  }
}
