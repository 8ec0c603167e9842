// Re-binning of the current region of interest into the memory by real
// factors (input pixels per output pixel) in X and Y.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// not_done is set other than 0 on entry and to 0 once the result is stored.
// With gui false the factors and output limits are asked on the console.
void TVO_REBIN(bool gui, const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
               talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& not_done,
               int32_t& status);
