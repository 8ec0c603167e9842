// Element-wise arithmetic over a region: setting, adding, multiplying,
// dividing, logarithms, powers, clipping, and the propagation of variances
// through a product and a weighted average. Two arrays of one call pair by
// element (x, y), each addressed with its own dimensions; the second array
// receives the result.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

void MA_RVALUE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float value, float* array,
               int32_t& status);
void MA_L1VALUE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, uint8_t value, uint8_t* mask,
                int32_t& status);
void MA_RCADD(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float constant, float* array,
              int32_t& status);
void MA_RCMULT(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float constant, float* array,
               int32_t& status);
void MA_RADD(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* array1,
             const talvo::DIM_RECORD& dim2, float* array2, int32_t& status);
void MA_RSUBTRACT(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* array1,
                  const talvo::DIM_RECORD& dim2, float* array2, int32_t& status);
void MA_RMULTIPLY(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* array1,
                  const talvo::DIM_RECORD& dim2, float* array2, int32_t& status);
// A zero divisor gives -1.7014117e38 and, after the whole region, 21003.
void MA_RDIVIDE(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* divisor,
                const talvo::DIM_RECORD& dim2, float* array2, int32_t& status);
// As MA_RDIVIDE where the mask (declared with dim1) is clear.
void MA_MRDIVIDE(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* divisor,
                 const uint8_t* mask, const talvo::DIM_RECORD& dim2, float* array2, int32_t& status);
// Base-10 logarithm; values not above 1.0e-37 give -38.0 and 21004.
void MA_LOGARITHM(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float* array, int32_t& status);
// problem: 1 a square root of a negative value was met (set to 0.0), 2 a
// reciprocal of zero (set to 1.7e38), else 0.
void MA_POWER(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, float power, float* array,
              int32_t& problem, int32_t& status);
void MA_THRESHOLD(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, bool use_lower, bool use_upper,
                  float lower, float upper, float* array, int32_t& status);
void MA_MTHRESHOLD(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, bool use_lower,
                   bool use_upper, float lower, float upper, const uint8_t* mask, float* array, int32_t& status);
// variance2 = data2^2 * variance1 + data1^2 * variance2; the data are unchanged.
void MA_RVARMULT(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* data1,
                 const float* variance1, const talvo::DIM_RECORD& dim2, const float* data2, float* variance2,
                 int32_t& status);
// As MA_RVARMULT where the mask (declared with dim2) is clear.
void MA_MRVARMULT(const talvo::DIM_RECORD& dim1, const talvo::DIM_RECORD& dim2, const talvo::REGION_RECORD& region,
                  const float* data1, const float* variance1, const uint8_t* mask, const float* data2,
                  float* variance2, int32_t& status);
// Inverse-variance weighted mean into data2, its variance into variance2.
void MA_WAVERAGE(const talvo::DIM_RECORD& dim1, const talvo::REGION_RECORD& region, const float* data1,
                 const float* variance1, const talvo::DIM_RECORD& dim2, float* data2, float* variance2,
                 int32_t& status);
