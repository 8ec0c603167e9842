// Rotation and translation of single points, rotation of an image by
// sub-pixel placement, and the rotation and translation that bring two
// points onto two new positions.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_TRANSFORM(float x_centre, float y_centre, float angle, float x_shift, float y_shift, float x_in, float y_in,
                  float& x_out, float& y_out, int32_t& status);
// Each input pixel is cut into x_subpixels x y_subpixels parts; each part's
// share goes wholly to the output element under its moved centre.
void MA_RROTATE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                float x_centre, float y_centre, float angle, float x_shift, float y_shift, int32_t x_subpixels,
                int32_t y_subpixels, const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region,
                float* out_array, int32_t& status);
// Centre (the mid-point of the input points), angle and translation; the
// mismatch is half the difference of the two points' distances.
void MA_CAL_2DTRANSFORMATION(float x1, float y1, float x2, float y2, float x1_new, float y1_new, float x2_new,
                             float y2_new, float& x_centre, float& y_centre, float& angle, float& x_shift,
                             float& y_shift, float& mismatch, int32_t& status);
