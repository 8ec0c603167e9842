// Cubic pieces of smooth curves: y = a x^3 + b x^2 + c x + d through two
// points with given gradients at both ends.
#pragma once

#include <cstdint>

// Coefficients of the cubic through (x1, y1) and (x2, y2) with gradients g1
// and g2 there. Coinciding abscissae give status 20013; a system too near
// to singular (or one whose coefficients are not finite) gives solvable
// false with the status good. The coefficients change only when solvable.
void MA_CUBSPLINE(float x1, float y1, float g1, float x2, float y2, float g2, bool& solvable, float& a, float& b,
                  float& c, float& d, int32_t& status);

// a x^3 + b x^2 + c x + d.
float MA_CAL_CUBIC(float a, float b, float c, float d, float x);
