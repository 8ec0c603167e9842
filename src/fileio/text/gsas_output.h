// GSAS raw data output: one row or column of the data as a constant-step
// bank in the "STD" layout, 80-character records ended by CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"

// graphical false asks on the console; graphical true with name_given false
// shows the output form; name_given true writes to output_file_name with
// the kept scan choice. return_code 0 written, 1 cancelled or not opened,
// 2 an error during output.
void FIO_OUT_GSAS(bool graphical, std::string_view input_file_name, bool name_given,
                  const talvo::IMAGE_RECORD& data, std::string& output_file_name, int32_t& return_code,
                  int32_t& status);
