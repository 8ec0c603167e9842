// Residual images of lossless-compression predictors: each element of the
// region of interest is replaced by its difference from a prediction made
// from the neighbours that precede it in row order, or by a reversible
// pyramid of pair means and differences. The result goes into the memory.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

namespace talvo {

// Writes the residuals of predictor choice 1 to 11 (except 8) of the
// current region into the memory array at the same positions. The memory
// array must cover the region.
void predictor_residuals(int32_t choice, const IMAGE_RECORD& current, IMAGE_RECORD& memory);

// The pair scheme (choice 8) with the given number of passes.
void pair_pyramid(int32_t passes, const IMAGE_RECORD& current, IMAGE_RECORD& memory);

}  // namespace talvo

void TVO_PREDICTOR(bool gui, const talvo::IMAGE_RECORD& current, talvo::IMAGE_RECORD& memory, int32_t& status);
