// The beam centre from the mirror symmetry of a strip of the image (for
// grazing-incidence small-angle data): the strip input that the projection
// commands share, the projection fit and the one-parameter symmetry fit.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The five corners of a strip (PROJECTION_CORNERS) in fractional pixel
// coordinates: corners 1 and 2 on one long side along the projection line,
// 3 opposite 2, 4 opposite 1, 5 repeats 1. With symmetric the line runs
// symmetrically about (x_centre, y_centre) and one end is clicked.
void TVO_INP_PROJECTION(bool symmetric, float x_centre, float y_centre, talvo::IMAGE_RECORD& data,
                        const talvo::EXPERIMENT_RECORD& experiment, float x[5], float y[5], int32_t& status);

// The strip is projected onto its line, the profile's symmetry point found
// and placed on the strip's centre line as the beam centre, which the user
// may then correct.
void TVO_PROJECTFIT(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// The point s (bin units, bin i covering i - 1 .. i) about which the profile
// over bins first .. last is most nearly symmetric, masked bins left out.
void TVO_LSQ1DSYMMETRY(int32_t dimension, int32_t first, int32_t last, const float* profile, const uint8_t* mask,
                       float& s, int32_t& status);
