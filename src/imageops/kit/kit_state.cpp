/*
 * Holds the kit's run-long state in one function-local static, built at first use, and registers
 * its reset during static initialisation.
 */
#include "imageops/kit/kit_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

namespace {

kit_state_block& instance() {
  static kit_state_block state;
  return state;
}

}  // namespace

kit_state_block& kit_state() { return instance(); }

void kit_state_reset_for_tests() { instance() = kit_state_block{}; }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(kit_state_reset_for_tests);
}  // namespace

}  // namespace talvo
