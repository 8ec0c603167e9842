// A projection of a clicked strip of the displayed data onto its line,
// stored in the memory as a one-row data set and shown as a graph.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The bins are as wide as the mean of the current experiment's pixel sizes;
// their count is the line's length in bins plus one, cut (with a warning) at
// the memory's X dimension. The memory receives the bin means, with their
// variances when it keeps variances. Any bad status of the strip input, the
// user escape included, is returned with the memory unchanged.
void TVO_PROJECTION(talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
                    talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
