// Contour plots: the region of interest of an image drawn as lines of equal
// intensity in a frame with axes, in place of colour cells.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// The whole plot, laid out as the image display: ten levels at the centres
// of ten equal bins of the region's intensity range, widened for a flat
// region as the image display widens it (so a flat region has no line),
// and measured from the range's lower end, so that on a narrow range they
// fall between its few single-precision values. A bad record gives the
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
