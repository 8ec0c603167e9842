// The experiment record filled from a CIF or CBF file that the user
// chooses, independently of any data input, and listed on the terminal.
#pragma once

#include <cstdint>

#include "dialogue/experiment_record.h"
#include "records/input_options.h"

// Only the groups that the input options allow are taken from the file.
// With a unit cell, the UB matrix is inverted; a matrix that cannot be
// inverted is no longer counted as defined.
void TVO_INPUT_EXPERIMENT(const talvo::INPUT_OPTIONS_BLOCK& input_options, talvo::EXPERIMENT_RECORD& experiment,
                          int32_t& status);
