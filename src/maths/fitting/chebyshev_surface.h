// Two-dimensional Chebyshev surfaces: fitted to points that come in rows,
// and evaluated over a region of an image.
//
// z(x, y) = sum'_i sum'_j C(j+1, i+1) Ti(s) Tj(t), s and t being x and y
// mapped from [x_min, x_max] and [y_min, y_max] onto [-1, 1]; the primes
// halve every term with i = 0 and, independently, every term with j = 0.
// C has leading dimension ymax_coefficients: column i+1 is the y series that
// multiplies Ti(s).
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Fits each row of points in x (degree x_order, common range of all X
// coordinates), then each row coefficient across the rows in y (degree
// y_order, range from the first to the last row). Row r has points[r]
// points, stored after those of the rows before it. Statuses: 20001, 20002,
// 20017, 20018, 20005 (with console lines), 21002, or that of a failed
// one-dimensional fit.
void MA_2DCHEBYSHEV(bool weighted, int32_t method, int32_t max_rows, int32_t num_rows, const int32_t* points,
                    const float* row_y, int32_t max_coordinates, const float* x, const float* z, const float* w,
                    int32_t xmax_coefficients, int32_t ymax_coefficients, int32_t x_order, int32_t y_order,
                    int32_t& result, float& x_min, float& y_min, float& x_max, float& y_max, float* coefficients,
                    int32_t& status);

// Writes (or adds) the surface at (x_coordinates(i), y_coordinates(j)) into
// every element (i, j) of the region of data. work_array has work_dim1 rows
// (at least the region's rows) and x_order + 1 columns; work_vector holds
// work_size values (more than x_order). Statuses: 20001, 20002, 20005,
// 20006, 20013, 20014, or 20000 + the region check's class.
void MA_CAL_2DCHEBYSHEV(bool add, float x_min, float y_min, float x_max, float y_max, int32_t xmax_coefficients,
                        int32_t ymax_coefficients, const float* coefficients, int32_t x_order, int32_t y_order,
                        const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& roi, int32_t work_size,
                        int32_t work_dim1, const float* x_coordinates, const float* y_coordinates, float* data,
                        float* work_array, float* work_vector, int32_t& status);
