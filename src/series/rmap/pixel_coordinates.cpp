/*
 * Turns a detector position into a scattering vector in the phi-axis frame and, for a clicked
 * point, into Miller indices. The index routine calls the vector routine with listing switched on,
 * then multiplies the result by the inverse UB matrix. The goniometer angles and the geometry come
 * from the experiment record, which is read and not changed.
 */
#include "series/rmap/pixel_coordinates.h"

#include <cmath>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "series/crystallography/matrix_vector.h"

namespace {

// Joins the values on one line, 12 characters wide each, after the label.
void list_values(const char* text, const float* values, int count, int digits, int32_t& status) {
  std::string line = text;
  for (int i = 0; i < count; ++i) line += talvo::format_g(values[i], 12, digits);
  IO_WRITE(line, status);
}

// Phi^T X^T Omega^T: a laboratory vector into the phi-axis frame.
void laboratory_to_phi_frame(const talvo::EXPERIMENT_RECORD& e, float* m) {
  // Applied to a vector, the product undoes omega first, then chi, then phi.
  float phi[9], chi[9], omega[9], phi_t[9], chi_t[9], omega_t[9], chi_omega[9];
  TVO_ROTATION_Z(e.phi_start, phi);
  TVO_ROTATION_Y(e.chi_start, chi);
  TVO_ROTATION_Z(e.omega_start, omega);
  TVO_MATRIX_TRANSPOSE(phi, phi_t, 3, 3);
  TVO_MATRIX_TRANSPOSE(chi, chi_t, 3, 3);
  TVO_MATRIX_TRANSPOSE(omega, omega_t, 3, 3);
  TVO_MATRIX_MULTIPLY(chi_t, omega_t, chi_omega, 3, 3, 3);
  TVO_MATRIX_MULTIPLY(phi_t, chi_omega, m, 3, 3, 3);
}

}  // namespace

void TVO_RMAP_CAL_CARTESIAN(int32_t list, float x, float y, const talvo::EXPERIMENT_RECORD& experiment,
                            float* vector, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_CAL_CARTESIAN ")) return;
  const bool listing = list > 0;
  // Metres to Angstroms: 1.54e-10 becomes 1.54, and g about 0.649 inverse Angstroms.
  const float lambda = experiment.wavelength * 1.0e10f;
  const float g = 1.0f / lambda;
  float m[9];
  laboratory_to_phi_frame(experiment, m);
  if (listing) {
    const float xy[2] = {x, y};
    list_values("x, y = ", xy, 2, 5, status);
  }
  // x and y are continuous pixel coordinates, so no half pixel is taken off: a point at the beam
  // centre gives 0.
  const float dx = (x - experiment.x_beam) * experiment.x_pixel_size;
  const float dy = (y - experiment.y_beam) * experiment.y_pixel_size;
  const float distance = experiment.sample_distance;
  const float e = experiment.view_from_sample ? -dx : dx;
  // p lies in the plane in which two-theta turns and q across it, so two-theta is added to the
  // angle of p alone.
  const float p = experiment.vertical_2theta ? dy : e;
  const float q = experiment.vertical_2theta ? e : dy;
  const float gamma = static_cast<float>(static_cast<double>(std::atan2(p, distance)) + experiment.two_theta);
  const float nu = std::atan2(q, std::sqrt(p * p + distance * distance));
  if (listing) {
    const float angles[2] = {gamma * 180.0f / 3.1415925f, nu * 180.0f / 3.1415925f};
    list_values("gamma, nu = ", angles, 2, 5, status);
  }
  // Diffracted minus incident direction; it vanishes at the beam centre when two-theta is 0.
  const float lab[3] = {g * std::sin(gamma) * std::cos(nu), g * (std::cos(gamma) * std::cos(nu) - 1.0f),
                        g * std::sin(nu)};
  if (listing) list_values("Cartesian coordinate = ", lab, 3, 4, status);
  TVO_MATRIX_MULTIPLY(m, lab, vector, 3, 3, 1);
}

void TVO_RMAP_CAL_COORDINATE(float x, float y, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_CAL_COORDINATE ")) return;
  float q[3];
  TVO_RMAP_CAL_CARTESIAN(1, x, y, experiment, q, status);
  // After a failure q may not have been filled, so it must not be used.
  if (status != talvo::STATUS_GOOD) return;
  float hkl[3];
  TVO_MATRIX_MULTIPLY(experiment.ub_inverse.data(), q, hkl, 3, 3, 1);
  list_values("hkl = ", hkl, 3, 4, status);
}
