// Reflection of the current region of interest about a line through two
// points into the memory.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// not_done is set other than 0 on entry and to 0 once the result is stored.
// With gui false the points and the sub-pixel count are asked on the
// console and the output region is the current region of interest.
void TVO_REFLECT(bool gui, const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
                 talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& not_done,
                 int32_t& status);
