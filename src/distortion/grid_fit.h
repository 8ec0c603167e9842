// The fit of the distortion spline to the grid holes: one bicubic smoothing
// spline surface to the X distortions and one to the Y distortions, the
// report of the worst discrepancies, the residual image, and the turning
// round of the table so that a later fit describes the inverse mapping.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/distortion_types.h"
#include "distortion/grid_table.h"

// The knot estimate of one direction for a grid of `count` holes under the
// limit: max(8, min(limit, min(count, count / 2 + 8))).
int32_t TVO_KNOT_ESTIMATE(int32_t count, int32_t limit);

// Fits both surfaces of the spline (inside its valid region, under its knot
// limits) to the found holes so that the mean discrepancy is about
// `discrepancy` pixels. defined is true only when both fits succeed.
void TVO_TALVOGRID(const talvo::GRID_PEAK_TABLE& table, float discrepancy, talvo::DISTORTION_SPLINE& spline,
                   bool& defined, int32_t& status);

// Reports the lowest and highest discrepancy (spline value - measured) of
// each surface with the grid column and row where it occurs.
void TVO_TALVOTEST(const talvo::GRID_PEAK_TABLE& table, const talvo::DISTORTION_SPLINE& spline, int32_t& status);

// The discrepancy of every hole of one surface (asked: X or Y) as a grid
// image in the memory; 0 for a missing hole. A memory smaller than the grid
// is refused (110005, 110006).
void TVO_RESIDUALS(const talvo::GRID_PEAK_TABLE& table, const talvo::DISTORTION_SPLINE& spline,
                   talvo::IMAGE_RECORD& memory, int32_t& status);

// Moves every found hole to its place in the other space and reverses its
// distortion; twice gives the table back.
void TVO_IDEALSPACE(talvo::GRID_PEAK_TABLE& table, int32_t& status);
