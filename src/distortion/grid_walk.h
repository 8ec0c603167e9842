// The walk over a calibration grid: from three refined holes along the four
// arms of the central cross, then over the four quadrants between them,
// each hole predicted from holes already found and confirmed by
// cross-correlation; and the re-ordering of the table afterwards.
//
// While the walk runs the table is in its search layout (pixel
// coordinates): the starting hole at (1, 1), columns to the right 2, 3, ...,
// to the left M, M - 1, ...; rows above 2, 3, ..., below N, N - 1, ....
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/grid_search.h"
#include "distortion/grid_table.h"

namespace talvo {

// What every step of the walk shares.
struct grid_walk {
  const IMAGE_RECORD& image;
  const grid_templates& templates;
  int32_t distance;      // d, whole pixels
  float ratio;           // q, the detection ratio
  int32_t frequency;     // F, holes between progress lines
  float& reference;      // correlation of the last accepted hole
  GRID_PEAK_TABLE& table;
};

}  // namespace talvo

// The whole walk. The table's X positions must all be missing on entry.
// result_code 0: the cross and the quadrants were searched; 1: the lattice
// is larger than the table; 2: a hole of the central cross is missing.
// left and below are the arms' extents to the left and downwards.
void TVO_FIND2DGRID(const talvo::IMAGE_RECORD& image, const talvo::grid_templates& templates, int32_t distance,
                    float ratio, float start_x, float start_y, float right_x, float right_y, float upper_x,
                    float upper_y, int32_t frequency, float& reference, int32_t& result_code, int32_t& left,
                    int32_t& below, talvo::GRID_PEAK_TABLE& table, int32_t& status);

// One arm: direction 0 right, 1 up, 2 left, 3 down. extent: right and up,
// the last accepted column or row minus 2; left and down, the number of
// columns or rows from the last accepted one to the table's end; 0 when
// nothing was accepted.
void TVO_FINDLINE(talvo::grid_walk& walk, int32_t direction, int32_t& extent, int32_t& status);

// The quadrants: horizontal extent k (right) or L (left), vertical extent T
// (up) or B (down).
void TVO_FINDURQUAD(talvo::grid_walk& walk, int32_t k, int32_t t, int32_t& status);
void TVO_FINDULQUAD(talvo::grid_walk& walk, int32_t l, int32_t t, int32_t& status);
void TVO_FINDLRQUAD(talvo::grid_walk& walk, int32_t k, int32_t b, int32_t& status);
void TVO_FINDLLQUAD(talvo::grid_walk& walk, int32_t l, int32_t b, int32_t& status);

// Puts the table into its ordered layout: column 1 the leftmost lattice
// column, row 1 the lowest, positions in data coordinates. The distortion
// arrays serve as scratch.
void TVO_FINDROTATE(const talvo::IMAGE_RECORD& image, int32_t left, int32_t below, talvo::GRID_PEAK_TABLE& table,
                    int32_t& status);
