// Correction of an image for the spatial distortion directly from the
// distortion spline: every input pixel is moved to its ideal place and its
// intensity shared over the pixels of the output in proportion to overlap.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "distortion/distortion_types.h"

// block_rows (n) is the number of rows of pixel edges evaluated together:
// positive chooses the rectangle method, negative the triangle method. With
// graphical false the over-loaded value and n are asked for (n is then
// changed) and a closing note is written; with graphical true nothing is
// asked and an n of size below 2 counts as 2 of its sign. The output gets
// the re-binned data over its region of interest, which becomes the part of
// the input's dimensions that it can hold, and continued axis values. A
// bad input pixel (not finite, or the bad-value marker) makes every output
// pixel that takes a share of it bad: the marker, and masked. The output's
// mask is the input's carried through the re-binning: an output pixel that
// takes a share of a masked input pixel is masked, and no other (but the
// bad ones); it is in use when a pixel is masked or bad.
// Nothing else of the output is changed.
void TVO_CORR_SPATIAL(bool graphical, const talvo::DISTORTION_SPLINE& spline, int32_t& block_rows,
                      talvo::IMAGE_RECORD& input, talvo::IMAGE_RECORD& output, int32_t& status);

namespace talvo {

// Copies the axis values 1 to `last` and continues them with the last step
// (one data unit when there is only one value) up to `end`.
void continue_axis(const std::vector<float>& from, int32_t last, int32_t end, std::vector<float>& to);

}  // namespace talvo
