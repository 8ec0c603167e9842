/*
 * Holds one state block shared by its callers, created on first use.
 */
#include "imageops/workbench/workbench_state.h"

namespace talvo {

workbench_state_block& workbench_state() {
  static workbench_state_block state;
  return state;
}

void workbench_state_reset_for_tests() { workbench_state() = workbench_state_block{}; }

}  // namespace talvo
