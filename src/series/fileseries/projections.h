// The same region of every file of a series projected onto a line: one
// profile per file, stored as a row of the current data and written to a
// curve file beside its image.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

void TVO_FSPROJECTIONS(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& current,
                       talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                       talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
