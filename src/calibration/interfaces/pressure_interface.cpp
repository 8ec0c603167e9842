/*
 * Runs the pressure calibration menu, in which calibrant cards are laid over a single spectrum and
 * the pressure is varied. The row actions change the cards, pressure and baseline in the
 * calibration state, or the wavelength in the experiment; the draw callback then reads these
 * values again, so no action draws the graph itself. The current region must be a single row: this
 * is tested on entry and again after INPUT and EXCHANGE, the two actions here that can bring in
 * other data. Cards are kept as a stack, with the count marking its top.
 */
#include "calibration/interfaces/pressure_interface.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "calibration/calibration_state.h"
#include "calibration/interfaces/pressure_lines.h"
#include "calibration/interfaces/pressure_plots.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "fileio/text/jcpds_input.h"
#include "graphics/lowlevel/attributes.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/help_texts.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/experiment_prompts.h"
#include "records/main_state.h"

namespace {

using namespace talvo;

constexpr std::string_view kPressureInterfacePosition = "Subroutine TVO_GUI_PRESSURECAL V0.3";
constexpr interface_menu_layout kPressureMenuLayout{FILL_ACROSS_ROWS, 4, 12, 14};
constexpr int32_t kMaxCards = 10;

const std::vector<std::string> kPressureWelcome = {" ", "WELCOME TO THE PRESSURE", " ", "CALIBRATION AND PHASE", " ",
                                                   "IDENTIFICATION GUI", " ", " ", " "};
const std::vector<std::string> kPressureInputPrompt = {"SELECT FILE TO INPUT OF IMAGE DATA",
                                                       "(click on \"HELP\" for list of formats)"};

// The region decides, not the size of the record: a region from row 5 to row 5 passes even in a
// large image, while rows 1 to 2 are refused.
bool single_spectrum(const IMAGE_RECORD& data) { return data.roi.y_end <= data.roi.y_start; }

// Reads the next card; it counts only when it was read and is of a crystal
// system whose lines can be drawn. The reader reads a triclinic card whole
// but leaves it undefined, so its symmetry is looked at first: the user is
// told why the card is not kept.
void add_card(calibration_state_block& state, int32_t& status) {
  // With ten cards held the command ends before the user is asked for a file, since an eleventh
  // would have no slot.
  if (state.pressure_card_count >= kMaxCards) return;
  // Valid cards fill the slots from 0 to count - 1, so the count is also the index of the next
  // free one: with three cards the new one goes to slot 3.
  const auto slot = static_cast<std::size_t>(state.pressure_card_count);
  // The card is read into local variables and copied to the state only after the tests below, so a
  // failed or refused card leaves the stored ones as they were.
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
  // The name is cut to JCPDS_NAME_LENGTH characters; a shorter one is kept whole.
  state.pressure_card_names[slot] = name.substr(0, JCPDS_NAME_LENGTH);
  // The count is raised last, when the slot holds both card and name, because it is what makes the
  // slot valid.
  ++state.pressure_card_count;
}

}  // namespace

