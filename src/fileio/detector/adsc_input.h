// Input of ADSC detector images: a text header of keyword = value entries
// between braces, then at a stated byte offset the pixels as unsigned 2-byte
// integers in the byte order the header names.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// gui: the name is given; otherwise it is asked on the console with
// file_name as default. result 0 on success; 6 no HEADER_BYTES, 7 no SIZE1 or
// SIZE2, 8 DIM other than 2, 5 the header cannot be read or the file is
// shorter than its header says, 9 an unsupported data TYPE, otherwise the
// open's code. A failure leaves the data record and the experiment record as
// they were.
void FIO_IN_ADSC(bool gui, std::string& file_name, talvo::IMAGE_RECORD& data, talvo::EXPERIMENT_RECORD& experiment,
                 int32_t& result, int32_t& status);
