// A slice of the displayed data along a line between two clicked points,
// stored in the memory as a one-row data set and shown as a graph.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// The samples lie at unit steps along the line, measured from the first
// point; the memory receives them with their variances when the current
// data keep variances. A user escape returns a good status with the memory
// unchanged.
void TVO_SLICE(const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
               talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);

namespace talvo {

// Makes the memory the one-row data set of its first num_points values:
// axes, texts (title prefix plus the current title), flags, region and a
// copy of the current experiment record.
void store_one_row_result(const IMAGE_RECORD& current, const EXPERIMENT_RECORD& current_experiment,
                          std::string_view title_prefix, int32_t num_points, IMAGE_RECORD& memory,
                          EXPERIMENT_RECORD& memory_experiment, int32_t& status);

}  // namespace talvo
