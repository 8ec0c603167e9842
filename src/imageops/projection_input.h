// The strip input that the projection commands share: a projection line
// and the extent of the region across it, clicked on the displayed data.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The five corners of a strip (PROJECTION_CORNERS) in fractional pixel
// coordinates: corners 1 and 2 on one long side along the projection line,
// 3 opposite 2, 4 opposite 1, 5 repeats 1. With symmetric the line runs
// symmetrically about (x_centre, y_centre) and one end is clicked. "NO" to
// the question on the drawn strip redraws the data and asks again; a bad
// status, user escape included, returns at once.
void TVO_INP_PROJECTION(bool symmetric, float x_centre, float y_centre, talvo::IMAGE_RECORD& data,
                        const talvo::EXPERIMENT_RECORD& experiment, float x[5], float y[5], int32_t& status);

namespace talvo {

// Data coordinates of the image to fractional pixel coordinates (pixel i
// covers i - 1 .. i) through its axis values, and back, in place.
void data_to_pixels(const IMAGE_RECORD& data, float& x, float& y, int32_t& status);
void pixels_to_data(const IMAGE_RECORD& data, float& x, float& y, int32_t& status);

}  // namespace talvo
