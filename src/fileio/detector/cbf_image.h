// CBF images: input into the data record and output of its region of
// interest, through the CBF library.
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/experiment_record.h"
#include "dialogue/records.h"

// Reads a CBF image; without name_given the name is asked for on the
// console. retstat: the codes of FIO_CBF_READ (0 read). On success the data,
// defined size, axis values (pixel centres), title (the file name), labels,
// data kind 1, the overload value and the pixel sizes that the file gives
// are set; with variances, the region of interest becomes the whole image
// and each variance its value. A failed read changes nothing.
void FIO_IN_CBF(bool name_given, std::string& file_name, talvo::IMAGE_RECORD& data,
                talvo::EXPERIMENT_RECORD& experiment, int32_t& retstat, int32_t& status);

// Writes the region of interest as a CBF image: integers 0 as 4-byte reals,
// any other value as rounded 4-byte integers. The name is chosen in the
// file selection (graphical) or asked on the console, the last name being
// the default. retstat: 0 written; 1 no file chosen, or the file cannot be
// opened or written; 2 the library cannot start the file; 4 no memory.
void FIO_OUT_CBF(bool graphical, int32_t integers, const talvo::IMAGE_RECORD& data,
                 const talvo::EXPERIMENT_RECORD& experiment, int32_t& retstat, int32_t& status);
