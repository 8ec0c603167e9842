// The model initialisation of the two-dimensional fitting interface: the
// residual prepared in the memory, the model input, and the parameter list.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "fitting/twod/model.h"
#include "fitting/twod/model_definition.h"

// Copies the current data of the region into the memory, runs the model
// input with the symmetry centre at the beam centre and, when it ends with
// a good status, replaces the parameter list, the result names and the
// model block from the definition. A bad status from the input leaves the
// list as it was.
void TVO_GUI_PARAMETERS(const talvo::EXPERIMENT_RECORD& experiment, talvo::IMAGE_RECORD& data,
                        talvo::IMAGE_RECORD& memory, int32_t max_parameters,
                        talvo::TVO_2DMODEL_DEFINITION& definition, talvo::TVO_2DFIT_MODEL_BLOCK& block,
                        talvo::TVO_2DFIT_PARAMETER_ARRAYS& parameters, talvo::TVO_2DFIT_DERIVED_RESULTS& results,
                        int32_t& status);
