// The interactive one-dimensional polynomial fit shared by the
// linearisation and the flat-field correction: Chebyshev series of every
// order up to a limit are fitted, their residuals listed, an order chosen,
// and the data shown with the fit until the user accepts one.
#pragma once

#include <cstdint>
#include <vector>

// Fits the n points (x increasing) with every order up to the smaller of
// max_order and n - 2 (or order_limit when it is above 0 and smaller),
// lists the residuals up to order 30, asks the order (the one with the
// smallest residual offered) and shows the fit until it is accepted.
// Returns the interval, the order and its order + 1 coefficients. Statuses
// 1 (max_points or max_order below 1), 5 (n above max_points), 17 (n not
// above 1), 111002 (no work storage).
void TVO_POLYNOMIAL(int32_t order_limit, int32_t max_points, int32_t n, const float* x, const float* y,
                    int32_t max_order, float& x_min, float& x_max, int32_t& order, std::vector<float>& coefficients,
                    int32_t& status);

// Shows the points with the fit of the order, asks whether to accept it and
// otherwise asks another order. matrix holds the series of orders 0 to
// num_orders - 1, column d (leading dimension max_order + 1) that of order
// d; coefficients receives the column of the order accepted.
void TVO_POLYFIT(int32_t n, const float* x, const float* y, int32_t max_order, int32_t num_orders,
                 const std::vector<float>& matrix, int32_t& order, std::vector<float>& coefficients, int32_t& status);
