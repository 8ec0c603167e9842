// The fit's parameter list built from a model definition.
#pragma once

#include <cstdint>

#include "fitting/twod/model.h"
#include "fitting/twod/model_definition.h"

// Replaces the parameter list, the result names and the model block's
// words with those of `definition`: the polynomial first, then the peaks in
// the order they were defined, then the row-line, numbered from 1. A
// feature that does not fit in the `max_parameters` entries left (or that
// would need more than 99 parameters of its own) is skipped with the
// console warning "WARNING: Parameter array full, not enough room to store
// feature parameters".
void TVO_2DPARAMETER_LIST(const talvo::TVO_2DMODEL_DEFINITION& definition, int32_t max_parameters,
                          talvo::TVO_2DFIT_MODEL_BLOCK& block, talvo::TVO_2DFIT_PARAMETER_ARRAYS& parameters,
                          talvo::TVO_2DFIT_DERIVED_RESULTS& results, int32_t& status);
