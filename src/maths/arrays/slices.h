// Profiles of an image along a straight line and along a circular arc,
// sampled at unit steps of path length without interpolation.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Samples the line from (x_start, y_start) to (x_end, y_end), both inside
// [0, dim]: sample k (from 0) lies k + 0.5 along the line, reads the element
// under it into values[k] (and the square root of its variance into
// errors[k] when variances_exist) and gets the abscissa k + 0.5. At most
// max_points samples; truncated is 1 when the line had more. ignored is not
// read.
void MA_SLICE(const talvo::DIM_RECORD& dim, const float* data, const float* variances, float x_start,
              float y_start, float x_end, float y_end, float ignored, bool variances_exist, int32_t max_points,
              int32_t& truncated, int32_t& num_points, float* abscissae, float* values, float* errors,
              int32_t& status);

// Samples the arc about (x_centre, y_centre) from the start point round to
// the end point, the way that passes the middle point, from the start point
// on at unit chord spacing; both ends are sampled. An end point at the
// start's angle means a full circle. Sample points off the image read the
// nearest edge element. Start or end on the centre give 29999.
void MA_ARCSLICE(const talvo::DIM_RECORD& dim, const float* data, const float* variances, float x_start,
                 float y_start, float x_middle, float y_middle, float x_end, float y_end, float x_centre,
                 float y_centre, float ignored, bool variances_exist, int32_t max_points, int32_t& truncated,
                 int32_t& num_points, float* abscissae, float* values, float* errors, int32_t& status);
