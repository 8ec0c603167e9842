// Variances of the current data estimated from the data themselves: counts
// that follow Poisson statistics times a gain, above a fog level and below
// saturation.
#pragma once

#include <cstdint>
#include <optional>

#include "dialogue/records.h"

namespace talvo {

// The gain (scaling constant) from the scatter of each interior element v
// with fog < v < saturation about the mean of its eight neighbours; none
// when no interior element qualifies.
std::optional<float> variance_scaling_constant(const IMAGE_RECORD& image, float saturation, float fog);

// Writes the variances of the region from the gain: a local 3 x 3 mean for
// interior elements, the element itself on the edges, gain x fog below the
// fog and 1.0e20 above saturation.
void fill_variances(float gain, float saturation, float fog, IMAGE_RECORD& image);

}  // namespace talvo

// Asks the saturation and fog levels on the console, writes the scaling
// constant and fills the variances over the region of interest.
void TVO_VARIANCES(talvo::IMAGE_RECORD& current, int32_t& status);
