/*
 * Owns the interface's single state object, built on first use, and registers the function that
 * puts it back to its defaults.
 */
#include "main/interface/interface_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

interface_state_block& interface_state() {
  static interface_state_block state;
  return state;
}

void interface_state_reset_for_tests() { interface_state() = interface_state_block{}; }

namespace {
// Exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool g_interface_state_registered = register_state_reset(interface_state_reset_for_tests);
}  // namespace

}  // namespace talvo
