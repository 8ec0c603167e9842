/*
 * Runs the powder diffraction menu: it checks the current record, describes the menu to the kit
 * and hands control to the kit loop. The loop gets a table of rows, whose actions reach the data
 * through the kit_turn or the record pointers, and a callback that draws the data or a welcome
 * text. Input is followed at once by the correction, which needs a memory record large enough for
 * the region. The Lorentz type and the print type live in the calibration state, so they outlast
 * one visit to the menu.
 */
#include "calibration/interfaces/powder_interface.h"

#include <functional>
#include <string_view>

#include "calibration/calibration_state.h"
#include "calibration/interfaces/calibration_rows.h"
#include "calibration/integration/integration_command.h"
#include "calibration/interfaces/powder_help_text.h"
#include "calibration/calibrant/tilt_command.h"
#include "dialogue/status.h"
#include "distortion/correction_step.h"
#include "fileio/commands/gui_input.h"
#include "graphics/system/graphs/plot_data.h"
#include "graphics/system/widgets/warning_boxes.h"
#include "imageops/kit/kit_loop.h"
#include "imageops/kit/workbench_menu.h"
#include "records/main_state.h"

namespace {

using namespace talvo;

constexpr std::string_view kPowderInterfacePosition = "Subroutine TVO_GUI_PD V0.31";
constexpr interface_menu_layout kPowderMenuLayout{FILL_ACROSS_ROWS, 4, 12, 10};

const std::vector<std::string> kPowderWelcome = {" ", "WELCOME TO THE POWDER", " ", "DIFFRACTION GUI", " ",
                                                 "PRESS \"INPUT\" TO ", " ", "SELECT A DATA FILE", " ", " "};
const std::vector<std::string> kPowderInputPrompt = {"SELECT FILE TO INPUT OF IMAGE DATA",
                                                     "(click on \"HELP\" for list of formats)"};

// True when the memory can hold the current region of interest, which the
// correction needs for the image as it was.
bool memory_holds_region() {
  const RECORD_POINTERS& p = record_pointers();
  // The upper ends of the region are compared with the full memory size, not the region's width
  // and height. A region ending at 2048 by 1024 needs a memory of at least 2048 by 1024, even if
  // it starts at 1000.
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

namespace {

void input_powder_image(kit_turn& t, int32_t& status) {
  // The flag is cleared before reading, so that data from an earlier input can't pass for the
  // result of this one in the test below.
  t.data.defined = false;
  FIO_GUI_INPUT(kPowderInputPrompt, FIO_INPUT_SELECTION, *t.context.input_options, *t.context.file_name, t.data,
                t.experiment, status);
  if (status != STATUS_GOOD) return;
  const IMAGE_RECORD& read = *record_pointers().current_data;
  // The order matters: an undefined image is refused before its region is compared with the
  // memory. Both cases share one warning, and the correction is skipped.
  if (!read.defined || !memory_holds_region()) {
    GS_FWARNING(1, 1, {"PROBLEM INPUTTING IMAGE, OR IN PERFORMING CORRECTION"}, status);
  } else {
    TVO_GUI_CORRECTION(*t.context.input_options, status);
  }
}

void integrate(kit_turn& t, int32_t& status) {
  // The Lorentz type is the same variable that the CAKE row refers to, so both integrations work
  // with one setting. show_scan follows because the graph must now suit a scan instead of an
  // image.
  TVO_INTEGRATE(*t.context.file_name, calibration_state().powder_lorentz_type, status);
  show_scan(status);
}

const std::vector<kit_row>& powder_rows() {
  using enum menu_redraw;
  // The order here is the order of the menu boxes, and the item and help lists are derived from
  // it, so a row is added or moved in this place alone. The table is built once; the CAKE row's
  // reference into the calibration state is bound then.
  static const std::vector<kit_row> rows = {
      shared_row("EXIT"),
      beam_centre_row(),
      shared_row("FULL"),
      shared_row("OUTPUT"),
      shared_row("?"),
      cake_row(calibration_state().powder_lorentz_type),
      interface_row("INPUT", "INPUT: Input data from a file on disk", everything, input_powder_image, false),
      interface_row("TILT", "TILT: Fit tilt and beam centre to powder rings", menu_only,
          [](kit_turn& t, int32_t& status) { TVO_TILTCENTRE(true, t.data, t.experiment, status); }),
      interface_row(
          "HELP", "HELP: Help text on this graphical menu", everything,
          [](kit_turn&, int32_t& status) { TVO_PD_WELCOME_TEXT(true, status); }, false),
      interface_row("CORRECTION", "CORRECTION: Spatial distortion correction", everything,
          [](kit_turn& t, int32_t& status) { correct(*t.context.input_options, "MEMORY DOES NOT EXIST", status); }),
      interface_row("INTEGRATE", "INTEGRATE: 2-D to 1-D 2-theta integration", everything, integrate),
      shared_row("Z-SCALING"),
      shared_row("PRINT"),
      shared_row("EXCHANGE"),
      shared_row("MASK"),
      shared_row("ZOOM IN"),
      calibrant_row(true),
      shared_row("DISPLAY"),
      shared_row("OPTIONS"),
      shared_row("UN-ZOOM")};
  return rows;
}

}  // namespace

const std::vector<std::string>& powder_items() {
  static const std::vector<std::string> items = row_items(powder_rows());
  return items;
}

const std::vector<std::string>& powder_help() {
  static const std::vector<std::string> help = row_help(powder_rows());
  return help;
}

}  // namespace talvo

void TVO_GUI_PD(const INPUT_OPTIONS_BLOCK& input_options, std::string& file_name, int32_t& status) {
  if (status_bad_on_entry(status, kPowderInterfacePosition)) return;
  {
    const IMAGE_RECORD& data = *record_pointers().current_data;
    // The sizes are tested before anything is drawn. An x size below 1 gives status 110001, a y
    // size below 1 gives 110002.
    if (data.dim.x < 1) return status_fail(status, TVO_BASE + 1, kPowderInterfacePosition);
    if (data.dim.y < 1) return status_fail(status, TVO_BASE + 2, kPowderInterfacePosition);
  }
  std::string& display_type = calibration_state().powder_display_type;
  // The context holds pointers to the caller's file name and options and to the stored print type.
  // They stay valid because the loop ends before this function returns.
  kit_context context{.print_type = &display_type, .file_name = &file_name, .input_options = &input_options};
  kit_interface ui;
  ui.layout = kPowderMenuLayout;
  ui.rows = [] { return powder_rows(); };
  ui.draw_display = [&](int32_t& s) {
    // The print type is set only when the drawing function returns true. It writes to the string
    // that the context points to, so the kit sees the new value.
    if (draw_data_or_welcome(*record_pointers().current_data, kPowderWelcome, s))
      set_print_type(display_type, "masked_image");
  };
  ui.quiet_click_without_data = true;
  run_kit_loop(ui, context, status);
}
