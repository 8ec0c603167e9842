// Reflection of a point, an image region and a mask region about a line
// given by two points.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// (rx, ry) = mirror image of (px, py); equal line points give 20021.
void MA_REFLECT(float x1, float y1, float x2, float y2, float px, float py, float& rx, float& ry, int32_t& status);
// Sub-pixel counts 0 select re-binning by area; positive counts place the
// value in x_subpixels x y_subpixels equal shares.
void MA_RREFLECT(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& in_region, const float* in_array,
                 float x1, float y1, float x2, float y2, int32_t x_subpixels, int32_t y_subpixels,
                 const talvo::DIM_RECORD& out_dim, const talvo::REGION_RECORD& out_region, float* out_array,
                 int32_t& status);
void MA_L1REFLECT(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& in_region, const uint8_t* in_mask,
                  float x1, float y1, float x2, float y2, const talvo::DIM_RECORD& out_dim,
                  const talvo::REGION_RECORD& out_region, uint8_t* out_mask, int32_t& status);
