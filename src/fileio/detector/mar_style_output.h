// The DENZO "corrected image" output: a 124-byte header record, then the
// region of interest column by column as scaled unsigned 2-byte integers in
// fixed-length records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"

// file_name: the current data file's name (the graphical default). Return
// code 0 written; -1 cancelled; the path translation's code; 1 the file
// could not be opened or a write failed (a record length below 124 bytes
// cannot hold the header: nothing is written then).
void FIO_OUT_MAR(bool graphical, std::string_view file_name, const talvo::IMAGE_RECORD& data,
                 int32_t& return_code, int32_t& status);

