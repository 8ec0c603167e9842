// The composite display of one fitted row: the residuals in a small graph
// at the bottom of the graph page, the data above with each feature dotted
// and the total model solid in blue, and the results text of the last fit.
#pragma once

#include <cstdint>

#include "dialogue/records.h"
#include "fitting/kanu/kanu_model.h"

// Draws the fit of `row` of the data (model_row: the total model of that
// row, data's X dimension elements) over the fitted elements first .. last.
// The graph settings it changes are restored, except the drawn graph page
// position, which is left on the data graph for later clicks.
void TVO_KANUDISPLAY(const talvo::IMAGE_RECORD& data, const float* model_row, int32_t row, int32_t first,
                     int32_t last, const talvo::KanuModel& model, int32_t& status);
