/*
 * Turns the lengths and angles of a cell into those of its reciprocal cell, and the reverse. Both
 * directions work out the volume first, because each length is the area of a face divided by it,
 * and then take each angle from the three given ones through other_angle.
 */
#include "series/crystallography/unit_cell.h"

#include <cmath>

#include "dialogue/status.h"

namespace {

// The angle whose cosine the three angles of the other cell give.
double other_angle(double opposite, double first, double second) {
  // Given 90, 90 and 120 degrees, the angle opposite 120 becomes acos(0.5) = 60 degrees.
  return std::acos((std::cos(first) * std::cos(second) - std::cos(opposite)) / (std::sin(first) * std::sin(second)));
}

}  // namespace

void TVO_UNIT2RECIPROCAL(double a, double b, double c, double alpha, double beta, double gamma, double& volume,
                         double& a_star, double& b_star, double& c_star, double& alpha_star, double& beta_star,
                         double& gamma_star, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_UNIT2RECIPROCAL ")) return;
  const double s = (alpha + beta + gamma) / 2.0;
  // Angles of 90, 90 and 120 degrees give s = 150 degrees and a root of 0.433, so the volume is
  // 0.866 a b c.
  volume = 2.0 * a * b * c * std::sqrt(std::sin(s) * std::sin(s - alpha) * std::sin(s - beta) * std::sin(s - gamma));
  a_star = b * c * std::sin(alpha) / volume;
  b_star = c * a * std::sin(beta) / volume;
  c_star = a * b * std::sin(gamma) / volume;
  alpha_star = other_angle(alpha, beta, gamma);
  beta_star = other_angle(beta, alpha, gamma);
  gamma_star = other_angle(gamma, alpha, beta);
}

void TVO_RECIP2UNIT(double a_star, double b_star, double c_star, double alpha_star, double beta_star,
                    double gamma_star, double& reciprocal_volume, double& a, double& b, double& c, double& alpha,
                    double& beta, double& gamma, int32_t& status) {
  if (talvo::status_bad_on_entry(status, "Subroutine TVO_RECIP2UNIT ")) return;
  const double ca = std::cos(alpha_star), cb = std::cos(beta_star), cg = std::cos(gamma_star);
  reciprocal_volume = a_star * b_star * c_star * std::sqrt(1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg);
  // A zero volume makes these divisions give infinity or NaN without touching status, so a caller
  // has to test the results.
  a = b_star * c_star * std::sin(alpha_star) / reciprocal_volume;
  b = a_star * c_star * std::sin(beta_star) / reciprocal_volume;
  c = a_star * b_star * std::sin(gamma_star) / reciprocal_volume;
  alpha = other_angle(alpha_star, beta_star, gamma_star);
  beta = other_angle(beta_star, alpha_star, gamma_star);
  gamma = other_angle(gamma_star, alpha_star, beta_star);
}
