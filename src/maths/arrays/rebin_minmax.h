// Range of the means of whole blocks of a region, for the display of an
// image reduced by whole factors. Only finite means count: a block with an
// element that is not finite is left out.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_REBINMINMAX(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                    int32_t x_bin, int32_t y_bin, float& minimum, float& maximum, int32_t& status);
void MA_REBINMIN(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                 int32_t x_bin, int32_t y_bin, float& minimum, int32_t& status);
void MA_REBINMAX(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                 int32_t x_bin, int32_t y_bin, float& maximum, int32_t& status);
