// Integration of every image of a file series into one scan each, gathered
// as the rows of the current data and optionally saved one file per image.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"
#include "records/input_options.h"

// kr19: the integration of the polar (KR19) detector for every image. The
// current experiment record receives the geometry the series was integrated
// with (the detector's, never the scans' bin widths).
void TVO_FSINTEGRATE(bool kr19, const talvo::INPUT_OPTIONS_BLOCK& options, talvo::IMAGE_RECORD& current,
                     talvo::EXPERIMENT_RECORD& current_experiment, talvo::IMAGE_RECORD& memory,
                     talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
