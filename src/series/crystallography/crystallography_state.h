// What the crystallography calculators keep for the whole run: the last
// cells of "UNIT CELL PARAMETERS", the Bragg values and the fibre cell and
// index ranges of "DIFFRACTION PATTERN", each the defaults of the next call;
// and the alarm and peak drawing settings of the on-line crystallography
// interface.
#pragma once

#include <array>
#include <cstdint>

namespace talvo {

// The on-line crystallography interface's settings.
struct XtalRunState {
  bool alarm = false;
  int32_t alarm_seconds = 200;  // 5 to 3600
  bool draw_bad = false;
};

struct crystallography_state {
  // Unit cells: a, b, c (Angstroms) and alpha, beta, gamma (degrees), and
  // the reciprocal cell in inverse Angstroms and degrees.
  std::array<double, 6> real_cell{86.5, 86.5, 2690.0, 94.6, 88.05, 120.0};
  std::array<double, 6> reciprocal_cell{0.02605, 0.03865, 0.001495, 89.515, 85.45, 74.5};
  bool real_to_reciprocal = true;

  // Bragg equation, SI units.
  float d_spacing = 3.9e-9f;
  float two_theta = 0.3490658f;
  float wavelength = 1.540614e-10f;

  // Fibre pattern: reciprocal axes (inverse Angstroms, degrees) and index
  // ranges.
  float fibre_a_star = 0.02606f, fibre_b_star = 0.03852f, fibre_c_star = 0.00148f;
  float theta_a_star = 88.34f, theta_b_star = 90.275f, theta_c_star = 2.8891f;
  float phi_a_star = 0.0f, phi_b_star = 74.417f, phi_c_star = -0.24f;
  int32_t h_min = -1, h_max = 1, k_min = -1, k_max = 1, l_min = -30, l_max = 30;
  bool overlay = true;
  bool hardcopy = true;

  XtalRunState online;
};

crystallography_state& crystallography();

}  // namespace talvo
