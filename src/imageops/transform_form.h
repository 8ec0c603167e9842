// Rotation about a centre and translation of the current data into the
// memory, with the parameters set in one form.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// no_result becomes false once the memory holds the transformed region and
// is left as it was otherwise. Cancelling the form returns the user escape.
void TVO_TRANSFORM(bool gui, const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
                   talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, bool& no_result,
                   int32_t& status);