namespace talvo {

namespace {

// Leaves the interface when the current data are no single spectrum.
void keep_to_single_spectra(kit_turn& t, int32_t& status) {
  // The record is looked up anew, since the command that has just run may have changed which data
  // are current. Under a bad status the test is skipped and that status is left to the loop.
  if (status == STATUS_GOOD && !single_spectrum(*record_pointers().current_data)) {
    GS_FWARNING(1, 1, {"ONLY AVAILABLE FOR SINGLE SPECTRA"}, status);
    // Stopping goes through the turn and not through an error status, so the interface can end
    // normally. The new data stay current: an exchange is not undone here.
    t.stop = true;
  }
}

const std::vector<kit_row>& pressure_rows() {
  using enum menu_redraw;
  // Rows made by this helper redraw everything, because their actions change the data or the
  // values that the graph is drawn from.
  auto row = [](std::string item, std::string help, std::function<void(kit_turn&, int32_t&)> action) {
    return interface_row(std::move(item), std::move(help), everything, std::move(action), false);
  };
  static const std::vector<kit_row> rows = {
      shared_row("EXIT"),
      row("ADD CALIBRANT", "ADD CALIBRANT: Input calibrant from JCPDS file",
          [](kit_turn&, int32_t& status) { add_card(calibration_state(), status); }),
      row("REMOVE CALIBRANT", "REMOVE CALIBRANT: Remove last entered calibrant",
          [](kit_turn&, int32_t&) {
            // Removing only lowers the count; the old card stays in its slot until the next one
            // overwrites it. With no cards nothing happens, which keeps the count from going
            // negative and being used as an index by add_card.
            int32_t& count = calibration_state().pressure_card_count;
            if (count > 0) --count;
          }),
      row("WAVELENGTH", "WAVELENGTH: Set experiment wavelength",
          [](kit_turn& t, int32_t& status) {
            TVO_INP_WAVELENGTH(true, t.experiment.wavelength, status);
            // The wavelength is marked as defined only after a good answer, so a failed question
            // leaves the flag as it was.
            if (status == STATUS_GOOD) t.experiment.wavelength_defined = true;
          }),
      shared_row("?"),
      row("SET PRESSURE", "SET PRESSURE: Input value for pressure in GPa",
          [](kit_turn&, int32_t& status) { TVO_INP_PRESSURE(calibration_state().pressure, status); }),
      row("PRESSURE +", "PRESSURE +: Increase pressure by 5%",
          [](kit_turn&, int32_t&) {
            double& pressure = calibration_state().pressure;
            pressure = pressure_up(pressure);
          }),
      row("PRESSURE -", "PRESSURE -: Decrease pressure inversely",
          [](kit_turn&, int32_t&) {
            double& pressure = calibration_state().pressure;
            pressure = pressure_down(pressure);
          }),
      row("HELP", "HELP: Help text on this graphical menu",
          [](kit_turn&, int32_t& status) { TVO_PRESSURECAL_WELCOME_TEXT(true, status); }),
      row("INPUT", "INPUT: Input spectrum from a file",
          [](kit_turn& t, int32_t& status) {
            FIO_GUI_INPUT(kPressureInputPrompt, FIO_INPUT_SELECTION, *t.context.input_options, *t.context.file_name,
                          t.data, t.experiment, status);
            keep_to_single_spectra(t, status);
          }),
      shared_row("UN-ZOOM"),
      shared_row("ZOOM IN"),
      row("EXCHANGE", "EXCHANGE: Swap current data with the \"memory\"",
          [](kit_turn& t, int32_t& status) {
            // The kit's own EXCHANGE action does the swap. It is wrapped here so that the test for
            // a single spectrum can follow it, as the memory may hold an image.
            shared_row("EXCHANGE").action(t, status);
            keep_to_single_spectra(t, status);
          }),
      row("BASELINE +", "BASELINE +: Increase baseline for drawing peak positions by 5%",
          [](kit_turn&, int32_t&) {
            float& baseline = calibration_state().pressure_baseline;
            baseline = baseline_step(baseline, true);
          }),
      row("BASELINE -", "BASELINE -: Decrease baseline for drawing peak positions by 5%",
          [](kit_turn&, int32_t&) {
            float& baseline = calibration_state().pressure_baseline;
            baseline = baseline_step(baseline, false);
          })};
  return rows;
}

}  // namespace

// Items and help are taken from the same table, so entry n of one list belongs to entry n of the
// other. Each list is built at its first call and then reused.
const std::vector<std::string>& pressure_items() {
  static const std::vector<std::string> items = row_items(pressure_rows());
  return items;
}

const std::vector<std::string>& pressure_help() {
  static const std::vector<std::string> help = row_help(pressure_rows());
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

// Multiplying can't move a pressure away from zero, so values below 0.00099 jump to 0.001. From
// there the steps are relative: 0.001 gives 0.00105, and 100 gives 105.
double pressure_up(double pressure) { return pressure < 0.00099 ? 0.001 : pressure * 1.05; }
// Dividing by 1.05 makes this the inverse of an increase: 100 goes to 105 and back to 100 within
// rounding, where taking off 5% would give 99.75. A positive pressure shrinks towards zero without
// turning negative.
double pressure_down(double pressure) { return pressure / 1.05; }
// The baseline moves by a fixed 0.05, not by a share of its value, and is held between 0 and 1.
// Thus 0.5 goes up to 0.55, 0.98 stops at 1, and 0.02 goes down to 0.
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
  // The lower limit of 0 matters beyond this question: the inversion of the equation of state
  // refuses a negative pressure with an error status.
  GS_INPD(true, 0.0, 100000.0, true, "SAMPLE PRESSURE (GPa)", 1, {"Enter the pressure on the sample(s) in GPa"}, 1,
          {"Must be valid real number"}, pressure, status);
}

void TVO_GUI_PRESSURECAL(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPressureInterfacePosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPressureInterfacePosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPressureInterfacePosition);
    // Data that are no single spectrum are a matter for a warning, not an error code, unlike the
    // size checks above. The loop isn't started in this case.
    if (!single_spectrum(data)) {
      GS_FWARNING(1, 1, {"ONLY AVAILABLE FOR SINGLE SPECTRA"}, status);
      return;
    }
  }
  // The draw callback captures this reference, and the row actions reach the state through the
  // same function, so a changed pressure or card count shows at the next drawing.
  calibration_state_block& state = calibration_state();
  // The region of an empty record is zoomed too.
  kit_context context{.file_name = &file_name, .input_options = &input_options, .zoom_without_data = true};
  kit_interface ui;
  ui.layout = kPressureMenuLayout;
  ui.rows = [] { return pressure_rows(); };
  ui.draw_display = [&](int32_t& s) {
    // The record is fetched at each drawing because INPUT and EXCHANGE can change it while the
    // loop runs. An undefined record gets the welcome text in place of the graph.
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.defined) {
      // The capacity of ten is passed beside the number of cards in use; slots from that number on
      // may hold removed cards.
      TVO_PLOT_PRES(data, *record_pointers().current_experiment, kMaxCards, state.pressure_card_count,
                    state.pressure_card_names, state.pressure_cards, state.pressure, state.pressure_baseline, s);
    } else {
      draw_data_or_welcome(data, kPressureWelcome, s);
    }
  };
  run_kit_loop(ui, context, status);
}
