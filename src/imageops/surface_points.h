// A smooth surface through points clicked on the displayed current data,
// evaluated over the region of interest into the memory.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/records.h"

namespace talvo {

// The value of a clicked point: the mean of the current data over the 3 x 3
// block centred on the element under the point, cut at element 1 and at the
// end of the region of interest. Masked elements count.
float clicked_point_value(const IMAGE_RECORD& current, float x, float y);

// Fits the surface through the points with their values and writes it into
// the memory. False when the fit was refused (its warning written, memory
// unchanged); otherwise the achieved RMS closeness.
bool fit_clicked_surface(const IMAGE_RECORD& current, std::vector<float> x, std::vector<float> y,
                         const std::vector<float>& z, float closeness, IMAGE_RECORD& memory, float& achieved,
                         int32_t& status);

}  // namespace talvo

void TVO_SURFACE(talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory, int32_t& status);
