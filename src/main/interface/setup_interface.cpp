#include "main/interface/setup_interface.h"

#include <vector>

#include "dialogue/database.h"
#include "dialogue/messages.h"
#include "dialogue/status.h"
#include "graphics/system/session/macro_graphics.h"
#include "imageops/kit/data_readout.h"
#include "imageops/kit/display_options.h"
#include "main/interface/experiment_input.h"
#include "calibration/calibrant/geometry_command.h"
#include "main/interface/gui_settings_state.h"
#include "main/interface/input_controls.h"
#include "main/interface/side_menu.h"

using namespace talvo;

namespace {

const std::vector<std::string> kItems = {"EXIT",          "?",
                                         "EXPERIMENTAL DETAILS", "GEOMETRY",
                                         "INPUT OPTIONS", "OPTIONS",
                                         "OVER-RIDE VALUES",     "SAVE TALVO DEFAULTS",
                                         "LOAD TALVO DEFAULTS"};

const std::vector<std::string> kHelp = {
    "EXIT: Exit menu",
    "?: This help on the menu choices",
    "EXPERIMENTAL DETAILS: Input experiment set-up from CIF/CBF file",
    "GEOMETRY: Alter diffraction geometry parameters",
    "INPUT OPTIONS: Control input of auxiliary experimental information",
    "OPTIONS: Image display control options menu",
    "OVER-RIDE VALUES: Define over-riding experimental values",
    "SAVE TALVO DEFAULTS: Save program settings to a named file",
    "LOAD TALVO DEFAULTS: Load program default values from a file",
};

const std::vector<std::string> kWelcome = {" ", "WELCOME TO THE TALVO", " ", "SET-UP GUI", " ", " "};

void warning(const std::vector<std::string>& lines, int32_t& status) { macro_graphics().GS_FWARNING(lines, status); }

void save_defaults(const EXPERIMENT_RECORD& experiment, int32_t& status) {
  TVO_SET_EXPERIMENT(experiment, status);
  std::string& name = gui_settings_state().settings_file;
  bool cancelled = true;
  macro_graphics().GS_FILESELECTION({"SELECT FILE TO CONTAIN VALUES"}, {"The file may or may not exist already"},
                                    GS_FILE_OUTPUT, cancelled, name, status);
  if (cancelled || status != STATUS_GOOD) return;
  int rc = 0;
  IO_SAVE_DATABASE(name, rc, status);
  if (rc != 0) warning({"Problem outputting values to file"}, status);
}

void load_defaults(EXPERIMENT_RECORD& experiment, int32_t& status) {
  std::string& name = gui_settings_state().settings_file;
  bool cancelled = true;
  macro_graphics().GS_FILESELECTION({"SELECT TALVO DEFAULT VALUES FILE"}, {"The default values file must exist"},
                                    GS_FILE_INPUT, cancelled, name, status);
  if (cancelled || status != STATUS_GOOD) return;
  int rc = 0;
  IO_LOAD_DATABASE(name, rc, status);
  if (rc > 0)
    warning({"Problem inputting values from file:", name}, status);
  else
    TVO_INQ_EXPERIMENT(experiment, status);
}

}  // namespace

void TVO_GUI_SETUP(const std::string& /*file_name*/, IMAGE_RECORD& data, EXPERIMENT_RECORD& experiment,
                   INPUT_OPTIONS_BLOCK& input_options, int32_t& status) {
  constexpr std::string_view position = "Subroutine TVO_GUI_SETUP V0.16";
  if (status_bad_on_entry(status, position)) return;
  int32_t check = STATUS_GOOD;
  IO_IMAGE_CHECK(data, check);
  if (check != STATUS_GOOD) return status_fail(status, TVO_BASE + check, position);

  bool redraw_image = true;
  bool redraw_menu = true;
  // What PRINT in the display menus prints.
  std::string print_type = "masked_image";
  bool continue_flag = true;
  while (continue_flag) {
    if (redraw_image) show_data_or_welcome(data, kWelcome, status);
    if (redraw_menu) draw_side_menu({"TALVO SET-UP:"}, kItems, 15, 19, status);
    redraw_image = true;
    redraw_menu = true;
    int input_type = GS_INPUT_NOTHING;
    std::string command = "null";
    float x = 0.0f;
    float y = 0.0f;
    macro_graphics().GS_INP_MENUCHOICE(kItems, GS_WAIT_OFF_BOXES, input_type, command, x, y, status);
    if (status == STATUS_GOOD) {
      const std::string chosen(trim_blanks(command));
      if (input_type == GS_INPUT_OFF_BOXES) {
        if (data.defined) TVO_CLICK(data, x, y, experiment, redraw_image, redraw_menu, status);
      } else if (input_type != GS_INPUT_CHOICE && input_type != GS_INPUT_REDRAW) {
        redraw_image = redraw_menu = false;
      } else if (input_type == GS_INPUT_REDRAW) {
        // The window was resized or exposed: both are drawn again.
      } else if (chosen == "null") {
        redraw_image = redraw_menu = false;
      } else if (chosen == "EXIT") {
        redraw_image = redraw_menu = false;
        continue_flag = false;
      } else if (chosen == "?") {
        macro_graphics().GS_MESSAGE(kHelp, status);
      } else if (chosen == "GEOMETRY") {
        if (data.defined)
          TVO_GEOMETRY(true, data, experiment, status);
        else
          warning({"DATA NEEDED, BUT NONE IS DEFINED"}, status);
      } else if (chosen == "EXPERIMENTAL DETAILS") {
        TVO_INPUT_EXPERIMENT(input_options, experiment, status);
      } else if (chosen == "INPUT OPTIONS") {
        TVO_INPUT_OPTIONS(input_options, status);
      } else if (chosen == "OVER-RIDE VALUES") {
        TVO_DEF_GEOMETRY(experiment, status);
      } else if (chosen == "OPTIONS") {
        if (data.defined)
          TVO_OPTIONS(experiment, data, print_type, status);
        else
          warning({"Data must be defined for this option"}, status);
      } else if (chosen == "SAVE TALVO DEFAULTS") {
        save_defaults(experiment, status);
      } else if (chosen == "LOAD TALVO DEFAULTS") {
        load_defaults(experiment, status);
      }
    }
    if (!side_menu_continues(status)) continue_flag = false;
  }
}
