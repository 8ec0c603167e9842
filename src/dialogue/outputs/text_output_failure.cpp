/*
 * Failures are kept in the dialogue state as two pairs of path and reason, one for outputs that
 * failed after opening and one for outputs that never opened. Each report replaces its own pair
 * and then says a warning built from it.
 */
#include "dialogue/outputs/text_output_failure.h"

#include "dialogue/console/messages.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/files/text_units.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"

namespace talvo {

void report_text_output_failure(int unit, std::string_view what) {
  const unit_failure& failure = unit_failure_of(unit);
  if (what.empty()) what = failure.kind.empty() ? std::string_view("file") : std::string_view(failure.kind);
  report_text_output_failure(what, failure.path, failure.error);
}

void report_text_output_failure(std::string_view what, const std::string& path, int error) {
  DIALOGUE_STATE& s = dialogue_state();
  s.failed_text_output = path;
  s.failed_text_output_reason = write_failure_reason(error);
  say(unwritable_warning(what, s.failed_text_output, s.failed_text_output_reason));
}

const std::string& failed_text_output() { return dialogue_state().failed_text_output; }

const std::string& failed_text_output_reason() { return dialogue_state().failed_text_output_reason; }

void report_unopened_text_output(const std::string& path, std::string_view what) {
  DIALOGUE_STATE& s = dialogue_state();
  s.unopened_text_output = path;
  // No error number is passed in, so the name is examined now. The reason that comes back is never
  // empty, and text_output_unopened() relies on that.
  s.unopened_text_output_reason = unwritable_reason(path);
  say(unwritable_warning(what, path, s.unopened_text_output_reason));
}

const std::string& unopened_text_output() { return dialogue_state().unopened_text_output; }

const std::string& unopened_text_output_reason() { return dialogue_state().unopened_text_output_reason; }

// The reason is tested and not the path, because an empty path is stored with the reason "no name
// was given".
bool text_output_unopened() { return !dialogue_state().unopened_text_output_reason.empty(); }

// Empties both pairs, so a failure after opening is forgotten too.
void forget_unopened_text_output() {
  DIALOGUE_STATE& s = dialogue_state();
  s.unopened_text_output.clear();
  s.unopened_text_output_reason.clear();
  s.failed_text_output.clear();
  s.failed_text_output_reason.clear();
}

}  // namespace talvo
