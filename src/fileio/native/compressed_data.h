// Compressed diffraction data files (".cdd"): a text header giving the size,
// the first element's value, then one difference code per element, each
// element predicted from the rebuilt value of its left neighbour (the first
// of a row from the first of the row before). Files of 512-byte records,
// written and read from the keyboard commands only.
#pragma once

#include <cstdint>

#include "dialogue/records.h"

// Writes the region of interest; asks for the file name on the console (kept
// for the run, first "talvo.cdd").
void FIO_OUT_CDD(const talvo::IMAGE_RECORD& data, int32_t& status);

// Reads a file into the data record (the caller marks it defined); asks for
// the file name until one opens or the user escapes.
void FIO_IN_CDD(talvo::IMAGE_RECORD& data, int32_t& status);

namespace talvo {

// FIO_IN_CDD, telling whether an image was read: false after an escape or a
// refused, short or damaged file, the data record then left as it was.
bool read_compressed_data(IMAGE_RECORD& data, int32_t& status);

}  // namespace talvo
