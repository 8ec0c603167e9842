#include "dialogue/outputs/text_output_failure.h"

#include "dialogue/console/messages.h"
#include "dialogue/dialogue_state.h"
#include "dialogue/files/text_units.h"
#include "dialogue/outputs/unwritable_reason.h"
#include "dialogue/outputs/write_failure.h"

namespace talvo {

void report_text_output_failure(std::string_view what) {
  const unit_failure& failure = unit_last_failure();
  say(unwritable_warning(what, failure.path, write_failure_reason(failure.error)));
}

void report_unopened_text_output(const std::string& path) {
  dialogue_state().unopened_text_output = path;
  say(unwritable_warning("file", path, unwritable_reason(path)));
}

const std::string& unopened_text_output() { return dialogue_state().unopened_text_output; }

void forget_unopened_text_output() { dialogue_state().unopened_text_output.clear(); }

}  // namespace talvo
