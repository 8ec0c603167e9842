// Copying a region to the same place of another array, moving it to another
// place, mirroring it in place and transposing it into another array. R names
// the real member of a pair, L1 the mask member, MR a move under a mask.
// Arrays that overlap give the result of separate arrays.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_RCOPY(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
              const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, float* o_array, int32_t& status);
void MA_L1COPY(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const uint8_t* mask,
               const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, uint8_t* o_mask, int32_t& status);
// o_region: its start is where the region's first element goes; its end is
// returned.
void MA_RMOVE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
              const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, float* o_array, int32_t& status);
void MA_L1MOVE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const uint8_t* mask,
               const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, uint8_t* o_mask, int32_t& status);
void MA_MRMOVE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
               const uint8_t* mask, const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, float* o_array,
               int32_t& status);
// left_to_right true mirrors the columns, false the rows.
void MA_RFLIP(bool left_to_right, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float* array,
              int32_t& status);
void MA_L1FLIP(bool left_to_right, const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region,
               uint8_t* mask, int32_t& status);
void MA_RTRANSPOSE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                   const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, float* o_array,
                   int32_t& status);
void MA_L1TRANSPOSE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const uint8_t* mask,
                    const talvo::DIM_RECORD& o_dim, talvo::REGION_RECORD& o_region, uint8_t* o_mask,
                    int32_t& status);
