// Translation of an image region by real shifts into another array.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Whole shifts copy (elements of the output region without a source become
// 0.0); other shifts share each value over the four elements its moved
// pixel overlaps. The pixel sizes are not used. Only the output region is
// written.
void MA_2DTRANSLATE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                    float x_shift, float y_shift, float x_pixel_size, float y_pixel_size,
                    const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region, float* out_array,
                    int32_t& status);

namespace talvo {
// MA_2DTRANSLATE, returning false when no element of the output region can
// be bad, so that the caller need not look for bad pixels there.
bool translate_region(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_shift,
                      float y_shift, float x_pixel_size, float y_pixel_size, const DIM_RECORD& out_dim,
                      const REGION_RECORD& out_region, float* out_array, int32_t& status);
}  // namespace talvo
