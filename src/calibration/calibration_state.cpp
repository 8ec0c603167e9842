/*
 * Keeps one block of calibration state, built on the first call, and registers a reset that
 * assigns a default-built block over it.
 */
#include "calibration/calibration_state.h"

#include "dialogue/state_resets.h"

namespace talvo {

calibration_state_block& calibration_state() {
  static calibration_state_block state;
  return state;
}

void calibration_state_reset_for_tests() { calibration_state() = calibration_state_block{}; }

namespace {
[[maybe_unused]] const bool g_registered = register_state_reset(calibration_state_reset_for_tests);
}  // namespace

}  // namespace talvo
