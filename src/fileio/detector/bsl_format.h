// BSL/OTOKO files: a text header file listing data sets ("memories") with
// their sizes, frame counts, byte order, data type and data-file names, and
// one data file of frames per data set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"

// Reads one image of one data set of a header file. gui: the name is given.
// Return code 0 read; -1 the user escaped at the name (status good again) or
// the header file was refused; the byte-stream code when the graphical input
// cannot open the header or the data file cannot be opened. A failed read
// leaves the data record as it was.
void FIO_IN_BSL(bool gui, std::string& file_name, int32_t& return_code, talvo::IMAGE_RECORD& data,
                int32_t& status);
// Writes the region of interest as one data set of one image: a four-line
// header file and a data file of 4-byte reals named after it, which take
// their places together: an output that fails leaves both old files.
// Return code 0 written; 1 the data file cannot be opened or written; 2 the
// header cannot be written or take its place; otherwise the code of the
// name dialogue or of the naming step.
void FIO_OUT_BSL(bool gui, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                 int32_t& return_code, int32_t& status);

