// Raw binary output: the region of interest as fixed-length records of
// scaled 2- or 4-byte integers in either byte order, with an optional
// ".info" header file that describes the layout: written only when the data
// were, beside the file they went into (links followed); an output into a
// stream or a device gets none, and the console says so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// file_name: the current data file's name (the graphical default). Return
// code 0 written; -1 cancelled; the path translation's code; 1 the file
// could not be opened or a write failed.
void FIO_OUT_BINARY(bool graphical, std::string_view file_name, const talvo::IMAGE_RECORD& data,
                    const talvo::EXPERIMENT_RECORD& experiment, bool header_file, int32_t element_bytes,
                    int32_t& return_code, int32_t& status);

