// A smooth surface through scattered points, written into a region of an
// array.
#pragma once

#include <cstdint>
#include <string_view>

#include "dialogue/records.h"

// Fits a bicubic smoothing spline to the num_coordinates points (x_points,
// y_points, z_points) with the RMS closeness rms_closeness and writes its
// values at (x_axis(i), y_axis(j)) into every element (i, j) of the region
// of data. method must be 0. Unweighted fits set weights(1..m) to 1.0.
// A fit that fails sets fit_failed to 1, writes a warning and leaves data
// and the status alone. Statuses: 20001 max_coordinates below 1, 20017 a
// method other than 0, 20000 + the region check's class, 20005 more points
// than max_coordinates, 21002 no memory for the work arrays.
void MA_SINTERPOLATE(int32_t method, bool weighted, float rms_closeness, int32_t max_coordinates,
                     int32_t num_coordinates, float* x_points, float* y_points, const float* z_points,
                     const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& roi, const float* x_axis,
                     const float* y_axis, float* weights, int32_t& fit_failed, float& fp, float* data, int32_t& status);

// The same, and a fit that reaches its iteration limit also says that it
// stopped, how far its last iteration got and, in stop_advice, how to go
// on.
void MA_SINTERPOLATE(int32_t method, bool weighted, float rms_closeness, int32_t max_coordinates,
                     int32_t num_coordinates, float* x_points, float* y_points, const float* z_points,
                     const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& roi, const float* x_axis,
                     const float* y_axis, float* weights, int32_t& fit_failed, float& fp, float* data,
                     std::string_view stop_advice, int32_t& status);
