// Re-binning by whole bins (sum or average, with or without a mask, and of a
// mask) and re-scaling by real factors. The caller gives the output region's
// start; the routines set its end, clear it, then fill it, and leave the rest
// of the output array unchanged.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_RREBIN(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& in_region, const float* in_array,
               int32_t x_bin, int32_t y_bin, bool average, const talvo::DIM_RECORD& out_dim,
               talvo::REGION_RECORD& out_region, float* out_array, int32_t& status);
// Masked elements are left out and a partly masked bin is scaled to a whole
// bin; a bin with every element masked gives 0.0.
void MA_MRREBIN(bool use_mask, const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& in_region,
                const float* in_array, const uint8_t* in_mask, int32_t x_bin, int32_t y_bin, bool average,
                const talvo::DIM_RECORD& out_dim, talvo::REGION_RECORD& out_region, float* out_array,
                int32_t& status);
namespace talvo {
// MA_MRREBIN, returning false when no element of the output region can be
// bad, so that the caller need not look for bad pixels there.
bool rebin_region(bool use_mask, const DIM_RECORD& in_dim, const REGION_RECORD& in_region, const float* in_array,
                  const uint8_t* in_mask, int32_t x_bin, int32_t y_bin, bool average, const DIM_RECORD& out_dim,
                  REGION_RECORD& out_region, float* out_array, int32_t& status);
}  // namespace talvo
// Each output flag is the flag of the last element of its bin.
void MA_L1REBIN(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& in_region, const uint8_t* in_mask,
                int32_t x_bin, int32_t y_bin, const talvo::DIM_RECORD& out_dim, talvo::REGION_RECORD& out_region,
                uint8_t* out_mask, int32_t& status);
namespace talvo {
// Where the re-sampling puts input pixel coordinate u (pixel i spans i - 1
// to i): (u - ref) * scale + ref.
inline double scaled_position(double u, float ref, float scale) { return (u - ref) * scale + ref; }
}  // namespace talvo

// Area-weighted re-sampling: input coordinate c goes to (c - ref) * scale + ref.
// The output region keeps its start and ends with the element that holds the
// far edge of the region's image; shares outside it are dropped.
void MA_RSCALE(const talvo::DIM_RECORD& in_dim, const talvo::REGION_RECORD& in_region, const float* in_array,
               float x_scale, float y_scale, float x_reference, float y_reference, const talvo::DIM_RECORD& out_dim,
               talvo::REGION_RECORD& out_region, float* out_array, int32_t& status);
