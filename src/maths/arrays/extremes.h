// Extremes and mean of a region, and three small numeric routines: a linear
// intensity ramp over a scan, one decimal digit of an integer, and the power
// of ten of a number's leading digit.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// Folds n consecutive values into the running extremes lo and hi, passing
// over those whose mask byte (when mask is given) has its lowest bit set; a
// NaN never replaces a running value. Four values at a time on processors
// with SSE2.
void run_extremes(const float* v, const uint8_t* mask, int64_t n, float& lo, float& hi);

// Folds the values of the region (rows of the array of dimensions dim) into
// the running extremes lo and hi in the same way, the rows shared out
// between threads when the region is large.
void region_extremes(const DIM_RECORD& dim, const REGION_RECORD& region, const float* array, const uint8_t* mask,
                     float& lo, float& hi);

// Extremes searched from the infinities (lo from +Inf, hi from -Inf), so
// that any finite value up to the largest of single precision can be one,
// as a region's extremes are given: one still at its start (no element
// counted, or every one counted that infinity) becomes 1.7e38 or -1.7e38,
// the values a region without counted elements has always given.
void settle_extremes(float& lo, float& hi);

}  // namespace talvo

// The smallest and largest element, any finite value up to the largest of
// single precision. A region without counted elements gives 1.7e38 as its
// minimum and -1.7e38 as its maximum (and a minimum over elements that are
// all +Inf is 1.7e38, a maximum over elements all -Inf -1.7e38).
void MA_RMINMAX(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
                float& minimum, float& maximum, int32_t& status);
void MA_RMIN(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array, float& minimum,
             int32_t& status);
void MA_RMAX(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array, float& maximum,
             int32_t& status);
// Largest unmasked element (mask declared with dim).
void MA_MRMAX(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array,
              const uint8_t* mask, float& maximum, int32_t& status);
void MA_RMEAN(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* array, float& mean,
              int32_t& status);
// values(i) *= 1 + (abscissae(i) - reference) / (scaling_abscissa - reference)
// * (scaling_value - 1) for i = first .. last (counted from 1).
void MA_1DINTERCORR(int32_t n, int32_t first, int32_t last, float reference, float scaling_abscissa,
                    float scaling_value, const float* abscissae, float* values, int32_t& status);
// Digit 1 is the units; -1 on a bad digit number (20017) or a bad status.
int32_t MA_EXDIGIT(int32_t value, int32_t digit, int32_t& status);
// p with 1 <= |value| / p < 10; 1.0 for zero and for values that are not finite.
double MA_POWEROFTEN(double value);
