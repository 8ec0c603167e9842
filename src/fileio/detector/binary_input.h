// Raw binary input: an image stored as a bare block of numbers whose layout
// (size, element type, signedness, byte order, start byte) the user gives,
// with defaults from the ".info" header file beside it and from the
// internal database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Return code: 0 read; -1 the user escaped (status good); 1 the status was
// bad after the dialogue; 5 the file holds fewer bytes than described
// (status good, data as they were); otherwise the code of the path
// translation or of the open. A failed read leaves the data record as it was.
void FIO_IN_BINARY(bool graphical, bool ask_details, std::string_view file_name, int32_t& return_code,
                   talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

