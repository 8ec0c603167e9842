#include "dialogue/console/dialogue_files.h"

#include "dialogue/console/messages.h"
#include "dialogue/files/text_units.h"
#include "dialogue/io_state.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"

namespace talvo {

namespace {

// The flag that tells whether the unit's file is being written.
bool* open_flag(int unit) {
  IO_STATE& s = io_state();
  if (unit == LOG_UNIT) return &s.LOG_OPEN;
  if (unit == RECORD_MACRO_UNIT) return &s.RECORDING;
  return nullptr;
}

std::string_view kind_of(int unit) { return unit == LOG_UNIT ? "log file" : "macro file"; }

// The file and the reason of the failure (not kept for an output's box: the
// log or the macro is not the output being written).
void say_failure(int unit, const unit_failure& failure) {
  say(unwritable_warning(kind_of(unit), failure.path, write_failure_reason(failure.error)));
}

}  // namespace

bool is_dialogue_file(int unit) {
  const bool* open = open_flag(unit);
  return open != nullptr && *open;
}

void write_dialogue_file(int unit, std::string_view text, bool end_line) {
  if (is_dialogue_file(unit) && unit_write(unit, text, end_line) != UNIT_OK) end_failed_dialogue_file(unit);
}

void end_failed_dialogue_file(int unit) {
  bool* open = open_flag(unit);
  if (open == nullptr || !*open) return;
  // The file is ended before the warning is said, which the log would
  // otherwise take in its turn; the failure is that of the write, not of
  // the close that follows it.
  *open = false;
  const unit_failure failure = unit_failure_of(unit);
  unit_close(unit);
  say_failure(unit, failure);
}

void close_dialogue_file(int unit) {
  bool* open = open_flag(unit);
  if (open == nullptr || !*open) return;
  *open = false;
  if (unit_close(unit) != UNIT_OK) say_failure(unit, unit_failure_of(unit));
}

}  // namespace talvo
