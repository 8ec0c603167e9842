// Mask files: the mask of the current data's defined extent, one bit per
// element, rows of 32-bit little-endian words behind a 1024-byte header.
//
// Return codes: 0 done; 1 the user escaped or cancelled; the path
// translation's code when it is not 0; -1 the header is not a mask file's
// (reader) or could not be written (writer); -2 the mask file's size differs
// from the data (reader); -3 the file ends before its last row (reader; the
// mask is unchanged); 2 a row could not be written (writer).
#pragma once

#include <cstdint>
#include <string>

#include "dialogue/records.h"

void FIO_OUT_MASK(bool graphical, std::string& file_name, const talvo::IMAGE_RECORD& data, int32_t& return_code,
                  int32_t& status);
void FIO_IN_MASK(bool graphical, std::string& file_name, talvo::IMAGE_RECORD& data, int32_t& return_code,
                 int32_t& status);
