/*
 * Works out the orientation matrix UB from a unit cell and two reflections, in the manner of
 * Busing and Levy. TVO_RMAP_CAL_BMATRIX has to come first, since its B is the input of the other
 * two. TVO_RMAP_CAL_U2MATRIX turns diffractometer angles into directions and hands them to
 * TVO_RMAP_CAL_U3MATRIX, which can also be called directly with observed directions and which
 * stores UB in the record.
 */
#include "series/rmap/ub_calculation.h"

#include <cmath>
#include <numbers>
#include <string>

#include "dialogue/console/messages.h"
#include "dialogue/text/number_format.h"
#include "dialogue/status.h"
#include "series/crystallography/matrix_vector.h"

namespace talvo {

void list_matrix_rows(const char* heading, const float* m, int32_t& status) {
  IO_WRITE(heading, status);
  for (int i = 0; i < 3; ++i) {
    std::string line = "     ";
    // The matrix is held by columns, so a row takes every third element: the first row is m[0],
    // m[3], m[6].
    for (int j = 0; j < 3; ++j) line += format_g(m[i + 3 * j], 12, 5) + " ";
    IO_WRITE(line, status);
  }
  IO_WRITE(" ", status);
}

}  // namespace talvo

namespace {

// B times the indices turned into reals.
void scattering_vector(const float* b, int32_t h, int32_t k, int32_t l, float* q) {
  const float hkl[3] = {static_cast<float>(h), static_cast<float>(k), static_cast<float>(l)};
  TVO_MATRIX_MULTIPLY(b, hkl, q, 3, 3, 1);
}

// The unit vector of a reflection in the phi-axis frame from its indices and
// four-circle angles: the Bragg angle from the cell and the wavelength, the
// sign of the entered two-theta choosing the side.
void reflection_direction(const float* b, int32_t h, int32_t k, int32_t l, double two_theta, double phi, double chi,
                          double omega, float wavelength_angstroms, float* u) {
  float q[3];
  scattering_vector(b, h, k, l, q);
  // B carries no factor of 2 pi, so this length is 1 / d in inverse Angstroms.
  const float length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  // Bragg's law, sin theta = lambda / (2 d): a wavelength of 1 Angstrom and a length of 1 give 30
  // degrees. The argument must not exceed 1, so the reflection has to be within reach of the
  // wavelength.
  const float theta = std::asin(wavelength_angstroms * length / 2.0f);
  const float side = two_theta >= 0.0 ? 1.0f : -1.0f;
  // Omega is counted from the bisecting position. Where it equals theta on the positive side,
  // omega_p is 0 and the direction reduces to (cos chi cos phi, cos chi sin phi, sin chi).
  const float omega_p = static_cast<float>(side * omega - theta);
  const float chi_p = static_cast<float>(side * chi);
  // The added term is 0 on the positive side and -2 times pi / 2, a half turn, on the negative
  // side.
  const float phi_p = static_cast<float>(phi) + (side - 1.0f) * 1.5707963f;
  u[0] = std::cos(omega_p) * std::cos(chi_p) * std::cos(phi_p) - std::sin(omega_p) * std::sin(phi_p);
  u[1] = std::cos(omega_p) * std::cos(chi_p) * std::sin(phi_p) + std::sin(omega_p) * std::cos(phi_p);
  u[2] = std::cos(omega_p) * std::sin(chi_p);
}

}  // namespace

