// What the set-up, test and results-vectors interfaces and the experiment
// input keep from one visit to the next for the whole run: the names they
// offer again, what their graphics windows show, and the results vectors'
// current vector and labels.
#pragma once

#include <cstdint>
#include <string>

namespace talvo {

struct gui_settings_state_block {
  // Set-up interface.
  std::string settings_file = "talvo.idb";
  std::string setup_graphics_type;
  // Test interface.
  std::string test_graphics_type;
  // Experiment from a CIF or CBF file.
  std::string experiment_file = "experimental_geometry.cif";
  // Results vectors.
  int32_t current_vector = 0;
  std::string vectors_file = "vector.dat";
  std::string vector_x_label = "Samples";
  std::string vector_y_label = "N.A.";
  std::string vector_z_label = "Value";
  float vectors_x_pixel_size = 1.0f;
};

gui_settings_state_block& gui_settings_state();

}  // namespace talvo
