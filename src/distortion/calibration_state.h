// What the calibration commands keep for the run: the settings of the grid
// peak search and its mask-shadow correction, the answers of the distortion
// and image commands, and the working state of the calibration sub-menu
// (grid peak table, distortion spline, look-up table and their flags).
#pragma once

#include <cstdint>
#include <string>

#include "distortion/distortion_types.h"
#include "distortion/grid_table.h"

namespace talvo {

struct grid_search_settings {
  bool first_call = true;
  int32_t search_distance = 6;
  float detection_ratio = 0.3f;
  float sigma = 2.63f;
  bool vignetting = true;
  int32_t sub_pixels = 9;
  int32_t progress_frequency = 200;
  // The mask-shadow correction.
  bool vignetting_first_call = true;
  float mask_thickness = 0.000255f;  // metres
  float sample_distance = 0.14f;     // metres
  float beam_x = 0.0f;               // pixel coordinates
  float beam_y = 0.0f;
};

struct calibration_menu_state {
  bool first_call = true;
  bool arrays_allocated = false;
  bool peaks_found = false;
  bool spline_defined = false;
  bool table_defined = false;
  bool table_arrays = false;
  bool distorted_to_ideal = true;  // the direction of the distortion in the table
  float grid_spacing = 5000.0f;    // microns
  int32_t display_size = 600;
  float fit_discrepancy = 0.1f;
  int32_t block_rows = 40;
  std::string spline_file = "grid.spline";
  bool spline_distorted_to_ideal = true;  // the direction of the spline held
  GRID_PEAK_TABLE table;
  DISTORTION_SPLINE spline;
  DISTORTION_LUT lut;
};

// The image-plate decay law and the scanner's timing.
struct decay_settings {
  bool full = false;
  float p_fast = 0.134264f;
  float t_fast = 179.411f;
  float t_slow = 6631.4f;
  float start_up = 36.0f;
  float scan_time = 120.0f;
  int32_t lines = 1482;
  bool coarse = true;
  float exposure = 10.0f;
  float elapsed = 60.0f;
};

// The two-sphere model of an image intensifier.
struct xrii_settings {
  bool first_call = true;
  float centre_x = 0.0f;
  float centre_y = 0.0f;
  float detection_radius = 0.4f;
  float detection_thickness = 0.0005f;
  float detection_coefficient = 0.0f;
  float vacuum_radius = 0.45f;
  float vacuum_thickness = 0.0008f;
  float vacuum_coefficient = 0.0f;
  float vacuum_distance = 0.3f;
};

struct calibration_answers {
  bool residuals_x = true;
  bool display_x = true;
  bool transfer_x = true;
  bool fitted_x = true;
  std::string peaks_file = "peaks.dat";
  float flat_field_absorption = 0.0f;
  int32_t profile_size = 11;
  int32_t over_sampling = 5;
};

}  // namespace talvo
