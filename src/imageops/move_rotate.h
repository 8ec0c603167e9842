// Rotation about a centre followed by a translation of the current region of
// interest into an output region of the memory.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Console dialogue only. The memory experiment record is not used.
void TVO_MOVE(const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
              talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
