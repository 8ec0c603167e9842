/*
 * Runs the menu loop for small-angle scattering images. A table of rows pairs each button with its
 * help line and action, and the loop is given a function that rebuilds the table, so the remember
 * or forget button can change after it is pressed. Actions work on the current and memory records;
 * a projection is written to the memory record and then swapped into the current place. The
 * remember flag, the kept region and the Lorentz type live in the shared calibration state rather
 * than in the loop.
 */
#include "calibration/interfaces/saxs_interface.h"

#include <string_view>

#include "calibration/calibration_state.h"
#include "calibration/interfaces/calibration_rows.h"
#include "calibration/integration/integration_command.h"
#include "calibration/integration/one_d_transforms.h"
#include "calibration/integration/projection_control.h"
#include "calibration/interfaces/saxs_help_text.h"
#include "calibration/calibrant/spherical_modulation.h"
#include "dialogue/database/database.h"
#include "dialogue/status.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"
#include "records/record_exchange.h"

namespace {

using namespace talvo;

constexpr std::string_view kSaxsInterfacePosition = "Subroutine TVO_GUI_SAXS V0.4";
constexpr interface_menu_layout kSaxsMenuLayout{FILL_ACROSS_ROWS, 4, 15, 14};

const std::vector<std::string> kSaxsWelcome = {" ", "WELCOME TO THE SAXS /", " ", "    GISAXS GUI", " ",
                                               "PRESS \"INPUT\" TO ", " ", "SELECT A DATA FILE", " ", " "};
const std::vector<std::string> kSaxsInputPrompt = {"SELECT FILE TO INPUT OF IMAGE DATA",
                                                   "(click on \"HELP\" for list of formats)"};

// The new image keeps the remembered region when it fits inside it.
void restore_region(const REGION_RECORD& kept, IMAGE_RECORD& data) {
  // The new image must have a region that is not empty, and the kept one must end inside the new
  // image, start at 1 or later and not be reversed. A kept region of 1 to 2000 is refused for an
  // image 1024 wide, which then stays with the region it was read with.
  if (data.roi.x_end - data.roi.x_start + 1 < 1 || data.roi.y_end - data.roi.y_start + 1 < 1) return;
  if (kept.x_end > data.size.x || kept.y_end > data.size.y) return;
  if (kept.x_start < 1 || kept.y_start < 1 || kept.x_end < kept.x_start || kept.y_end < kept.y_start) return;
  data.roi = kept;
}

}  // namespace

