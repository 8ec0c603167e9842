/*
 * Asks whether the session should end and, after a close of the graphics window, ends the run.
 * exit_confirmed draws the request when a window is open and puts the question; window_closed,
 * registered as the close handler, calls it with the page, the graphics settings and the macro
 * state set aside and put back afterwards. The two share confirming_exit in the interface state: a
 * close that arrives while the question is being asked goes straight to the shut-down.
 */
#include "main/interface/exit_request.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "dialogue/io_state.h"
#include "dialogue/status.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstations.h"
#include "graphics/system/attributes/attribute_store.h"
#include "graphics/system/attributes/drawing_styles.h"
#include "graphics/system/input/input_protocol.h"
#include "graphics/system/widgets/kept_page.h"
#include "graphics/system/widgets/message_boxes.h"
#include "graphics/system/graphs/page_regions.h"
#include "graphics/system/widgets/value_questions.h"
#include "main/interface/interface_state.h"
#include "main/interface/main_program.h"

namespace talvo {

namespace {

std::vector<std::string> exit_request() {
  const std::string bangs(43, '!');
  return {bangs,
          "!!! REQUEST TO EXIT TALVO !!!",
          "!!!  ARE YOU REALLY SURE  !!!",
          bangs,
          " ",
          " ",
          " ",
          "    ACKNOWLEDGEMENTS",
          "Spline surface fitting uses the FITPACK library",
          "CBF file input and output uses the CBF library",
          "The \"PRESSURE CALIBRATION\" interface is based",
          "on an applet written by another author",
          " ",
          " ",
          " ",
          " "};
}

[[noreturn]] void end_run() {
  // A fresh status lets the shut-down start from STATUS_GOOD whatever failed earlier. The exit
  // code is 0 only if it is still good after the report.
  int32_t status = STATUS_GOOD;
  shut_down(status);
  IO_STATUS_REPORT(status);
  std::exit(status == STATUS_GOOD ? 0 : 1);
}

// The window was closed while the program waited on it. The question is the
// user's, not the input macro's nor the recorded macro's.
void window_closed() {
  if (interface_state().confirming_exit) end_run();
  bool confirmed = false;
  {
    // The page and the graphics system's settings (menu boxes and layout,
    // regions) are the waiting caller's again after a "NO".
    const GS_ATTRIBUTE_STORE store = gs_store();
    // The inner block ends this object's life before end_run is reached. std::exit does not unwind
    // the stack, so a local still alive there would never be destroyed.
    const GsKeptPage kept;
    IO_STATE& io = io_state();
    const bool macro = io.INPUT_MACRO;
    io.INPUT_MACRO = false;
    const bool recording = gs_pause_recording();
    // The status is local, so a failure of the question does not reach the interrupted caller;
    // exit_confirmed then returns false and the program carries on.
    int32_t status = STATUS_GOOD;
    confirmed = exit_confirmed(status);
    gs_resume_recording(recording);
    io.INPUT_MACRO = macro;
    gs_store() = store;
  }
  if (confirmed) end_run();
}

}  // namespace

bool exit_confirmed(int32_t& status) {
  if (PG_INQ_OPEN(status)) {
    GS_REGION message{};
    GS_INQ_MESSAGE(message.x_min, message.y_min, message.x_max, message.y_max, status);
    GS_BACKGROUND(status);
    const std::vector<std::string> request = exit_request();
    // The count comes from the list itself, so lines can be added to the request without changing
    // a number here.
    const auto count = static_cast<int32_t>(request.size());
    GS_PROMPT(false, count, count, request, message, status);
  }
  bool& confirming = interface_state().confirming_exit;
  const bool outer = confirming;
  // The flag must be set before the question is put, because window_closed can run while GS_INPL
  // waits and reads the same flag. Afterwards the value found on entry is put back, not plain
  // false, so a nested call does not clear the flag of an outer one.
  confirming = true;
  bool yes = false;
  GS_INPL(false, false, false, true, "CONFIRM EXIT", 1, {"Enter \"YES\" to finish TALVO session"}, 1,
          {"Click on \"YES\" or \"NO\""}, yes, status);
  confirming = outer;
  // An escape or a failure counts as "NO", and the status is left for the caller to deal with.
  return status == STATUS_GOOD && yes;
}

void install_window_close() { pg_set_close_handler(window_closed); }

}  // namespace talvo
