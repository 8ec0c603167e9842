// Rotation by any angle about a centre followed by a translation: the
// dispatcher that picks translation, quarter turns or the general rotation;
// the general rotation by triangle re-binning; and the same movement of a
// mask by sampling. Angles in radians, anticlockwise.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_2DTRANSFORM(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                    float x_centre, float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size,
                    float y_pixel_size, const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region,
                    float* out_array, int32_t& status);
void MA_2DROTATE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                 float x_centre, float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size,
                 float y_pixel_size, const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region,
                 float* out_array, int32_t& status);
void MA_L1TRANSFORM(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const uint8_t* mask,
                    float x_centre, float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size,
                    float y_pixel_size, const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region,
                    uint8_t* out_mask, int32_t& status);

namespace talvo {
// MA_2DTRANSFORM, returning false when no element of the output region can
// be bad, so that the caller need not look for bad pixels there.
bool transform_region(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, float x_centre,
                      float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size,
                      float y_pixel_size, const DIM_RECORD& out_dim, const REGION_RECORD& out_region,
                      float* out_array, int32_t& status);
}  // namespace talvo