namespace talvo {

namespace {

void input_saxs_image(kit_turn& t, int32_t& status) {
  calibration_state_block& state = calibration_state();
  // Copied before the read, because afterwards the record may hold the new image's own region.
  if (state.saxs_remember_roi) state.saxs_remembered_roi = t.data.roi;
  FIO_GUI_INPUT(kSaxsInputPrompt, FIO_INPUT_SELECTION, *t.context.input_options, *t.context.file_name, t.data,
                t.experiment, status);
  IMAGE_RECORD& read = *record_pointers().current_data;
  // The kept region is put back only after a good read that left a defined image.
  if (status == STATUS_GOOD && state.saxs_remember_roi && read.defined) {
    restore_region(state.saxs_remembered_roi, read);
  }
}

void projection(kit_turn& t, int32_t& status) {
  RECORD_POINTERS& p = record_pointers();
  TVO_GUI_PROJECTION(t.data, t.experiment, *p.memory_data, *p.memory_experiment, status);
  // The new scan becomes the current data and the image goes to the
  // memory; an escape or an error swaps nothing.
  if (status == STATUS_GOOD && p.memory_data->defined) TVO_SWAP_POINTERS(status);
  if (status == STATUS_GOOD) show_scan(status);
}

// The rows with "FORGET ROI" or "REMEMBER ROI" offered; the choice of either
// sets *next_offer (when given) to what is offered next.
std::vector<kit_row> saxs_rows(bool offer_forget, bool* next_offer) {
  using enum menu_redraw;
  // This refers to the calibration state's own field, not to a local copy, so the INTEGRATE action
  // that captures it stays valid after this function returns.
  int32_t& lorentz_type = calibration_state().saxs_lorentz_type;
  // One of the two rows is built. Its action holds the pointer by value, so the variable pointed
  // to must outlive the rows; saxs_items and saxs_help can pass null because they take only the
  // texts from the table.
  kit_row roi_choice =
      offer_forget
          ? interface_row(
                "FORGET ROI", "FORGET ROI: Don't remember region of interest between input images", everything,
                [next_offer](kit_turn&, int32_t&) {
                  calibration_state().saxs_remember_roi = false;
                  if (next_offer) *next_offer = false;
                },
                false)
          : interface_row(
                "REMEMBER ROI", "REMEMBER ROI: Remember region of interest between input images", everything,
                [next_offer](kit_turn&, int32_t&) {
                  calibration_state().saxs_remember_roi = true;
                  if (next_offer) *next_offer = true;
                },
                false);
  // The order here is the order of the menu items. The roi_choice row stands 23rd, so a row added
  // above it moves that position.
  return {shared_row("EXIT"),
          beam_centre_row(),
          shared_row("FULL"),
          shared_row("OUTPUT"),
          shared_row("?"),
          cake_row(lorentz_type),
          interface_row("INPUT", "INPUT: Input data from a file on disk", everything, input_saxs_image, false),
          interface_row(
              "NORMALISE", "NORMALISE: Apply intensity normalisation corrections", everything,
              [](kit_turn&, int32_t& status) { GS_FWARNING(1, 1, {"NOT YET IMPLEMENTED"}, status); }, false),
          interface_row(
              "HELP", "HELP: Help text on this graphical menu", everything,
              [](kit_turn&, int32_t& status) { TVO_SAXS_WELCOME_TEXT(true, status); }, false),
          interface_row("PROJECTION", "PROJECTION: Integrate rectangular region to 1-D scan", everything, projection),
          interface_row("INTEGRATE", "INTEGRATE: 2-D to 1-D 2-theta integration", everything,
                        [&lorentz_type](kit_turn& t, int32_t& status) {
                          TVO_INTEGRATE(*t.context.file_name, lorentz_type, status);
                          show_scan(status);
                        }),
          shared_row("Z-SCALING"),
          shared_row("PRINT"),
          shared_row("EXCHANGE"),
          shared_row("MASK"),
          shared_row("ZOOM IN"),
          shared_row("DISPLAY"),
          shared_row("OPTIONS"),
          interface_row("1-D TRANSFORMS", "1-D TRANSFORMS: Choice of conversion of intensity and Q scales", everything,
                        [](kit_turn& t, int32_t& status) { TVO_1DTRANSFORMS(t.data, status); }),
          shared_row("UN-ZOOM"),
          interface_row("SPHERICAL MOD", "SPHERICAL MOD: I' = I * ABS(SIN(angle)) starting from Meridian", everything,
                        [](kit_turn& t, int32_t& status) { TVO_SPHERICAL_MOD(t.experiment, t.data, status); }),
          shared_row("MATHS"),
          roi_choice,
          calibrant_row(false)};
}

}  // namespace

std::vector<std::string> saxs_items(bool offer_forget) { return row_items(saxs_rows(offer_forget, nullptr)); }

std::vector<std::string> saxs_help(bool offer_forget) { return row_help(saxs_rows(offer_forget, nullptr)); }

}  // namespace talvo

void TVO_GUI_SAXS(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kSaxsInterfacePosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kSaxsInterfacePosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kSaxsInterfacePosition);
  }
  calibration_state_block& state = calibration_state();
  int return_code = 0;
  IO_INQ_LKEYVALUE("REMEMBER_ROI", state.saxs_remember_roi, return_code, status);
  if (status != STATUS_GOOD) return;
  bool offer_forget = false;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // FORGET ROI is offered first only if the flag is on and the current region is not empty: 10
    // to 10 counts as one column, 10 to 9 as none.
    offer_forget = state.saxs_remember_roi && data.roi.x_end >= data.roi.x_start && data.roi.y_end >= data.roi.y_start;
  }
  kit_context context{.print_type = &state.saxs_display_type, .file_name = &file_name, .input_options = &input_options};
  kit_interface ui;
  ui.layout = kSaxsMenuLayout;
  // Both arguments come from the same variable: the table is built from its present value and
  // pressing the row flips it, so the next table built offers the opposite choice. The variable
  // lives in this function, which lasts as long as the loop.
  ui.rows = [&] { return saxs_rows(offer_forget, &offer_forget); };
  ui.draw_display = [&](int32_t& s) {
    // The current record is looked up at each draw, not held from the start, because commands such
    // as PROJECTION swap the records.
    if (draw_data_or_welcome(*record_pointers().current_data, kSaxsWelcome, s))
      set_print_type(state.saxs_display_type, "masked_image");
  };
  run_kit_loop(ui, context, status);
}
