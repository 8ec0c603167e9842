// The native data format: the writer of the current data record and a few
// experiment values, and the reader that fills them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Writes the region of interest. input_file_name proposes the output name in
// the graphical case. return_code 0 written; 1 the file could not be opened
// (or the user cancelled); 2 a write failed; the path translation's code.
void FIO_OUT_TALVO(bool graphical, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                   const talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);

// Reads a native file; without name_given the name is asked for. return
// code 0 read; 1 the file could not be opened, holds no data array, or is
// damaged (the records are then unchanged); the path translation's code.
// The data are read into a copy of the record, which replaces the record
// only when the file was read.
void FIO_IN_TALVO(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                  talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);
