// The scattering vector of a detector pixel in the phi-axis frame of the
// goniometer (inverse Angstroms, no factor 2 pi), and the Miller indices of
// a clicked point.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"

// x, y in pixel coordinates; the steps are listed when list > 0.
void TVO_RMAP_CAL_CARTESIAN(int32_t list, float x, float y, const talvo::EXPERIMENT_RECORD& experiment,
                            float* vector, int32_t& status);

// Lists the steps and the indices (h, k, l) of the point through the
// record's inverse UB matrix.
void TVO_RMAP_CAL_COORDINATE(float x, float y, const talvo::EXPERIMENT_RECORD& experiment, int32_t& status);
