// Reductions of a whole series: the statistics of every member as seven
// results vectors, and the sum or average of the members.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"
#include "records/results_vectors.h"

void TVO_FSSTATISTICS(const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& current,
                      talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                      talvo::EXPERIMENT_RECORD& memory_experiment, talvo::RESULTS_VECTORS_RECORD& results,
                      int32_t& status);

// average: divide the sum by the number of members input, within the first
// member's region of interest.
void TVO_AVERAGE(const talvo::INPUT_OPTIONS_BLOCK& options, bool average, talvo::IMAGE_RECORD& current,
                 talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                 talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
