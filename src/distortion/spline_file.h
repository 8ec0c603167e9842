// The spline file: a text file with the valid region, the grid spacing, the
// pixel sizes (microns in the file, metres in memory) and the knots and
// coefficients of the X and the Y distortion surface.
#pragma once

#include <cstdint>
#include <string>

#include "distortion/distortion_types.h"

// Writes the spline to a file whose name is asked for (the last name used
// is the default). distorted_to_ideal false marks the file as the other
// sort with an extra first line. The knot limits are the spline's own.
void TVO_OUT_SPATIAL(bool distorted_to_ideal, const talvo::DISTORTION_SPLINE& spline, int32_t& status);

// Reads a spline file into the spline, whose arrays are sized anew for the
// given knot limits. given_name false asks for the name first. Return code
// 0 read; 1 a knot count above its limit; 2 not a readable spline file
// (the other sort, another kind of file, a knot count below 8 or a file that
// ends early); 3 the file was not opened. Only a complete read changes the
// spline; an unreadable field gives status 111008.
void TVO_IN_SPATIAL(bool given_name, int32_t max_x_knots, int32_t max_y_knots, std::string& file_name,
                    int32_t& return_code, talvo::DISTORTION_SPLINE& spline, int32_t& status);
