// The image and text readers that the fuzzing bodies call beside the rows
// of the keyboard input menu, each with one signature, and the records the
// reading bodies start from.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

namespace talvo::fuzz {

struct read_args {
  std::string& file_name;
  IMAGE_RECORD& data;
  EXPERIMENT_RECORD& experiment;
  int32_t& result;
  int32_t& status;
};

using extra_reader = void (*)(read_args& a);

// Readers that are not rows of the keyboard input menu. Those that read
// into a caller's array or card, or only describe a file, give result 1.
void read_cbf(read_args& a);
void read_pilatus(read_args& a);
void read_powder_cif(read_args& a);
void read_info_header(read_args& a);
void read_1d_ascii(read_args& a);
void read_jcpds(read_args& a);
void read_cif_auxiliary(read_args& a);

// A defined record of x by y pixels, filled with a pattern that a failed
// read must leave as it is. The pattern is copied over the record kept from
// the last input of that size, whose arrays keep their storage: an input
// costs no allocation. The record is the same for every call of that size.
IMAGE_RECORD& patterned_record(int32_t x, int32_t y, bool variances);

// Whether the data of the record that patterned_record gave last are, bit
// for bit, still its pattern.
bool data_as_patterned(const IMAGE_RECORD& r);

// What a reader reports as read fits the record it was given.
bool read_fits(const IMAGE_RECORD& r);

}  // namespace talvo::fuzz
