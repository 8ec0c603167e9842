// The experiment record: the geometry of the experiment to which a data set
// belongs, and its exchange with the internal database.
#pragma once

#include <array>
#include <cstdint>

namespace talvo {

// Groups of values, each led by a flag that says whether the values after it
// are known. Lengths are in metres, angles in radians, the beam centre in
// pixels (the left edge of the first pixel is 0.0). The unit cell is held in
// Angstroms and degrees; readers of other units convert on the way in.
struct EXPERIMENT_RECORD {
  bool pixel_sizes_defined = false;
  float x_pixel_size = 0.0f;
  float y_pixel_size = 0.0f;  // radians of azimuth for an azimuthal detector
  float detector_gain = 0.0f;

  bool wavelength_defined = false;
  float wavelength = 0.0f;

  bool polarisation_defined = false;
  bool correct_polarisation = false;
  float polarisation = 0.0f;

  bool distance_defined = false;
  float sample_distance = 0.0f;

  bool beam_centre_defined = false;
  float x_beam = 0.0f;
  float y_beam = 0.0f;
  float detector_rotation = 0.0f;  // ideal X-axis to the detector's X-axis

  bool tilt_defined = false;
  float tilt_plane_rotation = 0.0f;
  float tilt_angle = 0.0f;

  bool two_theta_defined = false;
  bool vertical_2theta = false;
  double two_theta = 0.0;

  bool goniometer_defined = false;
  double chi_start = 0.0;
  double chi_end = 0.0;
  double phi_start = 0.0;
  double phi_end = 0.0;
  double omega_start = 0.0;
  double omega_end = 0.0;

  bool orientation_defined = false;
  bool view_from_sample = false;

  bool cell_defined = false;
  float cell_a = 0.0f;
  float cell_b = 0.0f;
  float cell_c = 0.0f;
  float cell_alpha = 0.0f;
  float cell_beta = 0.0f;
  float cell_gamma = 0.0f;

  // Column by column: element (row i, column j), both from 1, at
  // index (i - 1) + 3 (j - 1).
  bool ub_defined = false;
  std::array<float, 9> ub_matrix{};
  std::array<float, 9> ub_inverse{};

  bool monitor_defined = false;
  float monitor = 0.0f;

  bool attenuation_defined = false;
  float attenuation = 0.0f;

  float detection_depth = 0.0f;
  float detection_attenuation = 0.0f;
  float detector_offset = 0.0f;  // rotation centre to the start of a 1-D detector

  bool operator==(const EXPERIMENT_RECORD&) const = default;
};

// Index of UB element (row, column), both counted from 1.
constexpr int ub_index(int row, int column) { return (row - 1) + 3 * (column - 1); }

}  // namespace talvo

// Sets every field that has a default, flags included, and nothing else.
void TVO_DEF_EXPERIMENT(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// Stores the defined groups in the internal database; groups whose flag is
// false leave the database as it was.
void TVO_SET_EXPERIMENT(const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// Fetches the stored values; a key that is missing or does not convert leaves
// its field unchanged, and flags are only ever set, never cleared.
void TVO_INQ_EXPERIMENT(talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
