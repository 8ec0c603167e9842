/*
 * Holds the single state block of the file series operations, built at first use, and registers
 * its return to the defaults during static initialisation.
 */
#include "series/fileseries/fileseries_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

fileseries_state_block& fileseries_state() {
  static fileseries_state_block state;
  return state;
}

void fileseries_state_reset_for_tests() { fileseries_state() = fileseries_state_block{}; }

namespace {
[[maybe_unused]] const bool g_fileseries_registered = register_state_reset(fileseries_state_reset_for_tests);
}  // namespace

}  // namespace talvo
