// Re-binning of a triangle onto the output grid by exact area of overlap:
// the kernel of rotation, reflection and distortion correction. Output
// element (i, j) covers x in [i - 1, i) and y in [j - 1, j).
#pragma once

#include <cstdint>
#include <vector>

#include "dialogue/records.h"

// Areas of the four parts into which the lines x = x_line and y = y_line cut
// the triangle of the given area; each line must have a vertex strictly
// below (left of) it and one on or above (right of) it, else the four areas
// are 0.
void MA_CAL_TRILINES(float x1, float y1, float x2, float y2, float x3, float y3, float x_line, float y_line,
                     float area, float& below_left, float& below_right, float& above_left, float& above_right,
                     int32_t& status);

// Adds intensity x overlap area to each element of the region that the
// triangle overlaps, when it spans at most three columns and three rows;
// otherwise counts it in wide_count (four or more columns) or tall_count.
// An intensity that is not a number goes only to elements of an overlap
// greater than 0, so that it marks exactly the elements it reaches.
void MA_TRIREBIN(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                 const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, int32_t& wide_count,
                 int32_t& tall_count, float* array, int32_t& status);

namespace talvo {

// MA_TRIREBIN without the entry test and the region check, for callers that
// have checked the region once for a whole image.
void trirebin_add(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                  const DIM_RECORD& dim, const REGION_RECORD& region, int32_t& wide_count, int32_t& tall_count,
                  float* array);

// A message of a cut that found all three vertices of a triangle on one
// side, held back to be written in the order of the triangles: which names
// the case of MA_TRIREBIN, or is null for a cut of the quadrant kernel.
struct HeldCutMessage {
  int64_t triangle;
  const char* which;
};

// trirebin_add for one of several threads that share the output by bands of
// rows: adds only inside band (the output region cut to some of its rows).
// Messages are held back in held, tagged with triangle, by the band that
// holds the triangle's first row only (the top band also for a triangle
// that starts above it), so that each is written once. A triangle that
// spans four or more columns or rows adds nothing and is not counted.
void trirebin_band(float x1, float y1, float x2, float y2, float x3, float y3, float intensity, float area,
                   const DIM_RECORD& dim, const REGION_RECORD& band, bool top_band, int64_t triangle,
                   std::vector<HeldCutMessage>& held, float* array);

// Writes the held messages in the order of their triangles and empties held.
void write_held_cut_messages(std::vector<HeldCutMessage>& held);

}  // namespace talvo
