// Conversion of a unit cell into its reciprocal cell and back (lengths in
// Angstroms and inverse Angstroms without a factor 2 pi, angles in
// radians). No checks: a cell whose angles cannot close gives values that
// are not numbers.
#pragma once

#include <cstdint>

void TVO_UNIT2RECIPROCAL(double a, double b, double c, double alpha, double beta, double gamma, double& volume,
                         double& a_star, double& b_star, double& c_star, double& alpha_star, double& beta_star,
                         double& gamma_star, int32_t& status);

// The seventh argument is the volume of the reciprocal cell.
void TVO_RECIP2UNIT(double a_star, double b_star, double c_star, double alpha_star, double beta_star,
                    double gamma_star, double& reciprocal_volume, double& a, double& b, double& c, double& alpha,
                    double& beta, double& gamma, int32_t& status);
