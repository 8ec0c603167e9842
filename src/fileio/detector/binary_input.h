// Raw binary input: an image stored as a bare block of numbers whose layout
// (size, element type, signedness, byte order, start byte) the user gives,
// with defaults from the ".info" header file beside it and from the
// internal database.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/records.h"
#include "main/records/experiment_record.h"

// Return code: 0 read; -1 the user escaped (status good); 1 the status was
// bad after the dialogue; 5 the file holds fewer bytes than described
// (status good, data as they were); otherwise the code of the path
// translation or of the open. A failed read leaves the data record as it was.
void FIO_IN_BINARY(bool graphical, bool ask_details, std::string_view file_name, int32_t& return_code,
                   talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment, int32_t& status);

namespace talvo {

// The description kept for the run (and in the database between runs).
struct binary_input_state_block {
  bool first_call = true;
  std::string data_type = "INTEGER (2-BYTE)";
  bool is_signed = false;
  bool swap = false;
  int32_t start_byte = 1;
};

binary_input_state_block& binary_input_state();
void binary_input_state_reset_for_tests();

}  // namespace talvo
