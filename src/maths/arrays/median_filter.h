// Median filter: each element of a region becomes the median of the data in
// a window around it, the window cut to the region.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Filters the input record's region into the output record's data array at
// the same elements; the rest of the output is unchanged. The window of
// wx x wy elements covers x - (wx - 1) / 2 ... x + wx / 2 and likewise in y.
// Work space from the caller: a column buffer of max_column >= wy reals, a
// sorted list of max_sort >= wx * wy reals and a tag list of as many
// integers. The median is taken over the window's finite values (NaN and
// infinities are left out, so a lone bad value is filtered away); the median
// of an even count is the mean of the two middle values, and a window without
// a finite value gives NaN.
void MA_MEDFILTER(const talvo::IMAGE_RECORD& input, int32_t wx, int32_t wy, int32_t max_sort, int32_t max_column,
                  talvo::IMAGE_RECORD& output, float* column_buffer, float* sorted, int32_t* tags,
                  int32_t& status);
