// One chosen row of every file of a series, gathered as the rows of the
// current data.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

void TVO_FSINPUT(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& current,
                 talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                 talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
