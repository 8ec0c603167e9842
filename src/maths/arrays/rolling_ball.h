// Rolling-ball background subtraction: an elliptical ball is raised from
// below under the data in a window around each element, and its height is
// taken off the element.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// For each element (x, y) of the input's region, out(x, y) = in(x, y) - s,
// where s is the largest scale for which s times the ball's profile (of
// diameters dx, dy) stays at or below the data over the fx x fy window of
// (x, y), the window cut at the array's first column and row and at the
// region's last. Elements where no part of the profile counts keep their
// value. Only the output's data inside the region are written.
void MA_ROLLINGBALL(const talvo::IMAGE_RECORD& input, int32_t fx, int32_t fy, int32_t dx, int32_t dy,
                    talvo::IMAGE_RECORD& output, int32_t& status);

// Fills elements (i, j), i = 1 ... nx, j = 1 ... ny, of an array with first
// dimension dim_x with the half-ellipsoid profile of unit height of diameters
// dx, dy, turned by angle (radians) from X towards Y and centred on the
// nx x ny block; values below 0.15 and the outside of the ellipse are 0.
void MA_DEFINEBALL(int32_t nx, int32_t ny, int32_t dx, int32_t dy, float angle, int32_t dim_x, int32_t dim_y,
                   float* profile, int32_t& status);
