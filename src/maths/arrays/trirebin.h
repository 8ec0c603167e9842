// Re-binning of a triangle onto the output grid by exact area of overlap:
// the kernel of rotation, reflection and distortion correction. Output
// element (i, j) covers x in [i - 1, i) and y in [j - 1, j).
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Areas of the four parts into which the lines x = x_line and y = y_line cut
// the triangle of the given area; each line must have a vertex strictly
// below (left of) it and one on or above (right of) it, else the four areas
// are 0 and the console says so.
void MA_CAL_TRILINES(float x1, float y1, float x2, float y2, float x3, float y3, float x_line, float y_line,
                     float area, float& below_left, float& below_right, float& above_left, float& above_right,
                     int32_t& status);

// Adds intensity x overlap area to each element of the region that the
// triangle overlaps, and to no other, when it spans at most three columns
// and three rows (a part that passes its last grid line by less than 0.005
// counts to the element before the line); otherwise counts it in
// wide_count (four or more columns) or tall_count.
// An intensity that is not a number goes only to elements of an overlap
// greater than 0, so that it marks exactly the elements it reaches; a part
// that falls short of its first grid line by less than 0.005 counts, like
// the one past the last line, to the element after the line, so that a
// sliver that a rounding error leaves marks nothing.
void MA_TRIREBIN(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                 const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, int32_t& wide_count,
                 int32_t& tall_count, float* array, int32_t& status);

namespace talvo {

// MA_TRIREBIN without the entry test and the region check, for callers that
// have checked the region once for a whole image.
void trirebin_add(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                  const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& wide_count, int32_t& tall_count,
                  float* array);

// trirebin_add for one of several threads that share the output by bands of
// rows: adds only inside band (the output region cut to some of its rows).
// A triangle that spans four or more columns or rows adds nothing and is
// not counted.
void trirebin_band(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                   const DIM_RECORD& dim, const REGION_RECORD& band, float* array);

}  // namespace talvo