void TVO_RMAP_CAL_BMATRIX(const talvo::EXPERIMENT_RECORD& experiment, float* b, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_CAL_BMATRIX ")) return;
  constexpr double kDegree = std::numbers::pi / 180.0;
  const double alpha = experiment.cell_alpha * kDegree;
  const double beta = experiment.cell_beta * kDegree;
  const double gamma = experiment.cell_gamma * kDegree;
  // Half the sum of the cell angles, for the triclinic volume formula below. With three right
  // angles it is 135 degrees, the product of sines is 0.25 and its root 0.5, so the volume becomes
  // a b c.
  const double s = (alpha + beta + gamma) / 2.0;
  const float abc2 = 2.0f * experiment.cell_a * experiment.cell_b * experiment.cell_c;
  const double volume = abc2 * std::sqrt(std::sin(s) * std::sin(s - alpha) * std::sin(s - beta) * std::sin(s - gamma));
  // Reciprocal lengths in inverse Angstroms: a right-angled cell with edges of 10 has a volume of
  // 1000 and a* = 100 / 1000 = 0.1.
  const double a_star = experiment.cell_b * experiment.cell_c * std::sin(alpha) / volume;
  const double b_star = experiment.cell_a * experiment.cell_c * std::sin(beta) / volume;
  const double c_star = experiment.cell_a * experiment.cell_b * std::sin(gamma) / volume;
  // The reciprocal angles follow from the direct ones by the spherical cosine rule; right angles
  // give acos(0), again 90 degrees.
  const double gamma_star =
      std::acos((std::cos(alpha) * std::cos(beta) - std::cos(gamma)) / (std::sin(alpha) * std::sin(beta)));
  const double beta_star =
      std::acos((std::cos(alpha) * std::cos(gamma) - std::cos(beta)) / (std::sin(alpha) * std::sin(gamma)));
  // Rows (a*, b* cos g*, c* cos b*), (0, b* sin g*, -c* sin b* cos alpha),
  // (0, 0, 1 / c), stored by columns.
  b[0] = static_cast<float>(a_star);
  b[1] = 0.0f;
  b[2] = 0.0f;
  b[3] = static_cast<float>(b_star * std::cos(gamma_star));
  b[4] = static_cast<float>(b_star * std::sin(gamma_star));
  b[5] = 0.0f;
  b[6] = static_cast<float>(c_star * std::cos(beta_star));
  b[7] = static_cast<float>(-c_star * std::sin(beta_star) * std::cos(alpha));
  b[8] = 1.0f / experiment.cell_c;
  talvo::list_matrix_rows("INFO: unit cell B matrix:", b, status);
}

void TVO_RMAP_CAL_U2MATRIX(const float* b, int32_t h1, int32_t k1, int32_t l1, double two_theta1, double phi1,
                           double chi1, double omega1, int32_t h2, int32_t k2, int32_t l2, double two_theta2,
                           double phi2, double chi2, double omega2, talvo::EXPERIMENT_RECORD& experiment,
                           int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_CAL_U2MATRIX ")) return;
  // Metres to Angstroms, to match the inverse Angstroms of B in the Bragg formula.
  const float lambda = experiment.wavelength * 1.0e10f;
  float u1[3], u2[3];
  reflection_direction(b, h1, k1, l1, two_theta1, phi1, chi1, omega1, lambda, u1);
  reflection_direction(b, h2, k2, l2, two_theta2, phi2, chi2, omega2, lambda, u2);
  TVO_RMAP_CAL_U3MATRIX(b, h1, k1, l1, u1, h2, k2, l2, u2, experiment, status);
}

void TVO_RMAP_CAL_U3MATRIX(const float* b, int32_t h1, int32_t k1, int32_t l1, const float* d1, int32_t h2,
                           int32_t k2, int32_t l2, const float* d2, talvo::EXPERIMENT_RECORD& experiment,
                           int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RMAP_CAL_U3MATRIX ")) return;
  float hc1[3], hc2[3], tc[9], tc_t[9], tphi[9], u[9];
  // Both vectors are in the Cartesian frame of the crystal. The two reflections must not be
  // parallel, or they would fix no plane and no triad.
  scattering_vector(b, h1, k1, l1, hc1);
  scattering_vector(b, h2, k2, l2, hc2);
  TVO_RMAP_TRIAD(hc1, hc2, tc);
  TVO_MATRIX_TRANSPOSE(tc, tc_t, 3, 3);
  // The observed directions must be taken in the same order as the computed ones above, or the
  // triads would not correspond.
  TVO_RMAP_TRIAD(d1, d2, tphi);
  // The crystal triad is orthonormal, so its transpose is its inverse, and U turns the crystal
  // triad onto the observed one.
  TVO_MATRIX_MULTIPLY(tphi, tc_t, u, 3, 3, 3);
  // The product is formed straight in the record, replacing the UB matrix it held.
  TVO_MATRIX_MULTIPLY(u, b, experiment.ub_matrix.data(), 3, 3, 3);
  talvo::list_matrix_rows("INFO: Diffractometer UB matrix (Busing and Levy):", experiment.ub_matrix.data(), status);
}
