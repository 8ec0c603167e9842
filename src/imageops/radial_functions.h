// Two in-place operations on the current data: a circularly symmetric
// function swept from a radial profile, and a linear scaling of 1-D data
// along X.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Adds the profile (the first row of a table of profile_length values, bins
// of bin_size metres) swept about a typed centre to the region of interest.
void TVO_SYMFUN(float bin_size, const talvo::DIM_RECORD& profile_dim, int32_t profile_length, const float* profile,
                const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& current, int32_t& status);

// Multiplies the first row of the region by a factor linear in the X axis
// value: 1.0 at the reference coordinate, the typed value at the scaling
// point. Equal coordinates are refused with a message.
void TVO_1DINTERPOLATE(talvo::IMAGE_RECORD& current, int32_t& status);
