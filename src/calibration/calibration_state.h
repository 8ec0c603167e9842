// The values that calibration and integration keep for the run, in one
// object with one reset.
#pragma once

#include "calibration/ring_store.h"

namespace talvo {

struct calibration_state_block {
  // ---- Ring coordinates and geometry fits ----
  CALIBRATION_RING_COMMON rings;
  // ---- end of ring coordinates and geometry fits ----
};

calibration_state_block& calibration_state();

// Back to the state at the start of a run (the test environment calls it
// before each test).
void calibration_state_reset_for_tests();

}  // namespace talvo
