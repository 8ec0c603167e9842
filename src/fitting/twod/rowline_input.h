// Typed definition of the row-line feature of a two-dimensional model.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/twod/model_definition.h"

// Asks the row-line's orders, centre and geometry on the console, stores
// them in angular units seen from the sample, estimates each order's
// starting intensity from the residual in the memory (typed when the order
// falls outside the region) and subtracts the row-line from the residual.
// Orders are limited to what the fit can draw: -100 to 100, at most 87 of
// them. Statuses: the image check's class plus 110000, the question's
// status, and those of the projection (110021, 110022).
void TVO_INPUTROWLINE(const talvo::EXPERIMENT_RECORD& experiment, const talvo::IMAGE_RECORD& data,
                      int32_t max_order, talvo::IMAGE_RECORD& memory, float x_symmetry, float y_symmetry,
                      talvo::TwodRowline& row, int32_t& status);
