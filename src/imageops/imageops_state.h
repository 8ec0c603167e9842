// Values the image operations keep for the run: each prompt offers the
// answer given at the previous use as its default, starting from fixed
// initial values. Nothing here is saved between runs.
#pragma once

#include <array>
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

  // Triangle of simulated data: vertex pixels and the constant added.
  std::array<int32_t, 6> triangle_vertices = {15, 2, 15, 19, 5, 10};
  float triangle_constant = 1.0f;

  // Re-binning: input pixels per output pixel, and the reference position of
  // the re-sampling (pixel coordinates of the current data).
  float rebin_x_factor = 2.0f;
  float rebin_y_factor = 2.0f;
  float rebin_x_reference = 0.0f;
  float rebin_y_reference = 0.0f;

  // Rotation and translation: angle in radians, translation in data units,
  // the points of the indirect definition in data coordinates.
  bool move_direct = true;
  float move_angle = 0.0f;
  float move_x_shift = 0.0f;
  float move_y_shift = 0.0f;
  float move_in1_x = 100.0f;
  float move_in1_y = 100.0f;
  float move_in2_x = 200.0f;
  float move_in2_y = 100.0f;
  float move_out1_x = 200.0f;
  float move_out1_y = 100.0f;
  float move_out2_x = 200.0f;
  float move_out2_y = 200.0f;
  int32_t move_subpixels = 0;

  // Flip: true mirrors left to right, false top to bottom.
  bool flip_left_right = true;

  // Box smoothing and median window sizes (also kept in the database).
  int32_t blur_x_size = 2;
  int32_t blur_y_size = 2;
  int32_t median_x_size = 3;
  int32_t median_y_size = 3;

  // Convolution: the 3 x 3 kernel of the last use, element (i, j) at
  // (i - 1) + 3 (j - 1), i along X; the kind and the type last chosen.
  std::array<float, 9> kernel = {1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f,
                                 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f, 1.0f / 9.0f};
  bool low_pass = true;
  int32_t filter_type = 3;

  // Autocorrelation: zero shift moved to the centre of the output.
  bool centre_autocorrelation = true;

  // Scale and offset between two images.
  bool offset_scale_known = true;
  float offset_separation = 100.0f;
  float offset_scale = 2.9f;
  float offset_first_lower = 100.0f;
  float offset_first_saturation = 840.0f;
  float offset_second_lower = 100.0f;
  float offset_second_saturation = 290.0f;

  // Variances from the data: saturation and fog levels.
  float variance_saturation = 254.0f;
  float variance_fog = 80.0f;

  // Image-plate linearisation.
  int32_t fuji_sensitivity = 10000;
  float fuji_latitude = 5.0f;
  int32_t fuji_bits = 16;

  // Film linearisation.
  float film_unit_density = 128.0f;
  float film_granularity = 3.7f;
  float film_fog = 0.16f;
  float film_saturation = 254.0f;
  float film_power = 0.6f;
  float film_aperture = 2500.0f;
  float film_correction = 0.07f;

  // Linear 1-D scaling.
  float interpolate_reference = 1.0f;
  float interpolate_scaling_point = 100.0f;
  float interpolate_value = 1.02f;

  // Surface through clicked points: required RMS closeness.
  float surface_closeness = 100.0f;

  // Predictor residuals.
  int32_t predictor_choice = 1;
  int32_t predictor_iterations = 4;

  // Constants of the maths sub-menu.
  float maths_addition = 1.0f;
  float maths_division = 0.5f;
  float maths_multiplication = 2.0f;

  // 1-D sorting along X (each row) or along Y (each column).
  bool sort_along_x = true;

  // Rotation and translation form: the centre is set from the region of
  // interest at the first use; angle in radians, shifts in pixels.
  bool transform_first_use = true;
  float transform_x_centre = 0.0f;
  float transform_y_centre = 0.0f;
  float transform_angle = 0.0f;
  float transform_x_shift = 0.0f;
  float transform_y_shift = 0.0f;

  // The two points of the last line of reflection clicked, in data
  // coordinates.
  float reflect_x1 = 0.0f;
  float reflect_y1 = 0.0f;
  float reflect_x2 = 0.0f;
  float reflect_y2 = 0.0f;

  // Interactive scaled subtraction.
  float scaled_sub_factor = 1.0f;
};

// The one instance for the run.
imageops_values& imageops_state();

// For tests: every kept value back to its initial value.
void imageops_state_reset_for_tests();

}  // namespace talvo
