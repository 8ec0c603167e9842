// Bicubic B-spline surfaces: the values of the non-zero B-splines at a
// point, and the value of a surface at one point or over a region of an
// array.
//
// A surface of nx x knots tx and ny y knots ty (degree 3 in both
// directions) has (nx - 4) * (ny - 4) coefficients, y index fastest: the
// coefficient of x B-spline i and y B-spline j (counted from 1) is
// c((i - 1) * (ny - 4) + j). Its domain is [tx(4), tx(nx-3)] x
// [ty(4), ty(ny-3)]; arguments outside it are clamped onto its edge.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Values h[0..k] of the k + 1 B-splines of degree k (0 to 5) on the knots t
// (t[0] is the first knot) that do not vanish at x, where l is the 1-based
// interval index with t(l) <= x < t(l+1). n is the number of knots (not
// used). No checks and no status; a degree outside 0 to 5 leaves h as it is.
void SURFIT_BSPLINE(const float* t, int32_t n, int32_t k, float x, int32_t l, float* h);

// Value of a surface at (x, y). Statuses: 20001 xmax_knots or
// max_coefficients below 1, 20002 ymax_knots below 1, 20005 a knot count
// below 8 or above its capacity, or too few coefficients.
void MA_CAL_NBCUBSPLINE(int32_t xmax_knots, int32_t xnum_knots, const float* x_knots, int32_t ymax_knots,
                        int32_t ynum_knots, const float* y_knots, int32_t max_coefficients, const float* coefficients,
                        float x, float y, float& value, int32_t& status);

// Values of a surface at every element (i, j) of the region of `data`
// (xmax_data x ymax_data, column-major), at x_coordinates(i) and
// y_coordinates(j) (indexed by the absolute column and row). The B-spline
// values of each column and row are computed once, into x_work / y_work
// (four per column / row) and x_intervals / y_intervals (one per column /
// row); those arrays hold at least 4 * x_end, 4 * y_end, x_end and y_end
// elements. mode 0 checks that the coordinates ascend (21012 otherwise),
// mode 1 trusts the caller. Other statuses as listed in the source; nothing
// is written before every check has passed.
void MA_CAL_2DNCUBSPLINE(int32_t mode, int32_t xmax_knots, int32_t xnum_knots, const float* x_knots, int32_t ymax_knots,
                         int32_t ynum_knots, const float* y_knots, int32_t max_coefficients, const float* coefficients,
                         int32_t xmax_data, const float* x_coordinates, int32_t ymax_data, const float* y_coordinates,
                         const talvo::REGION_RECORD& roi, int32_t xmax_work, int32_t ymax_work, float* data,
                         float* x_work, float* y_work, int32_t* x_intervals, int32_t* y_intervals, int32_t& status);
