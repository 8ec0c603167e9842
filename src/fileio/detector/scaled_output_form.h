// The graphical form of the scaled-integer writers (raw binary output and
// the DENZO "corrected image" output): the output file, the record layout,
// the byte order and the range of data values scaled into the 65536 values
// of an unsigned 2-byte integer.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

namespace talvo {

// What the form sets. The record options (padding and the first record)
// are in the form only when asked for.
struct scaled_output_choices {
  std::string file_name;
  int32_t record_length = 0;
  bool pad = true;
  int32_t first_record = 1;
  bool big_endian = true;
  float lowest = 0.0f;
  float highest = 65535.0f;
};

// Writes the region's data minimum and maximum, proposes the scaling range
// min(0, minimum) to max(65535, maximum) and shows the form with the other
// choices as given; the record length may be set from element_bytes to
// 12000. A range whose lower limit is not below its upper limit is refused
// with a warning, and the form is shown again with the range proposed anew.
// False after "CANCEL" (status user escape) or with a bad status; the
// choices then stay as given.
bool scaled_output_form(const IMAGE_RECORD& data, bool record_options, int32_t element_bytes,
                        scaled_output_choices& choices, int32_t& status);

}  // namespace talvo
