// What the crystallography calculators keep for the whole run: the last
// cells of "UNIT CELL PARAMETERS", the Bragg values and the fibre cell and
// index ranges of "DIFFRACTION PATTERN", each the defaults of the next call.
#pragma once

#include <cstdint>

namespace talvo {

struct crystallography_state {
  // Unit cells, Angstroms and degrees.
  double a = 86.5, b = 86.5, c = 2690.0;
  double alpha = 94.6, beta = 88.05, gamma = 120.0;
  double a_star = 0.02605, b_star = 0.03865, c_star = 0.001495;
  double alpha_star = 89.515, beta_star = 85.45, gamma_star = 74.5;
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
};

crystallography_state& crystallography();

}  // namespace talvo
