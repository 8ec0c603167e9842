/*
 * Runs the set-up menu until the user leaves it, working on the caller's experiment record and
 * input options. TVO_GUI_SETUP checks the image record, builds the rows as closures over its own
 * arguments and hands them to the menu loop that the small interfaces share. Most rows pass
 * straight on to one command. The save and load rows go through the internal database instead: the
 * experiment record is copied into it before a save and read back from it after a load, and both
 * propose the same remembered file name.
 */
#include "main/interface/setup_interface.h"

#include <vector>

#include "dialogue/database/database.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "graphics/system/widgets/menu_loop.h"
#include "imageops/kit/image_click.h"
#include "imageops/kit/display_options.h"
#include "main/interface/experiment_input.h"
#include "calibration/calibrant/geometry_command.h"
#include "main/interface/gui_settings_state.h"
#include "main/interface/input_controls.h"
#include "main/interface/side_menu.h"

using namespace talvo;

namespace {

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE TALVO", " ", "SET-UP GUI", " ", " "};

void setup_warning(const std::vector<std::string>& lines, int32_t& status) {
  macro_graphics().GS_FWARNING(lines, status);
}

// The record is put into the database first, since the file is written from the database and not
// from the record. That step has already happened if the user then cancels the file choice. The
// name is a reference into the shared settings, so a chosen file is proposed again next time.
void save_defaults(const EXPERIMENT_RECORD& experiment, int32_t& status) {
  TVO_SET_EXPERIMENT(experiment, status);
  std::string& name = gui_settings_state().settings_file;
  // Starts as true, so that a file selection which returns without setting it leads to no file
  // being written.
  bool cancelled = true;
  macro_graphics().GS_FILESELECTION({"SELECT FILE TO CONTAIN VALUES"}, {"The file may or may not exist already"},
                                    GS_FILE_OUTPUT, cancelled, name, status);
  if (cancelled || status != STATUS_GOOD) return;
  int rc = 0;
  IO_SAVE_DATABASE(name, rc, status);
  if (rc == 0) return;
  // The box says which file and why, as the console does.
  setup_warning({"Problem outputting values to file", name, reason_line(database_save_failure())}, status);
}

// The experiment record is refreshed from the database only when rc is not positive; after a
// failed load the user gets a warning and the record keeps its values.
void load_defaults(EXPERIMENT_RECORD& experiment, int32_t& status) {
  std::string& name = gui_settings_state().settings_file;
  bool cancelled = true;
  macro_graphics().GS_FILESELECTION({"SELECT TALVO DEFAULT VALUES FILE"}, {"The default values file must exist"},
                                    GS_FILE_INPUT, cancelled, name, status);
  if (cancelled || status != STATUS_GOOD) return;
  int rc = 0;
  IO_LOAD_DATABASE(name, rc, status);
  if (rc > 0)
    setup_warning({"Problem inputting values from file:", name}, status);
  else
    TVO_INQ_EXPERIMENT(experiment, status);
}

}  // namespace

void TVO_GUI_SETUP(const std::string& /*file_name*/, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                   INPUT_OPTIONS_BLOCK& input_options, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_SETUP V0.16";
  if (status_bad_on_entry(status, position)) return;
  // The check reports into its own variable, so its code can be offset by TVO_BASE before it
  // becomes the caller's status.
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, position);

  // What PRINT in the display menus prints.
  std::string print_type = "masked_image";
  // The closures hold references to the arguments and to print_type, which is sound because
  // run_menu_loop finishes before this function returns. Whether data are defined is tested when a
  // row is picked, not when the list is built.
  const std::vector<menu_row> rows = {
      exit_row(),
      help_row(),
      {"EXPERIMENTAL DETAILS", "EXPERIMENTAL DETAILS: Input experiment set-up from CIF/CBF file",
       menu_redraw::everything,
       [&](menu_turn&, int32_t& status) { TVO_INPUT_EXPERIMENT(input_options, experiment, status); }},
      {"GEOMETRY", "GEOMETRY: Alter diffraction geometry parameters", menu_redraw::everything,
       [&](menu_turn&, int32_t& status) {
         if (data.defined)
           TVO_GEOMETRY(true, data, experiment, status);
         else
           setup_warning({"DATA NEEDED, BUT NONE IS DEFINED"}, status);
       }},
      {"INPUT OPTIONS", "INPUT OPTIONS: Control input of auxiliary experimental information", menu_redraw::everything,
       [&](menu_turn&, int32_t& status) { TVO_INPUT_OPTIONS(input_options, status); }},
      {"OPTIONS", "OPTIONS: Image display control options menu", menu_redraw::everything,
       [&](menu_turn&, int32_t& status) {
         // print_type is passed by reference from outside the row, so one value serves every visit
         // to the options menu until this interface is left.
         if (data.defined)
           TVO_OPTIONS(experiment, data, print_type, status);
         else
           setup_warning({"Data must be defined for this option"}, status);
       }},
      {"OVER-RIDE VALUES", "OVER-RIDE VALUES: Define over-riding experimental values", menu_redraw::everything,
       [&](menu_turn&, int32_t& status) { TVO_DEF_GEOMETRY(experiment, status); }},
      {"SAVE TALVO DEFAULTS", "SAVE TALVO DEFAULTS: Save program settings to a named file", menu_redraw::everything,
       [&](menu_turn&, int32_t& status) { save_defaults(experiment, status); }},
      {"LOAD TALVO DEFAULTS", "LOAD TALVO DEFAULTS: Load program default values from a file",
       menu_redraw::everything, [&](menu_turn&, int32_t& status) { load_defaults(experiment, status); }},
  };
  menu_loop loop = side_menu_loop({"TALVO SET-UP:"}, 15, 19);
  loop.rows = [&rows] { return rows; };
  loop.draw_display = [&data](int32_t& status) { show_data_or_welcome(data, kWelcome, status); };
  // Clicks off the menu boxes mean something only on a drawn image; with the welcome on display
  // they are ignored.
  loop.click = [&data, &experiment](menu_turn& t, int32_t& status) {
    if (data.defined) TVO_CLICK(data, t.in.x, t.in.y, experiment, t.redraw_display, t.redraw_menu, status);
  };
  run_menu_loop(loop, status);
}
