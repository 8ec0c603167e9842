// Re-binning of a quadrilateral projection region of an image into a centred
// one-dimensional scan along the line through the beam centre: signed radial
// distance, 2-theta, q or d-spacing, with the beam centre on the lower edge
// of bin N/2 + 1.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// scan_type: 0 radial (bin in metres, axis in millimetres), 1 2-theta
// (degrees), 2 q (inverse nanometres), 3 d-spacing (Angstroms).
// corner_x, corner_y: corners 1 .. 5 of the region (corner 5 = corner 1); the
// side from corner 1 to corner 2 gives the line direction.
// Writes row 1 of memory's data (and variances when kept) and X axis values,
// elements 1 .. n, and the accumulated weights work[0 .. n-1]. The caller
// ensures 1 <= n <= memory.dim.x and a work array of n elements. A bad data
// record gives status 20000 + its fault, with nothing written.
void TVO_CAL_GISAXS(int32_t scan_type, const talvo::EXPERIMENT_RECORD& experiment, bool geometrical_correction,
                    const talvo::IMAGE_RECORD& data, const float* corner_x, const float* corner_y, float bin_size,
                    int32_t n, talvo::IMAGE_RECORD& memory, float* work, int32_t& status);
