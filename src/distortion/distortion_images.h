// The distortion as an image: the measured distortion of the grid holes
// drawn or stored as a small grid image (one element per hole), and one
// surface of the fitted spline evaluated at every pixel of the current
// data's region of interest.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/distortion_types.h"
#include "distortion/grid_table.h"

// Draws the X or Y distortion (asked) of the holes as an image.
void TVO_DISPLAY2DDISTORTION(const talvo::GRID_PEAK_TABLE& table, int32_t& status);

// Stores the X or Y distortion (asked) of the holes in the memory; a grid
// larger than the memory is refused and the memory left as it was.
void TVO_DIST2MEM(const talvo::GRID_PEAK_TABLE& table, talvo::IMAGE_RECORD& memory, int32_t& status);

// Evaluates the X or Y surface (asked) of the spline at every pixel of the
// current data's region of interest that lies in the spline's valid region,
// into the same elements of the memory; a region reaching outside is warned
// about and only the overlap evaluated.
void TVO_CAL_DISTORTION(const talvo::DISTORTION_SPLINE& spline, const talvo::IMAGE_RECORD& current,
                        talvo::IMAGE_RECORD& memory, int32_t& status);

// The evaluation of one surface over a pixel region.
void TVO_CAL2_DISTORTION(const talvo::REGION_RECORD& region, const talvo::SPLINE_SURFACE_VALUES& surface,
                         int32_t max_x_knots, int32_t max_y_knots, const talvo::IMAGE_RECORD& current,
                         talvo::IMAGE_RECORD& memory, int32_t& status);
