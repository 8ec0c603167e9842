/*
 * Holds the single dialogue state, built on first use, and registers its reset during static
 * initialisation.
 */
#include "dialogue/dialogue_state.h"

#include "dialogue/state_resets.h"
#include "dialogue/files/text_units.h"

namespace talvo {

DIALOGUE_STATE& dialogue_state() {
  static DIALOGUE_STATE state;
  return state;
}

void dialogue_state_reset() {
  unit_close_all();
  // Assigned in place, so references obtained from dialogue_state() earlier stay valid.
  dialogue_state() = DIALOGUE_STATE{};
}

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(dialogue_state_reset);
}  // namespace

}  // namespace talvo
