// FULLPROF data output: one row or column of the data as the number of
// points followed by position-intensity lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"

// Arguments and return codes as FIO_OUT_GSAS. A line that cannot be written
// closes the file with status 111010 and return code 2.
void FIO_OUT_FULLPROF(bool graphical, std::string_view input_file_name, bool name_given,
                      const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                      int32_t& status);
