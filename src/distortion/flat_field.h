// Turning a flood-field image into a flat-field image: the emission of the
// flood source against angle, fitted with a polynomial, gives with the
// sample-to-detector distance, the pixel size and the on-axis absorption of
// the detection layer a radial correction profile, which multiplies the
// current data in place.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The command "FLAT-FIELD CORRECTION".
void TVO_FLATFIELD(talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

// profile(i), i = 0 to max_radius: the correction factor at a radius of i
// pixels. False (with a warning, the profile unusable) when the fitted
// emission is not positive at 0 degrees or at an angle used.
bool TVO_CALPROFILE(float x_min, float x_max, int32_t order, const std::vector<float>& coefficients, float distance,
                    float pixel_size, float absorption, int32_t max_radius, std::vector<float>& profile,
                    int32_t& status);

// Multiplies every pixel of the region of interest by the profile value at
// its distance from the centre (pixel coordinates), in X pixels rounded to
// the nearest whole number and held to 1 to max_radius.
void TVO_CALFLATFIELD(int32_t max_radius, const std::vector<float>& profile, float centre_x, float centre_y,
                      const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// The largest distance from the centre to a corner of the region (at the
// integer bounds), truncated, plus 1.
int32_t flat_field_max_radius(const REGION_RECORD& roi, float centre_x, float centre_y);

}  // namespace talvo
