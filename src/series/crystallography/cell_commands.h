// The keyboard calculators "UNIT CELL PARAMETERS" (a unit cell to its
// reciprocal cell or back) and "BRAGGS' EQUATION" (d-spacing, two-theta
// angle or wavelength and energy). Both work on the console and leave the
// data and experiment records alone.
#pragma once

#include <cstdint>

void TVO_RECIPROCAL(int32_t& status);
void TVO_BRAGG(int32_t& status);
