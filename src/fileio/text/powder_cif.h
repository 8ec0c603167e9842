// Powder CIF files: one two-theta scan of constant step, written from a row
// or column of the data and read back as a data set of one row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Arguments and return codes as FIO_OUT_GSAS. A line that cannot be written
// closes the file with status 181010.
void FIO_OUT_POWDERCIF(bool graphical, std::string_view input_file_name, bool name_given,
                       const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                       int32_t& status);

// name_given false asks for the file name on the console. return_code 0
// read; 1 the file cannot be opened or the question was escaped; 2 the file
// holds no intensities (the data and experiment stay as they were).
void FIO_IN_POWDERCIF(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                      talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);
