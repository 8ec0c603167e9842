// Raw binary output: the region of interest as fixed-length records of
// scaled 2- or 4-byte integers in either byte order, with an optional
// ".info" header file that describes the layout, beside the file the data
// go into (links followed); an output into a stream or a device gets none,
// and the console says so. The data and their header take their places
// together: an output that fails leaves both old files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// file_name: the current data file's name (the graphical default). Return
// code 0 written; -1 cancelled; the path translation's code; 1 the file
// (or its header) could not be opened or a write failed; 2 the header could
// not be written whole or take its place (named with the reason).
void FIO_OUT_BINARY(bool graphical, std::string_view file_name, const talvo::IMAGE_RECORD& data,
                    const talvo::EXPERIMENT_RECORD& experiment, bool header_file, int32_t element_bytes,
                    int32_t& return_code, int32_t& status);

