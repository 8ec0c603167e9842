// Drawing of one feature of the two-dimensional fit model, and the fit of
// the starting Chebyshev background surface.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/twod/model.h"

// Adds feature `feature` of the parameter list into the model array
// (xmaxmod x ymaxmod, data coordinates) inside the region. The feature's
// parameters are found by their codes and kept in the store; its type is
// read from its parameter 1, and a feature without one draws nothing. The
// block's surface words (orders and domain) are read only by a surface.
// Statuses: 110009 and 110010 (surface orders of 40 or more), 110005 (a
// row-line order beyond 100), 111002 (work memory), and those of the
// profile and series routines.
void TVO_FEATURE(const talvo::EXPERIMENT_RECORD& experiment, int32_t feature, int32_t capacity,
                 const float* values, const int32_t* codes, int32_t num_parameters, int32_t xmaxmod,
                 int32_t ymaxmod, const talvo::REGION_RECORD& region, const talvo::TVO_2DFIT_MODEL_BLOCK& block,
                 const float* x_axis, const float* y_axis, talvo::TVO_2DFIT_FEATURE_STORE& store, float* model,
                 int32_t& status);

// Fits a Chebyshev surface of orders x_order and y_order to the unmasked
// data of the image's region, row by row in X and then across the rows in
// Y. The coefficient table has x_table x y_table elements, element (j, i)
// at j + y_table i. `failure` is 0 on success. Statuses: the image check's
// class plus 110000, 111002, and those of the surface fit (20005 when no
// pixel is left).
void TVO_FITCHEBYSHEV(const talvo::IMAGE_RECORD& image, int32_t x_table, int32_t y_table, int32_t x_order,
                      int32_t y_order, int32_t& failure, float& x_min, float& y_min, float& x_max, float& y_max,
                      float* coefficients, int32_t& status);
