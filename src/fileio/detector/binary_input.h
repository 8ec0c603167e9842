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


// The form "TYPE AND SIZE OF FILE DATA" on the description of the block:
// the edited values after "O.K.", the user escape in the status and the
// values unchanged after "CANCEL". dimensions is not used.
void FIO_GUI_IN_DATA(const talvo::DIM_RECORD& dimensions, talvo::DIM_RECORD& size, std::string& data_type,
                     bool& is_signed, bool& swap, int32_t& start_byte, int32_t& status);
