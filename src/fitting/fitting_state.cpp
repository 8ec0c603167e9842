/*
 * Keeps the fitting values in one object, built on first use; the registered reset assigns
 * defaults into that same object.
 */
#include "fitting/fitting_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

fitting_state_block& fitting_state() {
  static fitting_state_block state;
  return state;
}

void fitting_state_reset_for_tests() { fitting_state() = fitting_state_block{}; }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(fitting_state_reset_for_tests);
}  // namespace

}  // namespace talvo
