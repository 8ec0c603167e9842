// Text writers of the current data: a 3CAM powder file of one row or column,
// an MCA file of the scaled region (eight values a line) and a spread-sheet
// file of the region (one line per row).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"

// Keyboard only. Status 110000 + class for a bad record; 181010 when a line
// cannot be written (the file is closed).
void FIO_OUT_3CAM(const talvo::IMAGE_RECORD& data, int32_t& status);

// Keyboard only. Status 180000 + class for a bad record; 181010 when a line
// cannot be written.
void FIO_OUT_MCA(const talvo::IMAGE_RECORD& data, int32_t& status);

// Arguments as FIO_OUT_GSAS. return_code 0 written or declined; otherwise
// the code of the file selection or of the open. Status 180000 + class for
// a bad record; 181010 when a line cannot be written.
void FIO_OUT_SPREAD(bool graphical, std::string_view input_file_name, bool name_given,
                    const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                    int32_t& status);
