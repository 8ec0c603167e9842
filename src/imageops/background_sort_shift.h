// Three operations of the filter and geometric sub-menus: rolling-ball
// background subtraction into the memory, sorting of rows or columns in
// place, and a cyclic shift of rows into the memory.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo {

// Sorts each row (along_x) or each column of the region into increasing
// order; only the data change.
void sort_region(bool along_x, IMAGE_RECORD& image, int32_t& status);

// Moves the rows of the region cyclically up by shift rows (negative shifts
// count down) into the same columns of the output record's arrays; mask and
// variances move with the data when the input has them in use.
void shift_rows_cyclically(const IMAGE_RECORD& input, int32_t shift, IMAGE_RECORD& output, int32_t& status);

}  // namespace talvo

void TVO_ROLLINGBALL(bool gui, const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& data_experiment,
                     talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, int32_t& status);
void TVO_1D_SORT(bool gui, talvo::IMAGE_RECORD& data, int32_t& status);
// no_result is false once the shifted region is in the memory.
void TVO_CYCLICSHIFT(const talvo::IMAGE_RECORD& data, const talvo::EXPERIMENT_RECORD& data_experiment,
                     talvo::IMAGE_RECORD& memory, talvo::EXPERIMENT_RECORD& memory_experiment, bool& no_result,
                     int32_t& status);
