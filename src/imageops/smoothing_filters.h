// Box (top-hat) smoothing and median filtering of the current region of
// interest into the memory. The sizes are remembered for the run and kept in
// the internal database.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Each element becomes the mean of the box about it, cut to the region; the
// variances, when present, the box mean divided by the box's element count.
void TVO_BLUR(bool gui, const talvo::IMAGE_RECORD& current, const talvo::EXPERIMENT_RECORD& current_experiment,
              talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);

// Each element becomes the median of the window about it, cut to the region;
// the variances are carried over unfiltered.
void TVO_MEDIANFILTER(bool gui, const talvo::IMAGE_RECORD& current,
                      const talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                      talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
