// The extremes of the finite values of a region, with the number of values
// that are not finite: the range that scales, limits and defaults come from
// when a region holds NaN or infinities.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

struct finite_extent {
  // A region without a finite value keeps these, the extremes MA_RMINMAX
  // gives a region without counted elements; else they are the finite
  // extremes, whatever their size.
  float minimum = 1.7e38f;
  float maximum = -1.7e38f;
  int64_t finite = 0;      // finite values taken into the extremes
  int64_t non_finite = 0;  // NaN and infinities left out
};

// Over the region of an array of dimensions dim; elements whose mask byte
// (when mask is given, declared with dim) has its lowest bit set are passed
// over and counted in neither number.
finite_extent finite_extremes(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array,
                              const uint8_t* mask = nullptr);

}  // namespace talvo
