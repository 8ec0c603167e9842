// The menu on which the starting one-dimensional model is built by clicks
// on a graph of one row of the data.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/kanu/kanu_model.h"

// Builds a new model on `row` of the data: peaks, decays and sinusoids from
// two clicks each, and at most one background polynomial fitted to the
// data less the features added before it. Row 1 of the memory receives the
// row less the starting model. A region one column wide only warns.
void TVO_1DINITIALISE(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data, int32_t row,
                      bool& model_defined, talvo::KanuModel& model, talvo::IMAGE_RECORD& memory, int32_t& status);

// The help text of the model menu: in a message box when gui is true, else
// through the console pager.
void TVO_1DMODEL_WELCOME_TEXT(bool gui, int32_t& status);
