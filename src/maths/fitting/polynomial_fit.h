// Weighted least-squares polynomial fits held as Chebyshev series, and
// their evaluation.
//
// A series a0..ak on the range [x_min, x_max] has the value
// a0/2 + a1 T1(t) + ... + ak Tk(t), t = (2x - x_min - x_max) / (x_max - x_min).
#pragma once

#include <cstdint>

// Fits of every degree 0..k to the N points (x non-decreasing) in one pass.
// Column i+1 of coefficients (d1 x d2, column-major) receives the degree-i
// series (zeros below it), residuals(i+1) its RMS residual
// sqrt(sum R^2 / (N - 1 - i)) (0 when i + 1 >= N), R = w (y - f) when
// weighted, y - f otherwise. With automatic_range, x_min and x_max are set
// to x(1) and x(N). point_work1..3 hold point_work_size values,
// coefficient_work1..2 coefficient_work_size values. result is set to 0.
// Statuses: 20001, 20002, 20005, 20017, 20037, 21014 (no more distinct
// abscissae of positive weight than k), 20021 (negative weight or
// descending abscissae), 20013 (given range empty).
void MA_POLYNOMIAL(bool weighted, bool automatic_range, int32_t method, int32_t max_points, int32_t num_points,
                   const float* x, const float* y, const float* w, int32_t dim1, int32_t dim2, int32_t max_degree,
                   int32_t point_work_size, int32_t coefficient_work_size, float& x_min, float& x_max, int32_t& result,
                   float* coefficients, float* residuals, float* point_work1, float* point_work2, float* point_work3,
                   float* coefficient_work1, float* coefficient_work2, int32_t& status);

// The degree-k fit only: its coefficients a0..ak into `coefficients` (room
// for max_coefficients) and its RMS residual. Statuses: 20001, 20005,
// 20017, 21002 and those of MA_POLYNOMIAL.
void MA_1DCHEBYSHEV(bool weighted, bool automatic_range, int32_t method, int32_t max_points, int32_t num_points,
                    const float* x, const float* y, const float* w, int32_t max_coefficients, int32_t degree,
                    float& x_min, float& x_max, int32_t& result, float* coefficients, float& residual, int32_t& status);

// Values of the series of the given degree at num_coordinates abscissae,
// stored into `values` or added to them; t is clipped to [-1, 1].
// Statuses: 20001, 20005 (count, with a console line; or a degree not below
// max_coefficients), 20021 (x_max not above x_min), 20017 (degree below 0).
void MA_CAL_POLYNOMIAL(bool add, float x_min, float x_max, int32_t max_coefficients, int32_t degree,
                       const float* coefficients, int32_t max_coordinates, int32_t num_coordinates,
                       const float* abscissae, float* values, int32_t& status);
