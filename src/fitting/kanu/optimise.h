// Row-by-row optimisation: the one-dimensional model fitted to every row of
// the region of interest, outwards from the row on which it was built.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "dialogue/records.h"
#include "fitting/kanu/kanu_model.h"
#include "fitting/kanu/row_fit.h"
#include "records/results_vectors.h"

namespace talvo {

// Draws the fit of a row; model_row is the memory's row of that number.
using KanuDisplayHook = std::function<void(int32_t row, const float* model_row, int32_t& status)>;

}  // namespace talvo

// Fits every row of the data's region of interest: upwards from the
// initialisation row to the last row, then downwards to the first, each
// row's model into the same row of the memory and its results into the
// results vectors; every display_frequency rows from the initialisation row
// the fit is drawn and the display mode becomes "optimise". An
// initialisation row outside the region is taken as the nearest row of it.
void TVO_KANUOPTIMISE(talvo::IMAGE_RECORD& data, int32_t init_row, const talvo::KanuFitSettings& settings,
                      talvo::KanuModel& model, bool& results_defined, int32_t& calls, talvo::IMAGE_RECORD& memory,
                      std::string& display_mode, talvo::RESULTS_VECTORS_RECORD& vectors,
                      const talvo::KanuDisplayHook& display, int32_t& status);
