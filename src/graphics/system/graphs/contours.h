// Contour plots: the region of interest of an image drawn as lines of equal
// intensity in a frame with axes, in place of colour cells.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// The whole plot, laid out as the image display: ten levels at the centres
// of ten equal bins of the intensity range of the region's finite values
// (infinities and values that are not numbers left out), widened for a
// flat region as the image display widens it (so a flat region has no
// line), and measured from the range's lower end, so that on a narrow range
// they fall between its few single-precision values. A bad record gives the
// check's number plus 140000. A region of one row or one column has no
// cells, so only its frame and texts are drawn.
void GS_2DCONTOUR(const talvo::IMAGE_RECORD& image, int32_t& status);

// Contour lines of the region of interest at levels[0..n_levels-1], in data
// coordinates of the current transform, in solid black lines of width 1.
// Each cell between four neighbouring pixel centres is split at its centre
// into four triangles, and each triangle crossed by a level gets one
// straight segment. A bad record gives its check's number plus 140000,
// max_levels below 1 gives 140001, n_levels outside 0..max_levels 140005;
// nothing is drawn then.
void GS_2DCONTLINES(const talvo::IMAGE_RECORD& image, int32_t max_levels, const float* levels, int32_t n_levels,
                    int32_t& status);

namespace talvo {

// How the contour lines meet the cells: every cell tested in turn, or the
// cells of a row in blocks of sixteen, a block that a level does not reach
// passed over whole. Both draw the same lines in the same order; the plots
// take the blocks, and tests hold them to the plain walk.
enum class GsCellWalk { every_cell, blocks };

// GS_2DCONTOUR's plot, its cells met by the walk given.
void gs_contour_plot(const IMAGE_RECORD& image, GsCellWalk walk, int32_t& status);

// The lines of GS_2DCONTLINES at levels given as heights above the origin
// (a corner's height is its value less the origin), met by the walk given,
// without the checks of the record and counts. A cell whose corners' values
// or crossings single precision cannot hold (values near the largest,
// infinities) is worked in double precision, decided from its own corners,
// axis values and level, so that a cell draws alike whatever lies beside
// it. A corner of infinite value puts the crossings on its sides at their
// other ends, where a crossing tends as a corner's value grows; a side
// between two opposite infinities is crossed at its middle. A corner that
// is not a number counts as on every level.
void gs_contour_lines(const IMAGE_RECORD& image, float origin, const float* levels, int32_t n_levels,
                      GsCellWalk walk, int32_t& status);

}  // namespace talvo
