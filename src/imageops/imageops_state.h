// Values the image operations keep for the run: each prompt offers the
// answer given at the previous use as its default, starting from fixed
// initial values. Nothing here is saved between runs.
#pragma once

#include <cstdint>

namespace talvo {

struct imageops_values {
  // Arithmetic and pixel commands.
  float addition_constant = 1.0f;
  float division_constant = 1.0f;
  float multiplication_constant = 2.9f;
  float power = 2.0f;
  float minimum_threshold = -1.7e38f;
  float maximum_threshold = 1.7e38f;
  bool select_greater_than = true;
  float select_decision_value = 16382.5f;
  bool select_multiplication = true;
  float select_operand = 0.0f;
  int32_t pixel_x = 1;  // last element set by "SET PIXEL VALUE"
  int32_t pixel_y = 1;

  // Simulated data; angles in radians.
  float gaussian_intensity = 1000.0f;
  float gaussian_orientation = 0.0f;
  float gaussian_sigma1 = 50.0f;
  float gaussian_sigma2 = 25.0f;
  float ring_two_theta = 5.0f * 3.1415925f / 180.0f;
  float ring_intensity = 500.0f;
  float ring_width_pixels = 2.0f;
};

imageops_values& imageops_state();

// For tests: every kept value back to its initial value.
void imageops_state_reset_for_tests();

}  // namespace talvo
