// What the kit's display, mask and view commands keep for the whole run,
// in one place; its reset is registered with the other subsystems' resets.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

struct kit_state_block {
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
  // The answers the mask commands offer again.
  int32_t significant_window_x = 51;
  int32_t significant_window_y = 51;
  float significance_level = 5.0f;
  int32_t growth_cycles = 1;
  bool threshold_less_than = true;
  float threshold_value = 1.0f;
  float arc_width = 9.0f;
  std::string mask_file = "talvo.msk";
  // The 3-D surface viewer's angles (radians) and mode.
  float surface_longitude = 0.5236f;
  float surface_elevation = 1.0472f;
  bool surface_normal_mode = true;
};

// The one instance for the run.
kit_state_block& kit_state();

// For tests: every kept value back to its initial value.
void kit_state_reset_for_tests();

}  // namespace talvo
