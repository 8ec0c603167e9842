// Location of a spot by matching a template (an array of weights of the
// spot's expected shape): the centre is where the sum of data x template
// over the template's box is largest. Data outside the data region never
// contribute. The template element (bx div 2 + 1, by div 2 + 1) sits over
// the position being tried.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Scans every pixel of the search region (rows from the lowest y, x
// increasing within a row) and returns the first pixel of the best match.
// An empty search region leaves best_x and best_y unchanged.
void MA_CENTRE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data, int32_t tx,
               int32_t ty, int32_t bx, int32_t by, const float* templ, const talvo::REGION_RECORD& search,
               int32_t& best_x, int32_t& best_y, int32_t& status);

// Refines a position on a grid of sx x sy sub-positions per pixel (the
// template is laid out one column and row per sub-position) by climbing,
// one sub-position at a time over the 3 x 3 neighbourhood, to a local
// maximum of the match. Stops as not converged when the position moves more
// than max_x_shift or max_y_shift from the start; the moved position is
// then returned.
void MA_BESTCENTRE(const talvo::DIM_RECORD& dim, const talvo::REGION_RECORD& region, const float* data, int32_t tx,
                   int32_t ty, int32_t bx, int32_t by, int32_t sx, int32_t sy, const float* templ,
                   int32_t max_x_shift, int32_t max_y_shift, int32_t& x_position, int32_t& y_position,
                   bool& converged, float& best_sum, int32_t& status);
