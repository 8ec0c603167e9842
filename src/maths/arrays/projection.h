// Projection of the pixels of an image inside a quadrilateral onto its first
// edge: a one-dimensional profile of bin means along that edge.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "dialogue/experiment_record.h"

// Corners 1 to 5 of the quadrilateral (corner 5 repeats corner 1) in pixel
// coordinates; edge 1, from corner 1 to corner 2, is the projection line.
// Each pixel of the image's region inside the quadrilateral is a disc of the
// area of a mean pixel at the foot of its perpendicular on the line, and
// shares its value over the bins of width bin_width (metres) that the disc
// covers. values receives the weighted bin means, weights the sum of the
// fractions of each bin, abscissae the bin centres in bins (k - 0.5). When
// the image has variances, variances receives the variance of each bin mean,
// the sum of f^2 var over the sum of f squared. At most max_bins bins;
// truncated is 1 (with a warning) when the line needs more. ignored is not
// read. Equal first corners, a bin width or pixel size not above 0 give
// 20021.
void MA_PROJECTION(const talvo::IMAGE_RECORD& image, const talvo::EXPERIMENT_RECORD& experiment,
                   const float x_corners[5], const float y_corners[5], float ignored, float bin_width,
                   int32_t max_bins, int32_t& truncated, int32_t& num_bins, float* abscissae, float* values,
                   float* variances, float* weights, int32_t& status);
