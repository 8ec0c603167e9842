/*
 * Holds the run's one block of detector-correction settings, built at first use, and registers a
 * function that restores its defaults.
 */
#include "distortion/distortion_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

distortion_state_block& distortion_state() {
  static distortion_state_block state;
  return state;
}

void distortion_state_reset_for_tests() { distortion_state() = distortion_state_block{}; }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(distortion_state_reset_for_tests);
}  // namespace

}  // namespace talvo
