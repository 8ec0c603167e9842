// Two-dimensional ASCII files: an array of numbers as plain text, read with
// header lines to skip and a size the user gives, written with a six-line
// header as reals (4 a line) or rounded integers (10 a line).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// graphical: the file is opened at once and the questions are asked in the
// graphics window. return_code 0 read; 1 not opened, escaped, or the file
// holds fewer numbers than asked for; -1 when the graphical input could not
// open the file (after its warning box). The data record stays as it was
// unless the read succeeds.
void FIO_IN_2DASCII(bool graphical, std::string& file_name, int32_t& return_code, talvo::IMAGE_RECORD& data,
                    int32_t& status);

// The region of interest; return_code 0 written.
void FIO_OUT_2DASCII(bool graphical, std::string_view input_file_name, const talvo::IMAGE_RECORD& data,
                     const talvo::EXPERIMENT_RECORD& experiment, int32_t& return_code, int32_t& status);

