/*
 * Carries a run from start-up to its closing text. TVO_MAIN resets the shared program state, loads
 * the saved defaults, writes the banner, gets the start-up options, builds the arrays and hands
 * control to the graphical or the keyboard interface until that returns. shut_down then works on
 * the same state, and stores what the next run should find before it saves the defaults file. One
 * status value passes through nearly all the calls, and several steps are taken only while it is
 * good.
 */
#include "main/interface/main_program.h"

#include "dialogue/database/database.h"
#include "dialogue/dialogue_options.h"
#include "dialogue/experiment_record.h"
#include "dialogue/files/files.h"
#include "dialogue/console/messages.h"
#include "dialogue/console/pager.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/window_driver.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/session/graphics_session.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/window_format.h"
#include "macro/macro_files.h"
#include "main/interface/exit_request.h"
#include "main/interface/keyboard.h"
#include "main/interface/program_arrays.h"
#include "main/interface/startup_options.h"
#include "main/interface/startup_settings.h"
#include "main/interface/texts.h"
#include "main/interface/top_menu.h"
#include "records/main_state.h"

using namespace talvo;

namespace {

// Read once at start-up and written back by shut_down, so both must use the same name.
constexpr std::string_view kDefaultsFile = "~/.talvo.def";

std::string blanks(std::size_t n) { return std::string(n, ' '); }

}  // namespace

namespace talvo {

// The order matters: the window rectangle is read while the graphics are still open, and the
// window keys and the experiment are stored before the database is saved.
void shut_down(int32_t& status) {
  program_state& run = main_state();
  startup_settings& s = run.settings;
  // A log and a recorded macro still open are closed whichever menu opened
  // them: the macro gets its end line, so that it replays.
  int32_t closing = STATUS_GOOD;
  // These two calls get a status of their own, so they run even when the run's status is bad, and
  // a failure in them does not stop the steps below.
  close_recorded_macro_at_exit(closing);
  IO_CLOSE_LOGFILE(closing);
  run.log_open = false;

  if (status == STATUS_GOOD && PG_INQ_OPEN(status)) {
    int32_t found = 0;
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // A driver without this service leaves found at 0, and the window position from the earlier
    // run is then not overwritten here.
    if (pg_x11().inq_windowrect) pg_x11().inq_windowrect(found, left, top, right, bottom);
    if (found != 0) {
      std::string system_name;
      std::string machine_name;
      IO_SYSTEM_NAME(system_name, machine_name, status);
      // On this system the stored far corner is drawn in by 2 each way: a right edge of 800 is
      // stored as 798.
      if (system_name == "WINDOWS") {
        right -= 2;
        bottom -= 2;
      }
      int code = 0;
      IO_SET_IKEYVALUE("X_START_WINDOW", left, code, status);
      IO_SET_IKEYVALUE("Y_START_WINDOW", top, code, status);
      IO_SET_IKEYVALUE("X_END_WINDOW", right, code, status);
      IO_SET_IKEYVALUE("Y_END_WINDOW", bottom, code, status);
    }
  }
  if (s.graphics_on) GS_CLOSE_GRAPHICS(status);

  // The flag is set once TVO_ARRAYS has been called. A shut-down before that has no arrays to free
  // and leaves the stored experiment as it was.
  if (run.started) {
    RECORD_POINTERS& p = run.pointers;
    TVO_FREEARRAYS(s.shared_memory, s.memory_id, *p.current_data, *p.memory_data, run.results, status);
    TVO_SET_EXPERIMENT(*p.current_experiment, status);
  }
  if (status == STATUS_GOOD) {
    // The outcome of the save comes back in a separate code, so a nonzero one gives a warning and
    // the trailer is still tried.
    int code = 0;
    IO_SAVE_DATABASE(kDefaultsFile, code, status);
    if (code != 0) IO_WRITE("WARNING: Problem saving default values", status);
  }
  TVO_TRAILER(VERSION_TEXT, status);
}

std::vector<std::string> banner_text(std::string_view version) {
  return {blanks(22) + std::string(32, '-'),
          blanks(22) + "PROGRAM  TALVO  Version: " + std::string(version),
          " ",
          blanks(27) + "\"Big Data\" Crusher!!!",
          blanks(22) + std::string(32, '_'),
          "",
          "TALVO: 2-D Detector Calibration / Correction; File re-formatting; 2-D Fitting",
          "",
          blanks(18) + "YOU CAN ALWAYS ENTER:  ?  OR  HELP ",
          blanks(14) + "FOR FURTHER EXPLANATION OF REQUIRED INPUT",
          "",
          blanks(14) + "No commercial software used ! ",
          "",
          blanks(3) + "Version 18: !!! \"GEOMETRIC\" and \"MATHS\" operations now use MASKING !!!",
          blanks(3) + "Version 17: New GSAS format output",
          blanks(3) + "Version 16: New compiler versions",
          blanks(3) + "Version 15: Updated peak search algorithm"};
}

}  // namespace talvo

