// Correction of the current data for a non-linear intensity response, from
// a table of raw intensities and their values on the linear scale.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/records.h"

// The command: reads the table, fits the ratio linear / raw against log10
// of the raw intensity and rescales the region of interest in place.
void TVO_CLINEARISE(talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// Applies a fitted ratio (series of the order on log10 r_min to log10
// r_max) to the region: inside the table's range each value is multiplied
// by the ratio at its own intensity; outside it keeps its distance from the
// nearer end of the table and is shifted by the correction there.
void linearise_region(float r_min, float r_max, int32_t order, const std::vector<float>& coefficients,
                      IMAGE_RECORD& data, int32_t& status);

}  // namespace talvo
