// Rotation of an image region by whole quarter turns about a centre,
// followed by a translation, into another array. With square pixels values
// go whole to one element or are shared by overlap over at most four; with
// non-square pixels a turned pixel is a rectangle of the other aspect,
// shared over the columns and rows it overlaps.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_2DROTATE90(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                   float x_centre, float y_centre, float angle, float x_shift, float y_shift, float x_pixel_size,
                   float y_pixel_size, const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region,
                   float* out_array, int32_t& status);
// The non-square computation with the turn count (1, 2 or 3) in place of
// the angle.
void MA_SUB2DROT90(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                   float x_centre, float y_centre, int32_t turns, float x_shift, float y_shift, float x_pixel_size,
                   float y_pixel_size, const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region,
                   float* out_array, int32_t& status);
