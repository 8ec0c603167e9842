// Summary figures of the values of a region of a two-dimensional array.
// Sums are accumulated in double precision; results are single precision.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Maximum, minimum, mean, total, root mean square, standard deviation
// (n - 1 in the denominator) and skewness of every element of the region.
// The four further outputs are set to 0.0. A one-element region has
// standard deviation and skewness 0.0.
void MA_STATISTICS(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                   float& maximum, float& minimum, float& mean, float& total, float& rms, float& sigma,
                   float& skewness, float& extra1, float& extra2, float& extra3, float& extra4, int32_t& status);

// The same figures over the unmasked elements (mask byte's lowest bit
// clear), with their number. With no unmasked element only the count,
// maximum (-1.7e38) and minimum (+1.7e38) are written; with one, the
// standard deviation is -1.0.
void MA_MSTATISTICS(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                    const uint8_t* mask, int32_t& count, float& maximum, float& minimum, float& mean, float& total,
                    float& rms, float& sigma, float& skewness, int32_t& status);

// Number of elements of the region at or above the level.
void MA_SATURATED(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array, float level,
                  int32_t& count, int32_t& status);
