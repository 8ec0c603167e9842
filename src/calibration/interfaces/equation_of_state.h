// Third-order Birch-Murnaghan equation of state: the pressure at a given
// compression x = V0/V, and its inversion by bisection. K0 is the bulk
// modulus at zero pressure (GPa), k0p its pressure derivative; pressures are
// in the unit of K0.
#pragma once

#include <cstdint>

// P for x > 0. x <= 0 gives status 110021 and leaves pressure unchanged.
void TVO_CAL_PRESSURE(double k0, double k0p, double x, double& pressure, int32_t& status);

// The compression x at which the pressure equals `pressure`, found by
// bisection on V/V0 over 0.1 .. 1.0 (so x lies in 1 .. 10; pressures beyond
// P(10) give x close to 10). The result carries single precision.
// pressure < 0 gives status 110021 and x = +infinity.
void TVO_CAL_VOLUMECHANGE(double k0, double k0p, double pressure, double& x, int32_t& status);
