// Three simple geometric operations: mirroring the current region of
// interest in place, transposing it into the memory, and extending the
// defined data in place.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Asks left to right or top to bottom and mirrors data, mask (while in use)
// and variances of the region in place.
void TVO_FLIP(talvo::IMAGE_RECORD& current, int32_t& status);

// Memory element (y, x) takes current element (x, y). not_done is set other
// than 0 on entry and to 0 once the result is stored; a region whose
// transpose the memory cannot hold is refused with a warning (a warning box
// when gui is true) and a good status.
void TVO_TRANSPOSE(bool gui, const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
                   talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& not_done,
                   int32_t& status);

// Asks the new defined size (console when gui is false), clears the new
// elements and continues the axis values.
void TVO_EXTEND(bool gui, talvo::IMAGE_RECORD& current, int32_t& status);