// Order matters here: options are needed before the arrays can be sized, and the arrays before
// either interface can start.
int32_t TVO_MAIN() {
  program_state& run = main_state();
  run.reset();
  startup_settings& s = run.settings;
  RECORD_POINTERS& p = run.pointers;

  int32_t status = STATUS_GOOD;
  IO_STATUS_RESET(status);
  PG_SET_CLOSED(status);
  IO_MSET_OPTIONS(status);
  // A close of the graphics window, from the start-up form on, asks for the
  // end of the run.
  install_window_close();

  int code = 0;
  IO_LOAD_DATABASE(kDefaultsFile, code, status);
  // Only a positive code is reported; zero and negative codes pass without a message.
  if (code > 0) IO_WRITE("WARNING: Problem inputting internal database", status);

  IO_SET_NUMLINES(20, status);
  IO_WRITE(" ", status);
  const std::vector<std::string> banner = banner_text(VERSION_TEXT);
  IO_TEXT(static_cast<int>(banner.size()), banner, status);
  IO_WRITE(std::string(78, '-'), status);

  // The dimensions go into the settings and not into the data record, because TVO_ARRAYS empties
  // the records before it builds them.
  TVO_MSET_OPTIONS(VERSION_TEXT, s.x_dimension, s.y_dimension, run.create_memory, s.variances, s.graphics_on,
                   s.graphical_interface, s.shared_memory, s.memory_id, s.menus_without_window, *p.current_data,
                   status);
  // Without a window nothing is drawn, and drawing calls say nothing of it.
  pg_set_windowless(!s.graphics_on);
  TVO_DEF_INTERNALMEMORY(status);
  TVO_INP_DATASTORE(s.graphics_on, *p.current_experiment, run.input_options, status);
  *p.memory_experiment = *p.current_experiment;

  if (s.graphics_on && status == STATUS_GOOD) {
    PG_WINDOW_TITLE("TALVO GRAPHICS WINDOW", status);
    int32_t format = 0;
    float x_extent = 0.0f;
    float y_extent = 0.0f;
    GS_INQ_WINDOWFORMAT(format, x_extent, y_extent, status);
    // The graph region depends on the page shape; a format that is neither portrait nor landscape
    // keeps the region already set.
    if (format == GS_FORMAT_PORTRAIT) {
      GS_SET_GPP(0.08f, 0.3529f, 0.6271f, 0.92f, status);
    } else if (format == GS_FORMAT_LANDSCAPE) {
      // Clear of the menu strip at the right of a landscape page.
      GS_SET_GPP(0.08f, 0.15f, 0.75f, 0.6271f, status);
    }
  }

  // An escape from any start-up step above arrives here. The run ends before arrays exist, so
  // nothing is freed or saved, and the cleared status gives the good result the caller turns into
  // exit code 0.
  if (status == STATUS_USER_ESCAPE) {
    IO_STATUS_RESET(status);
    IO_WRITE("NOTE: \"User escape\" issued on start-up", status);
    IO_WRITE("      Exit from TALVO: Bye !", status);
    return status;
  }

  TVO_ARRAYS(s.x_dimension, s.y_dimension, run.create_memory, s.variances, s.shared_memory, s.memory_id,
             *p.current_data, *p.memory_data, run.results, status);
  // Set whatever status TVO_ARRAYS returned, since it may have built some of the arrays before
  // failing.
  run.started = true;
  // The graphical menus are also used without a window when menus_without_window is set; the true
  // or false passed second tells the interface which way it was entered.
  if (s.graphical_interface || s.menus_without_window) {
    TVO_GUI(VERSION_TEXT, true, s.graphics_on, s.shared_memory, s.memory_id, run.current_file_name, run.log_open,
            run.input_options, run.results, status);
  } else {
    TVO_KEYBOARD(VERSION_TEXT, false, s.graphics_on, s.shared_memory, s.memory_id, run.current_file_name,
                 run.log_open, run.input_options, run.results, status);
  }

  if (status == STATUS_GOOD) shut_down(status);
  IO_STATUS_REPORT(status);
  return status;
}

// Writes nothing when the status is already bad on entry, so the farewell appears only after an
// orderly end.
void TVO_TRAILER(std::string_view version, int32_t& status) {
  if (status_bad_on_entry(status, "Subroutine TVO_TRAILER V1.0 ")) return;
  IO_WRITE(" ", status);
  TVO_NAME_LETTERS_TEXT(false, status);
  IO_WRITE(" ", status);
  IO_WRITE(std::string(78, '-'), status);
  IO_WRITE("INFO: BYE: TALVO " + std::string(version) + " exited by user command", status);
  IO_WRITE(" ", status);
  IO_WRITE("INFO: Spline surface fitting uses the FITPACK library of P. Dierckx", status);
  IO_WRITE("      CBF file input and output uses the CBF library (CBFlib)", status);
  IO_WRITE("      The \"PRESSURE CALIBRATION\" interface is based on an applet written", status);
  IO_WRITE("      by another author and is used with thanks", status);
  IO_WRITE(std::string(78, '-'), status);
  IO_WRITE(" ", status);
}
