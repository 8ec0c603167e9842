// What the workbench's display commands keep for the whole run, in one
// place with a reset for tests.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

struct workbench_state_block {
  // The last item of the intensity-scaling menu and its help line, as the
  // last toggle left them; empty until the menu is first shown.
  std::string scale_item;
  std::string scale_help;
  // The sum of all rotations of the colour table.
  int32_t lut_rotation = 0;
  // Logarithmic intensity scaling while the low-level graphics are closed.
  bool log_z_without_graphics = false;
  // The average of the last completed polygon statistics.
  double statistics_previous_average = 0.0;
};

workbench_state_block& workbench_state();
void workbench_state_reset_for_tests();

}  // namespace talvo
