/*
 * Wraps the wait for a window event and the writing of macro and log lines for the input routines.
 * The macro functions obey the RECORDING flag in io_state(), which pausing clears, while log lines
 * depend on LOG_OPEN alone and go on during a pause.
 */
#include "graphics/system/input/input_protocol.h"

#include "dialogue/console/input_source.h"
#include "dialogue/io_state.h"
#include "dialogue/console/messages.h"
#include "dialogue/status.h"
#include "dialogue/files/text_units.h"
#include "graphics/lowlevel/input_services.h"
#include "graphics/lowlevel/workstation_table.h"
#include "graphics/system/session/graphics_session.h"

namespace talvo {

bool gs_next_event(int32_t low_level_mode, int32_t& event, float& x, float& y, std::string_view position,
                   int32_t& status) {
  // Neither a press nor a repaint, so a wait that leaves event unset is caught below.
  event = -1;
  PG_INP_COORDINATE(GS_WINDOW_WORKSTATION, low_level_mode, event, x, y, status);
  if (status != STATUS_GOOD) return false;
  if (low_level_mode < 10 && event != 0 && event != 1) {
    status_fail(status, PG_DRIVER_FAILED, position);
    return false;
  }
  return true;
}

void gs_record_line(std::string_view text, int32_t& status) {
  if (!io_state().RECORDING) return;
  const std::string_view line = trim_blanks(text);
  // A blank answer is recorded as the line that replays as an empty answer.
  if (line.empty()) {
    record_answer(line);
  } else {
    IO_WRITE_FILE(RECORD_MACRO_UNIT, line, status);
  }
}

void gs_record_step_back() {
  if (io_state().RECORDING) unit_backspace(RECORD_MACRO_UNIT);
}

void gs_log_line(std::string_view text, int32_t& status) {
  if (io_state().LOG_OPEN) IO_WRITE_FILE(LOG_UNIT, trim_blanks(text), status);
}

// Each pause needs a resume with the value returned here. A nested pause returns false, so its
// resume leaves recording off for the outer one.
bool gs_pause_recording() {
  const bool recording = io_state().RECORDING;
  io_state().RECORDING = false;
  return recording;
}

void gs_resume_recording(bool recording) { io_state().RECORDING = recording; }

}  // namespace talvo
